// Entries over clusters the FAT has free, and the allocation that takes them.
#include "tests/sim/sim_dos.h"
#include "tests/sim/sim_internal.h"

#include <stdexcept>

namespace {

enum { slot_bytes = 32, sector_bytes = 512 };

void setup_error(const std::string &what, const std::string &path)
{
    throw std::invalid_argument("sim: " + what + ": " + path);
}

void damaged_below(sim_entry *dir, std::vector<sim_entry *> &found)
{
    for (auto &slot : dir->slots) {
        if (!slot || slot->name[0] == '.')
            continue;
        if (slot->free_passes >= 0)
            found.push_back(slot.get());
        if (slot->attr & dos_attr_directory)
            damaged_below(slot.get(), found);
    }
}

bool within(const sim_entry *dir, const sim_entry *target)
{
    if (dir == target)
        return true;
    for (auto &slot : dir->slots)
        if (slot && (slot->attr & dos_attr_directory) && slot->name[0] != '.' && within(slot.get(), target))
            return true;
    return false;
}

std::string trimmed(const std::string &field)
{
    size_t end = field.find_last_not_of(' ');
    return end == std::string::npos ? "" : field.substr(0, end + 1);
}

// The first cluster's bytes read as 32-byte entries, up to the first that
// starts with 0, as DOS reads a directory; 0xE5 marks a deleted one.
std::vector<std::unique_ptr<sim_entry>> slots_from(const std::string &bytes)
{
    long cluster = sim_state().cluster_bytes > 0 ? sim_state().cluster_bytes : long(sector_bytes);
    std::vector<std::unique_ptr<sim_entry>> slots;
    for (size_t at = 0; at < bytes.size() && long(at) < cluster; at += slot_bytes) {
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
        e->junk = true;
        slots.push_back(std::move(e));
    }
    return slots;
}

void take(sim_entry *e, const std::string &first_bytes)
{
    e->free_passes = -1;
    if (e->attr & dos_attr_directory) {
        e->slots = slots_from(first_bytes);
        return;
    }
    std::string bytes = first_bytes;
    bytes.resize(e->bytes.size(), '\0');
    e->bytes = bytes;
}

sim_entry *dir_at(const std::string &path)
{
    sim_where w;
    if (sim_resolve(path, w) != 0 || !w.entry || !(w.entry->attr & dos_attr_directory) || !w.dir)
        setup_error("no such directory", path);
    return w.entry;
}

}  // namespace

// The first damaged entry in the tree that is due is taken; every other one
// that is not yet due is passed by once more.
void sim_allocate(const std::string &first_bytes, sim_where &w)
{
    std::vector<sim_entry *> damaged;
    damaged_below(&sim_state().root, damaged);
    sim_entry *taken = nullptr;
    for (sim_entry *e : damaged) {
        if (!taken && e->free_passes == 0)
            taken = e;
        else if (e->free_passes > 0)
            e->free_passes--;
    }
    if (!taken)
        return;
    if ((taken->attr & dos_attr_directory) && w.dir && within(taken, w.dir)) {
        w.entry = nullptr;
        w.slot = -1;
    }
    take(taken, first_bytes);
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

bool sim_unreadable(const sim_entry &e)
{
    return e.free_passes >= 0 && !(e.attr & dos_attr_directory);
}

void sim_add_dir_on_free_cluster(const std::string &path, int passed_by)
{
    sim_add_dir(path);
    dir_at(path)->free_passes = passed_by < 0 ? 0 : passed_by;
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
    sim_where w;
    sim_resolve(path, w);
    w.entry->free_passes = passed_by < 0 ? 0 : passed_by;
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
    return sim_resolve(path, w) == 0 && w.entry && w.entry->free_passes >= 0;
}
