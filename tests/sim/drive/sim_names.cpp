// DOS 8.3 names: parsing into the 11-character directory field, and wildcard matching on it.
#include "tests/sim/sim_internal.h"

#include <algorithm>
#include <cstring>

static bool valid_char(unsigned char c)
{
    if (c >= 0x80)
        return true;
    if (c <= ' ')
        return false;
    return std::strchr("\"*+,./:;<=>?[\\]|", c) == nullptr;
}

static char upper(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

std::string sim_upper(const std::string &s)
{
    std::string u = s;
    for (char &c : u)
        c = upper(c);
    return u;
}

// In a pattern '*' fills the rest of its field with '?' and what follows it
// in that field is ignored, as DOS does.
static bool parse_field(const std::string &text, size_t width, bool pattern, char *field)
{
    if (text.size() > width)
        return false;
    for (size_t i = 0; i < text.size(); i++) {
        char c = text[i];
        if (pattern && c == '*') {
            std::memset(field + i, '?', width - i);
            return true;
        }
        if (pattern && c == '?')
            field[i] = '?';
        else if (valid_char((unsigned char)c))
            field[i] = upper(c);
        else
            return false;
    }
    return true;
}

bool sim_parse_name(const std::string &text, bool pattern, char fcb[11])
{
    size_t dot = text.find('.');
    std::string base = text.substr(0, dot);
    std::string ext = dot == std::string::npos ? "" : text.substr(dot + 1);
    if (base.empty() || ext.find('.') != std::string::npos)
        return false;
    char field[11];
    std::memset(field, ' ', sizeof field);
    if (!parse_field(base, 8, pattern, field) || !parse_field(ext, 3, pattern, field + 8))
        return false;
    std::memcpy(fcb, field, sizeof field);
    return true;
}

void sim_fcb_of(const sim_entry &e, char fcb[11])
{
    if (e.name == "." || e.name == "..") {
        std::memset(fcb, ' ', 11);
        std::memcpy(fcb, e.name.data(), e.name.size());
        return;
    }
    if (sim_parse_name(e.name, false, fcb))
        return;
    // A stored name DOS would refuse: its characters as they stand.
    std::memset(fcb, ' ', 11);
    size_t dot = e.name.rfind('.');
    std::string base = e.name.substr(0, dot), ext = dot == std::string::npos ? "" : e.name.substr(dot + 1);
    std::memcpy(fcb, base.data(), std::min<size_t>(base.size(), 8));
    std::memcpy(fcb + 8, ext.data(), std::min<size_t>(ext.size(), 3));
}

// '?' takes any character, the blank padding too, so "A?" finds "A" as DOS does.
bool sim_fcb_match(const char tmpl[11], const char fcb[11])
{
    for (int i = 0; i < 11; i++)
        if (tmpl[i] != '?' && tmpl[i] != fcb[i])
            return false;
    return true;
}

std::string sim_name_of_fcb(const char fcb[11])
{
    std::string base(fcb, 8), ext(fcb + 8, 3);
    base.erase(base.find_last_not_of(' ') + 1);
    ext.erase(ext.find_last_not_of(' ') + 1);
    return ext.empty() ? base : base + "." + ext;
}
