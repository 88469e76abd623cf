// The Windows directory search over thousands of generated capture files,
// built from the pieces that matter to it: keys, line ends, NUL, 0x1A and
// long lines.
#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "tests/property/listing_check.h"

namespace {

std::string generated_listing(std::mt19937 &random)
{
    const std::string pieces[] = {"winbootdir=", "winbootdir=C:\\WINDOWS", "PATH=C:\\DOS", "\r\n", "\n", "\r",
                                  std::string(1, '\0'), "\x1a", "C:\\W", "WINBOOTDIR=", "winbootdir"};
    std::string out;
    for (unsigned n = random() % 24; n > 0; n--) {
        unsigned kind = random() % 14;
        if (kind < std::size(pieces))
            out += pieces[kind];
        else if (kind == 11)
            out += std::string(240 + random() % 24, 'x');
        else
            out += char(random());
    }
    return out;
}

}  // namespace

TEST(ListingProperty, GeneratedListingsGiveTheModelsWindowsDirectory)
{
    std::mt19937 random(1995);
    int failures = 0;
    for (int i = 0; i < 4000 && failures < 3; i++) {
        std::string listing = generated_listing(random);
        std::vector<std::string> broken = check_listing(listing);
        if (!broken.empty()) {
            std::string text;
            for (const std::string &line : broken)
                text += line + "\n";
            ADD_FAILURE() << "listing " << testing::PrintToString(listing) << "\n" << text;
            failures++;
        }
    }
}
