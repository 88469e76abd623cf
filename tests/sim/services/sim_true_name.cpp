// Function 60h, TRUENAME: the full name of a path on drive C:.
#include "platform/dos.h"
#include "tests/sim/sim_internal.h"

#include <cstring>

// The directories on the way must exist, the last name need not.
int dos_true_name(const char *path, char *out)
{
    sim_tick();
    sim_where w;
    std::vector<std::string> names;
    int err = sim_resolve(path, w);
    if (!err && !sim_path_names(w.named ? w.dir : w.entry, names))
        err = sim_err_path_not_found;
    if (err) {
        sim_record(std::string("true_name ") + path + " -> error " + std::to_string(err));
        return sim_result(err);
    }
    if (w.named)
        names.push_back(w.name);
    std::string full = "C:";
    for (const std::string &name : names)
        full += "\\" + name;
    if (names.empty())
        full += "\\";
    std::strncpy(out, full.c_str(), dos_path_max - 1);
    out[dos_path_max - 1] = 0;
    sim_record(std::string("true_name ") + path + " -> " + full);
    return sim_result(0);
}
