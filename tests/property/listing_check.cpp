// The listing as the search must read it, worked out from the bytes on their
// own terms: the data ends at 0x1A, lines end at LF, CRs count for nothing, a
// line over 255 characters or without its LF is not read, and a line's text
// ends at a NUL, as the listing's lines are strings. The last line holding
// "winbootdir=" gives W, the rest of that line after its first such key, cut
// one character past the longest W the program takes.
#include "tests/property/listing_check.h"

#include <cstring>

#include "reorder/state.h"
#include "discovery/discovery.h"
#include "tests/sim/sim_dos.h"
#include "tests/support/machine.h"

namespace {

struct expected {
    bool found;
    std::string windir;
};

expected model(const std::string &bytes)
{
    const std::string data = bytes.substr(0, bytes.find('\x1a'));
    const std::string key = "winbootdir=";
    expected e{false, ""};
    for (size_t start = 0, lf; (lf = data.find('\n', start)) != std::string::npos; start = lf + 1) {
        std::string line;
        for (size_t i = start; i < lf; i++)
            if (data[i] != '\r')
                line += data[i];
        if (line.size() > 255)
            continue;
        const std::string text = line.substr(0, line.find('\0'));
        size_t at = text.find(key);
        if (at != std::string::npos)
            e = {true, text.substr(at + key.size(), win_dir_max + 1)};
    }
    return e;
}

const unsigned char poison = 0xA5;

}  // namespace

std::vector<std::string> check_listing(const std::string &bytes)
{
    comspec_machine();
    // The listing command does nothing, so the capture file keeps these bytes.
    sim_fail_command("set > c:envtemp.txt");
    sim_add_file("C:\\ENVTEMP.TXT", bytes);
    std::memset(win_dir, poison, sizeof win_dir);

    const int found = find_windows_dir(win_dir, win_dir_max);
    const expected e = model(bytes);
    std::vector<std::string> broken;
    const void *nul = std::memchr(win_dir, 0, sizeof win_dir);
    if (found != 0 && found != 1)
        broken.push_back("result neither 0 nor 1: " + std::to_string(found));
    if (found != int(e.found))
        broken.push_back(std::string("found ") + (found ? "a" : "no") + " Windows directory, the model " +
                         (e.found ? "one" : "none"));
    if (found && nul == nullptr)
        broken.push_back("win_dir holds no NUL within its bytes");
    if (found && nul != nullptr && e.found && std::string(win_dir) != e.windir)
        broken.push_back("W is \"" + std::string(win_dir) + "\", the model's \"" + e.windir + "\"");
    if (!found) {
        for (size_t i = 0; i < sizeof win_dir; i++)
            if ((unsigned char)win_dir[i] != poison) {
                broken.push_back("win_dir written though nothing was found");
                break;
            }
    }
    if (sim_exists("C:\\ENVTEMP.TXT"))
        broken.push_back("the capture file was left behind");
    return broken;
}
