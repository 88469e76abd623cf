// Damage to a directory's own chain: one grown over the cluster that a
// file's freed entry still names, one that loops back on itself.
#include "tests/sim/sim_dos.h"
#include "tests/sim/sim_internal.h"

#include <stdexcept>

namespace {

void setup_error(const std::string &what, const std::string &path)
{
    throw std::invalid_argument("sim: " + what + ": " + path);
}

// The root has a chain of its own on FAT32 only.
std::vector<unsigned long> dir_chain(const std::string &path)
{
    sim_where w;
    if (sim_resolve(path, w) != 0 || !w.entry || !(w.entry->attr & dos_attr_directory))
        setup_error("no such directory", path);
    std::vector<unsigned long> chain = sim_chain_of(*w.entry);
    if (chain.empty())
        setup_error("a directory of no chain", path);
    return chain;
}

}  // namespace

// DOS zeroes a cluster it gives a directory.
void sim_grow_dir_over_freed_entry(const std::string &dir, const std::string &file)
{
    sim_where w;
    if (sim_resolve(file, w) != 0 || !w.entry || (w.entry->attr & dos_attr_directory) ||
        !sim_on_free_cluster(*w.entry))
        setup_error("no file entry over a freed cluster", file);
    const unsigned long taken = w.entry->first;
    std::vector<unsigned long> chain = dir_chain(dir);
    sim_fat_set(chain.back(), taken);
    sim_fat_set(taken, fat_end);
    sim_write_cluster(taken, "");
}

void sim_loop_dir_chain(const std::string &dir)
{
    std::vector<unsigned long> chain = dir_chain(dir);
    sim_fat_set(chain.back(), chain.front());
}
