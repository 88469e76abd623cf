// Every line handed to the command runner fits DOS's command tail and is one
// plain command whose words no character can change.
#include "tests/property/checks.h"
#include "tests/support/command_chars.h"

namespace {

// The count of arguments each command the run uses takes.
int arguments_of(const std::string &verb)
{
    if (verb == "md" || verb == "rd" || verb == "del")
        return 1;
    return verb == "copy" ? 2 : -1;
}

}  // namespace

void check_commands(const run_outcome &o, std::vector<std::string> &broken)
{
    for (const std::string &line : o.commands) {
        if (line.size() > 123)
            broken.push_back("command longer than a tail takes: " + line);
        if (line == "set > c:envtemp.txt")
            continue;
        bool plain = true;
        std::vector<std::string> words(1);
        for (char c : line) {
            if (c == ' ')
                words.emplace_back();
            else
                words.back() += c;
            plain = plain && (c == ' ' || command_char_expected((unsigned char)c));
        }
        for (const std::string &w : words)
            plain = plain && !w.empty();
        if (!plain || arguments_of(words[0]) != int(words.size()) - 1)
            broken.push_back("command a character could change: " + line);
    }
}
