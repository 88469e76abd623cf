// The name tool's parts: the binary's name fields, the checks on new names,
// and the file handling. Each refusal is a text without the tool's prefix;
// an empty text means no refusal.
#ifndef TOOLS_NAMES_NAMES_TOOL_H
#define TOOLS_NAMES_NAMES_TOOL_H

#include <cstddef>
#include <string>
#include <vector>

#include "../../names/names.h"

// A field of the image, of a kind names/names.h tags it with.
struct name_field {
    name_kind kind;
    size_t offset;  // of the 13 bytes, in the image
};

// "source" or "target", for messages.
const char *field_label(name_kind kind);

// Finds the field of that kind in the image; refuses unless its tag stands
// there exactly once with a whole field behind it.
std::string find_name_field(const std::string &image, name_kind kind, name_field *found);

// The name a field holds; refuses a field without a NUL in its 13 bytes.
std::string read_name_field(const std::string &image, const name_field &field, std::string *name);

// The name in upper case, as DOS keeps names and the program takes them:
// what the tool writes of a name given.
std::string upper_case_name(const std::string &name);

// Writes the name and NULs to the field's end.
void write_name_field(std::string *image, const name_field &field, const std::string &name);

// Checks that hold for either name: an 8.3 name the program's commands take.
std::string check_name(name_kind kind, const std::string &name);

// Checks on the pair the binary will hold: both names, then what makes a
// target dangerous, since the program deletes the target's old copy in the
// Windows INF directory.
std::string check_names(const std::string &source, const std::string &target);

// The whole file, or a refusal naming it.
std::string read_file(const std::string &path, std::string *contents);

// Writes the file under a temporary name beside it and renames it into
// place, so that a failed write leaves no file of that name.
std::string write_file(const std::string &path, const std::string &contents);

#endif
