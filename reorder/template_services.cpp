// Services on a path made from a template. The buffers the templates are
// filled in are theirs alone: each call fills and uses them, or hands them
// back for one use, so that no caller holds on to them across a call.
#include "reorder.h"
#include "state.h"
#include "../console/console.h"
#include "../discovery/discovery.h"
#include "packed_texts.h"   // reorder/texts.h, packed by the build

// A command line, a path or a search pattern; and a second path, for the
// services that take two.
static char cmd_line[path_room];
static char other_path[path_room];

const char *filled(const char *text, const char *name)
{
    fill_text(cmd_line, text, name);
    return cmd_line;
}

char *command_tail()
{
    dos_command_tail(cmd_line);
    return cmd_line;
}

int filled_length(const char *text, const char *name)
{
    return fill_text(cmd_line, text, name);
}

// The runner hands on no line too long for DOS.
void run_text(const char *command, const char *name)
{
    dos_run_command(filled(command, name));
}

void run_text(const char *command)
{
    run_text(command, nullptr);
}

int get_attr_of(const char *path, const char *name, unsigned short *attr)
{
    fill_text(cmd_line, path, name);
    return dos_get_attr(cmd_line, attr);
}

int set_attr_of(const char *path, const char *name, unsigned short attr)
{
    fill_text(cmd_line, path, name);
    return dos_set_attr(cmd_line, attr);
}

int find_first_at(const char *pattern, const char *name, dos_find_record *rec)
{
    fill_text(cmd_line, pattern, name);
    return dos_find_first(cmd_line, dos_mask_all_files, rec);
}

int find_any_at(const char *pattern, dos_find_record *rec)
{
    fill_text(cmd_line, pattern, nullptr);
    return dos_find_first(cmd_line, dos_mask_all_files | dos_attr_directory, rec);
}

// TRUENAME may not write over the path it reads.
const char *true_name_at(const char *path)
{
    fill_text(other_path, path, nullptr);
    return dos_true_name(other_path, cmd_line) == 0 ? cmd_line : nullptr;
}

// A record of its own keeps the caller's search undisturbed.
long size_of(const char *path, const char *name)
{
    dos_find_record found;
    if (find_first_at(path, name, &found) != 0)
        return -1;
    return found.size;
}

// compare_files over the two paths, each with the name filled in.
int compare_files_at(const char *first, const char *second, const char *name)
{
    fill_text(other_path, first, name);
    fill_text(cmd_line, second, name);
    return compare_files(other_path, cmd_line);
}

int check_run_entries(char *bad, int capture)
{
    fill_text(other_path, TEXT_HOLDING_DIR, nullptr);
    if (dos_true_name(capture ? CAPTURE_FILE : other_path, cmd_line) != 0)
        return dos_entries_unchecked;
    return dos_check_entries(cmd_line, bad, capture);
}
