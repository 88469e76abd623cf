// What makes a name usable in the program's fields. The shape and character
// rules and the names the program deletes are the program's own (names/),
// so the tool and the program can not disagree.
#include "names_tool.h"

#include "../../names/deleted_names.h"

#include <cstdio>

// The first character that a command line would not carry as it is.
static std::string unsafe_char_text(const std::string &name)
{
    for (const char c : name) {
        if (is_command_safe(std::string(1, c).c_str()))
            continue;
        char text[8];
        if (c > ' ' && c < 0x7f)
            std::snprintf(text, sizeof text, "'%c'", c);
        else if (c == ' ')
            std::snprintf(text, sizeof text, "a blank");
        else
            std::snprintf(text, sizeof text, "byte %02X", (unsigned char)c);
        return text;
    }
    return "";
}

// is_short_name also refuses what commands can not take and lower case; to
// tell the faults apart, the shape is judged with every such character as
// an upper-case letter.
static int has_short_shape(const std::string &name)
{
    std::string shape = name;
    for (char &c : shape)
        c = is_command_safe(std::string(1, c).c_str()) ? upper_case(c) : 'X';
    return is_short_name(shape.c_str());
}

std::string check_name(name_kind kind, const std::string &name)
{
    if (name.empty())
        return std::string("the ") + field_label(kind) + " name is empty";
    if (!has_short_shape(name))
        return name + ": not a DOS 8.3 file name";
    const std::string unsafe = unsafe_char_text(name);
    if (!unsafe.empty())
        return name + ": holds " + unsafe + ", which the program refuses in a command";
    if (!is_short_name(name.c_str()))
        return name + ": holds a lower-case letter; the program takes upper case only";
    return "";
}

// The names the program deletes as it prepares.
static const char *const deleted_names[] = {TEXT_DELETED_INF, TEXT_DELETED_INDEX, TEXT_DELETED_DATA, nullptr};

// names ends with a null.
static int listed(const char *const names[], const std::string &name)
{
    for (; *names != nullptr; names++)
        if (same_name(*names, name.c_str()))
            return 1;
    return 0;
}

std::string check_names(const std::string &source, const std::string &target)
{
    std::string refusal = check_name(source_name, source);
    if (refusal.empty())
        refusal = check_name(target_name, target);
    if (!refusal.empty())
        return refusal;
    if (same_name(source.c_str(), target.c_str()))
        return target + ": the source and the target are the same name";
    if (listed(deleted_names, target))
        return target + ": the program deletes a file of this name as it prepares;"
                        " choose another target";
    if (!has_inf_extension(target.c_str()))
        return target + ": the target name must end in .INF";
    if (listed(windows_inf_names, target))
        return target + ": a Windows 95 INF file of this name would be deleted;"
                        " choose another target";
    return "";
}
