// Get and set attributes.
#include "tests/sim/sim_test_support.h"

#include <gtest/gtest.h>

namespace {

struct set_case {
    const char *label;
    unsigned before;
    unsigned short set;
    int err;
    int after;
};

const set_case set_cases[] = {
    {"file: clear all", 0x27, 0x00, 0, 0x00},
    {"file: read-only", 0x20, 0x01, 0, 0x01},
    {"file: hidden system archive", 0x00, 0x26, 0, 0x26},
    {"file: directory bit refused", 0x20, 0x10, 5, 0x20},
    {"file: volume bit refused", 0x20, 0x08, 5, 0x20},
    {"file: high bits refused", 0x20, 0x120, 5, 0x20},
};

TEST(SimAttrTest, SetChangesOnlyTheFileBits)
{
    for (const set_case &c : set_cases) {
        SCOPED_TRACE(c.label);
        sim_reset();
        sim_add_file("C:\\W\\A.INF", "a", c.before);
        EXPECT_EQ(c.err, dos_set_attr("C:\\W\\A.INF", c.set));
        EXPECT_EQ(c.after, sim_attr("C:\\W\\A.INF"));
        unsigned short attr = 0xBEEF;
        EXPECT_EQ(0, dos_get_attr("c:\\w\\a.inf", &attr));
        EXPECT_EQ(c.after, attr);
    }
}

TEST(SimAttrTest, DirectoriesKeepTheirBit)
{
    sim_reset();
    sim_add_dir("C:\\W\\INF");
    unsigned short attr = 0xBEEF;
    EXPECT_EQ(0, dos_get_attr("C:\\W\\INF", &attr));
    EXPECT_EQ(0x10, attr);
    EXPECT_EQ(0, dos_set_attr("C:\\W\\INF", 0x02));
    EXPECT_EQ(0x12, sim_attr("C:\\W\\INF"));
    EXPECT_EQ(5, dos_set_attr("C:\\W\\INF", 0x00 | 0x10));
}

TEST(SimAttrTest, MissingFileLeavesTheWordAlone)
{
    sim_reset();
    sim_add_dir("C:\\W");
    unsigned short attr = 0xBEEF;
    EXPECT_EQ(dos_absent, dos_get_attr("C:\\W\\NONE.INF", &attr));
    EXPECT_EQ(dos_absent, dos_get_attr("C:\\X\\NONE.INF", &attr));
    EXPECT_NE(0, dos_get_attr("C:\\", &attr));
    EXPECT_EQ(0xBEEF, attr);
    EXPECT_EQ(2, dos_set_attr("C:\\W\\NONE.INF", 0));
    EXPECT_EQ(3, dos_set_attr("C:\\X\\NONE.INF", 0));
}

TEST(SimAttrTest, InjectedFaults)
{
    sim_reset();
    sim_add_file("C:\\W\\A.INF", "a", 0x21);
    sim_fail_service("get_attr", "c:\\w\\a.inf");
    sim_fail_service_with("set_attr", "C:\\W\\A.INF", 19);
    unsigned short attr = 0xBEEF;
    EXPECT_EQ(5, dos_get_attr("C:\\W\\A.INF", &attr));
    EXPECT_EQ(0xBEEF, attr);
    EXPECT_EQ(19, dos_set_attr("C:\\W\\A.INF", 0));
    EXPECT_EQ(0x21, sim_attr("C:\\W\\A.INF"));
    // The fault is on the path text: another spelling of the same file works.
    EXPECT_EQ(0, dos_get_attr("C:\\W\\.\\A.INF", &attr));
    EXPECT_EQ(0x21, attr);
}

TEST(SimAttrTest, Transcript)
{
    sim_reset();
    sim_add_file("C:\\W\\A.INF", "a", 0x21);
    unsigned short attr;
    dos_get_attr("C:\\W\\A.INF", &attr);
    dos_set_attr("C:\\W\\A.INF", 0);
    dos_get_attr("C:\\W\\B.INF", &attr);
    dos_set_attr("C:\\W\\B.INF", 0x21);
    EXPECT_EQ(sim_test_names({
                  "get_attr C:\\W\\A.INF -> 0x21",
                  "set_attr C:\\W\\A.INF 0x00",
                  "get_attr C:\\W\\B.INF -> error 2",
                  "set_attr C:\\W\\B.INF 0x21 -> error 2",
              }),
              sim_transcript());
}

} // namespace
