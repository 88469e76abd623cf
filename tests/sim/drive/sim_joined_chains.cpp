// Damage that runs another chain into an entry's: a file's, or a lost
// chain's that no slot names, its own clusters linked on into the entry's.
#include "tests/sim/sim_dos.h"
#include "tests/sim/sim_internal.h"

#include <stdexcept>

namespace {

// The other entry's chain from its from_cluster-th cluster; "C:\" the
// root's, on FAT32.
unsigned long cluster_of(const std::string &other, int from_cluster)
{
    std::vector<unsigned long> chain = sim_chain(other);
    if (from_cluster < 0 || size_t(from_cluster) >= chain.size())
        throw std::invalid_argument("sim: no such cluster in the chain of: " + other);
    return chain[size_t(from_cluster)];
}

// The clusters from first to the chain's end, counted.
unsigned long length_from(unsigned long first)
{
    unsigned long n = 0;
    for (unsigned long c = first; c >= 2 && c < sim_fat_clusters() && n < sim_fat_clusters(); c = sim_fat_get(c))
        n++;
    return n;
}

// Clusters of their own for the bytes, the last linked to into; returns
// the first.
unsigned long laid_into(const std::string &bytes, unsigned long into)
{
    unsigned long first = sim_lay_setup_chain(bytes.empty() ? std::string(1, '\0') : bytes, false), last = first;
    while (sim_fat_get(last) != fat_end)
        last = sim_fat_get(last);
    sim_fat_set(last, into);
    return first;
}

}  // namespace

void sim_add_file_joining_chain(const std::string &path, const std::string &bytes, unsigned attr,
                                const std::string &other, int from_cluster)
{
    const unsigned long into = cluster_of(other, from_cluster);
    sim_add_file(path, "", attr);
    sim_where w;
    sim_resolve(path, w);
    w.entry->first = laid_into(bytes, into);
    w.entry->size = length_from(w.entry->first) * sim_cluster_size();
}

unsigned long sim_add_lost_chain(const std::string &bytes, const std::string &other, int from_cluster)
{
    return laid_into(bytes, cluster_of(other, from_cluster));
}
