// Damaged states as power cuts and other systems leave them: entries over
// free clusters, a chain that ends early, two entries over one cluster, a
// directory over other bytes; and a cluster's bytes read as entries.
#include "tests/sim/sim_dos.h"
#include "tests/sim/sim_internal.h"

#include <stdexcept>

namespace {

enum { slot_bytes = 32 };

void setup_error(const std::string &what, const std::string &path)
{
    throw std::invalid_argument("sim: " + what + ": " + path);
}

std::string trimmed(const std::string &field)
{
    size_t end = field.find_last_not_of(' ');
    return end == std::string::npos ? "" : field.substr(0, end + 1);
}

unsigned long little_endian(const std::string &record, size_t at, size_t count)
{
    unsigned long value = 0;
    for (size_t i = count; i-- > 0;)
        value = value << 8 | (unsigned char)record[at + i];
    return value;
}

sim_entry *entry_at(const std::string &path)
{
    sim_where w;
    if (sim_resolve(path, w) != 0 || !w.entry || !w.dir)
        setup_error("no such entry", path);
    return w.entry;
}

sim_entry *dir_at(const std::string &path)
{
    sim_entry *e = entry_at(path);
    if (!(e->attr & dos_attr_directory))
        setup_error("no such directory", path);
    return e;
}

// The free clusters for a damaged entry's bytes: after passed_by free ones
// from where the next allocation looks, so that it gives those out first.
// Set-up leaves them all free.
std::vector<unsigned long> damage_clusters(unsigned long count, int passed_by)
{
    sim_machine &m = sim_state();
    std::vector<unsigned long> at;
    long skip = passed_by < 0 ? 0 : passed_by;
    unsigned long c = m.last_given + 1;
    for (unsigned long n = 0; n < sim_fat_clusters() && at.size() < count; n++, c++) {
        if (c < 2 || c >= sim_fat_clusters())
            c = 2;
        if (sim_fat_get(c) != 0)
            continue;
        m.kept_free.insert(c);
        if (skip > 0)
            skip--;
        else if (m.damage_held.insert(c).second)
            at.push_back(c);
    }
    return at;
}

// The entry's chain freed and its bytes moved to the damage's free clusters.
void over_free_clusters(sim_entry *e, const std::string &bytes, int passed_by)
{
    const unsigned long size = sim_cluster_size();
    sim_free_chain(e->first);
    e->first = 0;
    unsigned long count = (e->attr & dos_attr_directory) ? 1 : (bytes.size() + size - 1) / size;
    std::vector<unsigned long> at = damage_clusters(count, passed_by);
    for (size_t k = 0; k < at.size(); k++)
        sim_write_cluster(at[k], bytes.substr(k * size, size));
    if (!at.empty())
        e->first = at[0];
}

}  // namespace

// Up to the first record that starts with 0, as DOS reads a directory; 0xE5
// marks a deleted one. Each keeps the first cluster and size its bytes give,
// FAT32's first cluster with its high word.
std::vector<std::unique_ptr<sim_entry>> sim_slots_from(const std::string &bytes)
{
    std::vector<std::unique_ptr<sim_entry>> slots;
    for (size_t at = 0; at < bytes.size() && at < sim_cluster_size(); at += slot_bytes) {
        std::string record = bytes.substr(at, slot_bytes);
        record.resize(slot_bytes, '\0');
        if (record[0] == '\0')
            break;
        if ((unsigned char)record[0] == 0xE5) {
            slots.emplace_back();
            continue;
        }
        auto e = std::make_unique<sim_entry>();
        std::string base = trimmed(record.substr(0, 8)), ext = trimmed(record.substr(8, 3));
        e->name = ext.empty() ? base : base + "." + ext;
        e->attr = (unsigned char)record[11];
        e->first = little_endian(record, 26, 2);
        if (sim_state().kind == sim_fat32)
            e->first |= little_endian(record, 20, 2) << 16;
        e->size = (e->attr & dos_attr_directory) ? 0 : little_endian(record, 28, 4);
        e->junk = true;
        slots.push_back(std::move(e));
    }
    return slots;
}

std::string sim_dot_entries()
{
    std::string bytes(2 * slot_bytes, '\0');
    for (int i = 0; i < 2; i++) {
        std::string name = i == 0 ? "." : "..";
        name.resize(11, ' ');
        bytes.replace(size_t(i * slot_bytes), 11, name);
        bytes[size_t(i * slot_bytes + 11)] = dos_attr_directory;
    }
    return bytes;
}

void sim_add_dir_on_free_cluster(const std::string &path, int passed_by)
{
    sim_add_dir(path);
    sim_entry *dir = dir_at(path);
    over_free_clusters(dir, sim_dot_entries(), passed_by);
    sim_where w;
    sim_resolve(path, w);
    sim_name_dots(*dir, *w.dir);
}

void sim_add_dir_over_other_bytes(const std::string &path, const std::vector<std::string> &junk)
{
    sim_add_dir(path);
    sim_entry *dir = dir_at(path);
    dir->slots.clear();
    for (const std::string &name : junk) {
        auto e = std::make_unique<sim_entry>();
        e->name = name;
        e->attr = name == "." || name == ".." ? dos_attr_directory : dos_attr_archive;
        e->junk = true;
        dir->slots.push_back(std::move(e));
    }
}

void sim_add_file_over_freed_chain(const std::string &path, const std::string &bytes, unsigned attr, int passed_by)
{
    sim_add_file(path, bytes, attr);
    over_free_clusters(entry_at(path), bytes, passed_by);
}

void sim_add_file_with_short_chain(const std::string &path, const std::string &bytes, unsigned attr)
{
    sim_add_file(path, bytes, attr);
    sim_entry *e = entry_at(path);
    std::vector<unsigned long> chain = sim_chain_of(*e);
    if (chain.size() < 2) {
        sim_free_chain(e->first);
        e->first = 0;
        return;
    }
    sim_free_chain(chain.back());
    sim_fat_set(chain[chain.size() - 2], fat_end);
}

void sim_add_cross_linked_file(const std::string &path, unsigned long size, unsigned attr, const std::string &other,
                               int from_cluster)
{
    std::vector<unsigned long> chain = sim_chain(other);
    if (from_cluster < 0 || size_t(from_cluster) >= chain.size())
        setup_error("no such cluster in the chain of", other);
    sim_add_file(path, "", attr);
    sim_entry *e = entry_at(path);
    e->size = size;
    e->first = chain[size_t(from_cluster)];
}

void sim_delete(const std::string &path)
{
    sim_where w;
    if (sim_resolve(path, w) != 0 || !w.entry || !w.dir)
        setup_error("no such entry", path);
    if (w.entry->attr & dos_attr_directory)
        setup_error("a directory, not a file", path);
    sim_free_chain(w.entry->first);
    w.dir->slots[size_t(w.slot)].reset();
}

bool sim_is_junk(const std::string &dir, const std::string &name)
{
    sim_where w;
    if (sim_resolve(dir, w) != 0 || !w.entry || !(w.entry->attr & dos_attr_directory))
        return false;
    for (auto &slot : w.entry->slots)
        if (slot && slot->name == name)
            return slot->junk;
    return false;
}

bool sim_on_free_clusters(const std::string &path)
{
    sim_where w;
    return sim_resolve(path, w) == 0 && w.entry && sim_on_free_cluster(*w.entry);
}

std::vector<unsigned long> sim_chain(const std::string &path)
{
    sim_where w;
    if (sim_resolve(path, w) != 0 || !w.entry)
        return {};
    return sim_chain_of(*w.entry);
}
