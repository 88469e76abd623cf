// Services on a path made from a template. Each fills cmd_line (and
// other_path) and uses it in the same call, so that no caller holds on to
// the shared buffers.
#include "reorder.h"
#include "state.h"
#include "../console/console.h"

void run_text(const char *command, const char *name)
{
    fill_text(cmd_line, command, name);
    dos_run_command(cmd_line);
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

// A record of its own keeps the caller's search undisturbed.
long size_of(const char *path, const char *name)
{
    dos_find_record found;
    if (find_first_at(path, name, &found) != 0)
        return -1;
    return found.size;
}

int readable_to_end_at(const char *path, const char *name, unsigned long size)
{
    fill_text(cmd_line, path, name);
    return readable_to_end(cmd_line, size);
}

// compare_files over the two paths, each with the name filled in.
int compare_files_at(const char *first, const char *second, const char *name)
{
    fill_text(other_path, first, name);
    fill_text(cmd_line, second, name);
    return compare_files(other_path, cmd_line);
}
