// An INF directory for the reordering tests.
#include "inf_dir.h"

#include <gtest/gtest.h>

#include "tests/sim/sim_dos.h"
#include "platform/start.h"
#include "reorder/reorder.h"
#include "tests/support/machine.h"

const std::string netinf_bytes = "[Version]\r\nSignature=$CHICAGO$\r\nClass=Net\r\n";

static const std::string inf_dir = "C:\\WINDOWS\\INF\\";

void machine_with_inf_dir(const std::vector<inf_file> &files)
{
    win95_machine("C:\\WINDOWS", netinf_bytes);
    for (const inf_file &f : files) {
        if (!f.name.empty() && f.name.back() == '\\')
            sim_add_dir(inf_dir + f.name.substr(0, f.name.size() - 1));
        else
            sim_add_file(inf_dir + f.name, f.bytes, f.attr);
    }
}

int run_program()
{
    sim_push_key('y');
    return com_main();
}

static bool is_inf(const std::string &name)
{
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".INF") == 0;
}

std::vector<std::string> inf_entries(const std::string &dir)
{
    std::vector<std::string> out;
    for (const std::string &name : sim_list(dir))
        if (is_inf(name) && !sim_is_dir(dir + "\\" + name))
            out.push_back(name);
    return out;
}

void expect_reordered(const std::vector<inf_file> &files)
{
    std::vector<std::string> infs = inf_entries("C:\\WINDOWS\\INF");
    ASSERT_FALSE(infs.empty());
    EXPECT_EQ(infs.front(), "QUILMARK.INF");
    EXPECT_EQ(sim_bytes(inf_dir + "QUILMARK.INF"), netinf_bytes);
    for (const inf_file &f : files) {
        if (!is_inf(f.name) || f.name == "QUILMARK.INF" || f.name == "9VANTORP.INF")
            continue;
        SCOPED_TRACE(f.name);
        EXPECT_EQ(sim_bytes(inf_dir + f.name), f.bytes);
        // A file with no attribute bit keeps the archive bit that COPY gives it.
        EXPECT_EQ(sim_attr(inf_dir + f.name), int(f.attr == 0 ? 0x20 : f.attr));
    }
    EXPECT_FALSE(sim_exists("C:\\WINDOWS\\INF\\TEMP"));
}

void expect_none_lost(const std::vector<inf_file> &files)
{
    for (const inf_file &f : files) {
        if (!is_inf(f.name) || f.name == "QUILMARK.INF" || f.name == "9VANTORP.INF")
            continue;
        SCOPED_TRACE(f.name);
        std::string where = sim_exists(inf_dir + f.name) ? inf_dir + f.name : inf_dir + "TEMP\\" + f.name;
        ASSERT_TRUE(sim_exists(where));
        EXPECT_EQ(sim_bytes(where), f.bytes);
    }
}

std::vector<std::string> calls_naming(const std::string &name)
{
    std::vector<std::string> calls;
    for (const std::string &line : sim_transcript())
        if ((line.rfind("run ", 0) == 0 || line.rfind("set_attr ", 0) == 0) && line.find(name) != std::string::npos)
            calls.push_back(line);
    return calls;
}
