// Drive C:'s FAT and cluster contents: allocation as MS-DOS gives clusters
// out, DEL's freeing, and a file's read along its chain.
#include "tests/sim/sim_internal.h"

#include <stdexcept>

// FAT12 as on a 16 MB drive of 4 KB clusters, the most it holds; FAT16 near
// its most; FAT32 as on a 2 GB drive of 4 KB clusters.
unsigned long sim_fat_clusters()
{
    const sim_drive_kind kind = sim_state().kind;
    return (kind == sim_fat12 ? 4084 : kind == sim_fat32 ? 523262 : 65518) + 2;
}

unsigned long sim_cluster_size()
{
    long bytes = sim_state().cluster_bytes;
    return bytes > 0 ? (unsigned long)bytes : (unsigned long)sim_default_cluster_bytes;
}

unsigned long sim_fat_get(unsigned long cluster)
{
    const std::vector<unsigned long> &fat = sim_state().fat;
    return cluster < fat.size() ? fat[cluster] : 0;
}

void sim_fat_set(unsigned long cluster, unsigned long next)
{
    std::vector<unsigned long> &fat = sim_state().fat;
    if (cluster >= fat.size())
        fat.resize(cluster + 1, 0);
    fat[cluster] = next;
}

void sim_write_cluster(unsigned long cluster, const std::string &bytes)
{
    sim_state().contents[cluster] = bytes;
}

static std::string cluster_bytes_of(unsigned long cluster)
{
    const std::map<unsigned long, std::string> &contents = sim_state().contents;
    auto written = contents.find(cluster);
    std::string bytes = written == contents.end() ? std::string() : written->second;
    bytes.resize(sim_cluster_size(), '\0');
    return bytes;
}

static bool within(const sim_entry *dir, const sim_entry *target)
{
    if (dir == target)
        return true;
    for (auto &slot : dir->slots)
        if (slot && (slot->attr & dos_attr_directory) && slot->name[0] != '.' && within(slot.get(), target))
            return true;
    return false;
}

void sim_entries_below(sim_entry *dir, std::vector<sim_entry *> &found)
{
    for (auto &slot : dir->slots) {
        if (!slot || slot->name == "." || slot->name == "..")
            continue;
        found.push_back(slot.get());
        if ((slot->attr & dos_attr_directory) && !slot->junk)
            sim_entries_below(slot.get(), found);
    }
}

// A directory whose entry still names a cluster that a file now holds reads
// that file's bytes as its entries, and nothing it held is left.
static void take_directories_at(unsigned long cluster, sim_where &w)
{
    std::vector<sim_entry *> entries;
    sim_entries_below(&sim_state().root, entries);
    for (sim_entry *e : entries) {
        if (!(e->attr & dos_attr_directory) || e->first != cluster)
            continue;
        if (w.dir && within(e, w.dir)) {
            w.entry = nullptr;
            w.slot = -1;
        }
        e->slots = sim_slots_from(cluster_bytes_of(cluster));
        return;
    }
}

static unsigned long next_free(unsigned long from, bool setting_up)
{
    const sim_machine &m = sim_state();
    for (unsigned long n = 0, c = from; n < sim_fat_clusters(); n++, c++) {
        if (c < 2 || c >= sim_fat_clusters())
            c = 2;
        if (sim_fat_get(c) == 0 && !(setting_up && m.kept_free.count(c)))
            return c;
    }
    throw std::runtime_error("sim: no free cluster left in the FAT");
}

static unsigned long lay(const std::string &bytes, bool is_dir, sim_where *w)
{
    const unsigned long size = sim_cluster_size();
    const unsigned long count = is_dir ? 1 : (bytes.size() + size - 1) / size;
    sim_machine &m = sim_state();
    unsigned long first = 0, previous = 0;
    for (unsigned long k = 0; k < count; k++) {
        unsigned long c = next_free(w ? m.last_given + 1 : previous ? previous + 1 : 2, !w);
        sim_fat_set(c, fat_end);
        if (previous)
            sim_fat_set(previous, c);
        else
            first = c;
        sim_write_cluster(c, bytes.substr(k * size, size));
        if (w) {
            m.last_given = c;
            take_directories_at(c, *w);
        }
        previous = c;
    }
    return first;
}

unsigned long sim_lay_chain(const std::string &bytes, bool is_dir, sim_where &w)
{
    return lay(bytes, is_dir, &w);
}

unsigned long sim_lay_setup_chain(const std::string &bytes, bool is_dir)
{
    return lay(bytes, is_dir, nullptr);
}

// Stops at a free entry or an end mark; a loop ends once every cluster went by.
void sim_free_chain(unsigned long first)
{
    unsigned long c = first;
    for (unsigned long n = 0; n < sim_fat_clusters() && c >= 2 && c < sim_fat_clusters(); n++) {
        unsigned long next = sim_fat_get(c);
        if (next == 0)
            return;
        sim_fat_set(c, 0);
        c = next;
    }
}

// A chain that ends early gives what its clusters hold, as DOS's read ends
// there; a link to a free cluster is where DOS meets a critical error.
std::string sim_file_bytes(const sim_entry &e, size_t *broken_at)
{
    if (broken_at)
        *broken_at = std::string::npos;
    std::string bytes;
    if (e.attr & dos_attr_directory)
        return bytes;
    unsigned long c = e.first;
    while (bytes.size() < e.size && c >= 2 && c < sim_fat_clusters()) {
        bytes += cluster_bytes_of(c);
        unsigned long next = sim_fat_get(c);
        if (bytes.size() < e.size && (next == 0 || (next != fat_end && next >= sim_fat_clusters()))) {
            if (broken_at)
                *broken_at = bytes.size();
            break;
        }
        c = next;
    }
    if (bytes.size() > e.size)
        bytes.resize(e.size);
    return bytes;
}

bool sim_unreadable(const sim_entry &e)
{
    size_t broken_at;
    sim_file_bytes(e, &broken_at);
    return broken_at != std::string::npos;
}

bool sim_on_free_cluster(const sim_entry &e)
{
    return e.first >= 2 && sim_fat_get(e.first) == 0;
}

std::vector<unsigned long> sim_chain_of(const sim_entry &e)
{
    std::vector<unsigned long> chain;
    std::set<unsigned long> seen;
    for (unsigned long c = e.first; c >= 2 && c < sim_fat_clusters() && seen.insert(c).second;) {
        chain.push_back(c);
        unsigned long next = sim_fat_get(c);
        if (next == 0 || next == fat_end)
            break;
        c = next;
    }
    return chain;
}

static unsigned long next_cluster(unsigned long cluster)
{
    return sim_fat_get(cluster);
}

bool sim_chain_sound(const sim_entry &e, unsigned long *last)
{
    const fat_view fat = {sim_fat_clusters(), sim_cluster_size(), next_cluster};
    const bool is_dir = e.attr & dos_attr_directory;
    return chain_sound(&fat, e.first, is_dir ? 0 : e.size, is_dir, last);
}
