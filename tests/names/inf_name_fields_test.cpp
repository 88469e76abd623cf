// The built .COM carries both INF names in their tagged fields, and only there.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string program_image()
{
    std::ifstream in(INFFIRST_COM, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

size_t count(const std::string &hay, const std::string &needle)
{
    size_t n = 0;
    for (size_t at = hay.find(needle); at != std::string::npos; at = hay.find(needle, at + 1))
        n++;
    return n;
}

}  // namespace

TEST(InfNames, BothTaggedFieldsStandInTheProgram)
{
    const std::string image = program_image();
    ASSERT_FALSE(image.empty()) << INFFIRST_COM;
    const struct {
        const char *label;
        std::string tag, name;
    } fields[] = {
        {"source", std::string("\x50\x09\x22\x01\x00", 5), "NETINF.INF"},
        {"target", std::string("\x50\x09\x22\x02\x00", 5), "QUILMARK.INF"},
    };
    for (const auto &f : fields) {
        SCOPED_TRACE(f.label);
        std::string field = f.name + std::string(13 - f.name.size(), '\0');
        EXPECT_EQ(count(image, f.tag + field), 1u);
        // No second copy of the name that a patch of the field would miss.
        EXPECT_EQ(count(image, f.name), 1u);
    }
}
