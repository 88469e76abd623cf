// Function 43h: get and set a file's attributes.
#include "platform/dos.h"
#include "tests/sim/sim_internal.h"

static std::string result(int err)
{
    return err ? " -> error " + std::to_string(err) : "";
}

static int find_entry(const char *path, sim_where &w)
{
    int err = sim_resolve(path, w);
    if (!err && !w.entry)
        err = sim_err_file_not_found;
    if (!err && !w.dir)
        err = sim_err_file_not_found;   // the root has no directory entry
    return err;
}

int dos_get_attr(const char *path, unsigned short *attr)
{
    sim_tick();
    sim_where w;
    int err = sim_service_fault("get_attr", path);
    if (!err)
        err = find_entry(path, w);
    if (err) {
        sim_record(std::string("get_attr ") + path + result(err));
        sim_result(err);
        return err == sim_err_file_not_found || err == sim_err_path_not_found ? int(dos_absent) : 1;
    }
    *attr = w.entry->attr;
    sim_record(std::string("get_attr ") + path + " -> " + sim_hex(*attr));
    return sim_result(0);
}

// Only read-only, hidden, system and archive can be set; the directory and
// volume bits belong to the entry's kind.
int dos_set_attr(const char *path, unsigned short attr)
{
    sim_tick();
    sim_where w;
    int err = sim_service_fault("set_attr", path);
    if (!err)
        err = find_entry(path, w);
    const unsigned settable = dos_attr_read_only | dos_attr_hidden | dos_attr_system | dos_attr_archive;
    if (!err && ((attr & ~settable) || (w.entry->attr & dos_attr_volume)))
        err = sim_err_access_denied;
    if (!err && !sim_follows(sim_set_attr_changes_nothing))
        w.entry->attr = (unsigned char)((w.entry->attr & dos_attr_directory) | attr);
    sim_record(std::string("set_attr ") + path + " " + sim_hex(attr) + result(err));
    return sim_result(err);
}
