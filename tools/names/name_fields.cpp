// Finding, reading and writing the tagged name fields of INFFIRST.COM.
#include "names_tool.h"

#include <cstdio>

const char *field_label(name_kind kind)
{
    return kind == source_name ? "source" : "target";
}

static std::string tag_of(name_kind kind)
{
    const inf_name_field field = tagged_field(kind, "");
    return std::string((const char *)field.tag, name_tag_size);
}

// The tag's bytes in hex, as a message names them.
static std::string tag_text(const std::string &tag)
{
    std::string text;
    for (const char c : tag) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%s%02X", text.empty() ? "" : " ", (unsigned char)c);
        text += hex;
    }
    return text;
}

std::string find_name_field(const std::string &image, name_kind kind, name_field *found)
{
    const std::string tag = tag_of(kind);
    const std::string what = std::string("the ") + field_label(kind) + " name field";
    size_t count = 0, at = 0;
    for (size_t hit = image.find(tag); hit != std::string::npos; hit = image.find(tag, hit + 1)) {
        count++;
        at = hit;
    }
    if (count == 0)
        return what + " is missing (no tag " + tag_text(tag) + ")";
    // A second tag could be the field the program really reads; patching
    // either one would be a guess.
    if (count > 1)
        return what + "'s tag stands " + std::to_string(count) + " times; it must stand once";
    if (image.size() - at - name_tag_size < name_field_size)
        return what + " is cut off by the end of the file";
    found->kind = kind;
    found->offset = at + name_tag_size;
    return "";
}

std::string read_name_field(const std::string &image, const name_field &field, std::string *name)
{
    const std::string bytes = image.substr(field.offset, name_field_size);
    const size_t end = bytes.find('\0');
    if (end == std::string::npos)
        return std::string("the ") + field_label(field.kind) + " name field holds no NUL-ended name";
    *name = bytes.substr(0, end);
    return "";
}

std::string upper_case_name(const std::string &name)
{
    std::string upper = name;
    for (char &c : upper)
        c = upper_case(c);
    return upper;
}

// The name passed check_name, so it fits the field with at least one NUL.
void write_name_field(std::string *image, const name_field &field, const std::string &name)
{
    std::string bytes(name_field_size, '\0');
    bytes.replace(0, name.size(), name);
    image->replace(field.offset, name_field_size, bytes);
}
