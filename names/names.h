// The names the program handles: which a command can carry, which are DOS
// 8.3 and INF names, when two are the same, the two patchable name fields,
// and the names the program deletes or must never take. The program and the
// name tool (tools/names) both build on this folder.
#ifndef NAMES_NAMES_H
#define NAMES_NAMES_H

// command_safe.cpp: 1 when the character, or every character of the text,
// means nothing special to a command: letters, digits, the specials of DOS
// short names, bytes 128-255, and \ : .
int is_command_safe_char(unsigned char c);
int is_command_safe(const char *text);

// short_name.cpp: 1 when the text is a DOS 8.3 file name: one to eight characters, then
// optionally a dot and one to three more, each of them command-safe and
// none a backslash, a colon or a lower-case letter.
int is_short_name(const char *name);

// inf_extension.cpp: 1 when the name's extension is .INF, in any case.
int has_inf_extension(const char *name);

// same_name.cpp: the letter in upper case, as DOS keeps names; any other
// character as it is. 1 when two names are the same to DOS, which ignores
// the case of letters.
char upper_case(char c);
int same_name(const char *a, const char *b);

// Each INF name sits in a 13-byte field (an 8.3 name, NUL-padded) directly
// behind a five-byte tag, so that a vendor can find and patch it in the
// binary: three fixed bytes, the kind, a NUL.
enum { name_tag_size = 5, name_field_size = 13 };
// The kind is the tag's fourth byte, by which the name tool finds the field.
enum name_kind : unsigned char { source_name = 1, target_name = 2 };
struct inf_name_field {
    unsigned char tag[name_tag_size];
    char name[name_field_size];
};

// The field of that kind holding the name, NUL-padded; the name fits.
constexpr inf_name_field tagged_field(name_kind kind, const char *name)
{
    inf_name_field field{{0x50, 0x09, 0x22, kind, 0x00}, {}};
    for (int i = 0; name[i] != 0; i++)
        field.name[i] = name[i];
    return field;
}

// inf_name_fields.cpp: the program's two fields, in one object, so that
// each tag stays directly before its field.
struct inf_name_fields {
    inf_name_field source;
    inf_name_field target;
};
extern inf_name_fields inf_names;

// reserved_names.cpp: the INF files Windows 95 itself keeps in its INF
// directory, which a target must not be named like, ended by a null.
extern const char *const windows_inf_names[];

#endif
