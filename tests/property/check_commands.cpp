// Every line handed to the command runner fits DOS's command tail and is one
// plain command whose words no character can change.
#include "tests/property/checks.h"
#include "tests/support/command_chars.h"

namespace {

// The count of words after the verb each command the run uses takes; the
// move of an empty, hidden or system file is "type FILE > FILE".
int arguments_of(const std::string &verb)
{
    if (verb == "md" || verb == "rd" || verb == "del")
        return 1;
    if (verb == "type")
        return 3;
    return verb == "copy" ? 2 : -1;
}

bool plain_word(const std::string &word)
{
    bool plain = !word.empty();
    for (char c : word)
        plain = plain && command_char_expected((unsigned char)c);
    return plain;
}

}  // namespace

void check_commands(const run_outcome &o, std::vector<std::string> &broken)
{
    for (const std::string &line : o.commands) {
        if (line.size() > 123)
            broken.push_back("command longer than a tail takes: " + line);
        if (line == "set > c:envtemp.txt")
            continue;
        std::vector<std::string> words(1);
        for (char c : line) {
            if (c == ' ')
                words.emplace_back();
            else
                words.back() += c;
        }
        bool plain = arguments_of(words[0]) == int(words.size()) - 1;
        for (size_t i = 1; plain && i < words.size(); i++)
            plain = words[0] == "type" && i == 2 ? words[i] == ">" : plain_word(words[i]);
        if (!plain)
            broken.push_back("command a character could change: " + line);
    }
}
