// The listing as the search must read it, worked out from the bytes on their
// own terms: the data ends at 0x1A, lines end at LF, CRs count for nothing, a
// line over 255 characters or without its LF is not read, and a line's text
// ends at a NUL, as the listing's lines are strings. The last line holding
// "winbootdir=" gives W, the rest of that line after its first such key, cut
// one character past the longest W the program takes. Without one, a listing
// with no whole line, or whose last line lacks its LF, was not written whole.
#include "tests/property/listing_check.h"

#include <cstring>

#include "reorder/state.h"
#include "discovery/discovery.h"
#include "tests/sim/sim_dos.h"
#include "tests/support/machine.h"

namespace {

struct expected {
    int result;
    std::string windir;
};

// A line's bytes without its CRs; one over 255 characters reads as empty.
std::string line_text(const std::string &data, size_t start, size_t end)
{
    std::string line;
    for (size_t i = start; i < end; i++)
        if (data[i] != '\r')
            line += data[i];
    return line.size() > 255 ? "" : line;
}

expected model(const std::string &bytes)
{
    const std::string data = bytes.substr(0, bytes.find('\x1a'));
    const std::string key = "winbootdir=";
    expected e{listing_not_written, ""};
    size_t start = 0;
    for (size_t lf; (lf = data.find('\n', start)) != std::string::npos; start = lf + 1) {
        if (e.result == listing_not_written)
            e.result = listing_without_key;
        const std::string line = line_text(data, start, lf);
        const std::string text = line.substr(0, line.find('\0'));
        size_t at = text.find(key);
        if (at != std::string::npos)
            e = {listing_found, text.substr(at + key.size(), win_dir_max + 1)};
    }
    const std::string tail = line_text(data, start, data.size());
    if (e.result != listing_found && !tail.empty() && tail[0] != '\0')
        e.result = listing_not_written;
    return e;
}

const unsigned char poison = 0xA5;

}  // namespace

std::vector<std::string> check_listing(const std::string &bytes)
{
    comspec_machine();
    sim_set_listing(bytes);
    std::memset(win_dir, poison, sizeof win_dir);

    const int found = find_windows_dir(win_dir, win_dir_max);
    const expected e = model(bytes);
    std::vector<std::string> broken;
    const void *nul = std::memchr(win_dir, 0, sizeof win_dir);
    if (found != e.result)
        broken.push_back("result " + std::to_string(found) + ", the model's " + std::to_string(e.result));
    if (found == listing_found && nul == nullptr)
        broken.push_back("win_dir holds no NUL within its bytes");
    if (found == listing_found && nul != nullptr && e.result == listing_found && std::string(win_dir) != e.windir)
        broken.push_back("W is \"" + std::string(win_dir) + "\", the model's \"" + e.windir + "\"");
    if (found != listing_found) {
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
