// Function 36h: drive C:'s free space in its clusters. Where space is
// counted in bytes a byte is a cluster; with no limit set, DOS's largest
// count, 65,535 clusters of the default size.
#include "platform/dos.h"
#include "tests/sim/sim_internal.h"

int dos_free_space(const char *path, unsigned long *free_bytes, unsigned long *cluster_bytes)
{
    sim_tick();
    const sim_machine &m = sim_state();
    const std::string drive = path[0] != 0 && path[1] == ':' ? std::string(path, 2) : "C:";
    int err = sim_service_fault("free_space", drive);
    if (!err && sim_upper(drive) != "C:")
        err = sim_err_invalid_drive;
    if (err) {
        sim_record("free_space " + drive + " -> error " + std::to_string(err));
        return sim_result(err);
    }
    *cluster_bytes = m.free_bytes < 0 ? sim_default_cluster_bytes : m.cluster_bytes > 0 ? (unsigned long)m.cluster_bytes : 1;
    *free_bytes = m.free_bytes < 0 ? 0xffff * *cluster_bytes : (unsigned long)m.free_bytes;
    sim_record("free_space " + drive + " -> " + std::to_string(*free_bytes) + " of " + std::to_string(*cluster_bytes));
    return sim_result(0);
}
