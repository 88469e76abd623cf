// Drive C:'s layout: its kind, its cluster size and FAT32's next-free hint.
// A new kind or cluster size lays every chain there anew, as a format and
// a copy back would.
#include "tests/sim/sim_dos.h"
#include "tests/sim/sim_internal.h"

#include <stdexcept>

namespace {

struct held_drive {
    std::vector<sim_entry *> entries;   // in tree order
    std::vector<std::string> bytes;     // what each file reads
};

// Laid anew, damage would be lost or spread: a junk slot, free clusters
// held for a damaged entry, or any chain chain_sound finds unsound.
held_drive hold()
{
    sim_machine &m = sim_state();
    held_drive held;
    sim_entries_below(&m.root, held.entries);
    unsigned long last;
    bool damaged = !m.kept_free.empty() || (m.root.first != 0 && !sim_chain_sound(m.root, &last));
    for (sim_entry *e : held.entries) {
        damaged = damaged || e->junk || !sim_chain_sound(*e, &last);
        held.bytes.push_back(sim_file_bytes(*e));
    }
    if (damaged)
        throw std::invalid_argument("sim: the drive's layout is changed over a damaged drive");
    return held;
}

void name_dots_below(sim_entry &dir)
{
    for (auto &slot : dir.slots)
        if (slot && (slot->attr & dos_attr_directory) && slot->name != "." && slot->name != ".." && !slot->junk) {
            sim_name_dots(*slot, dir);
            name_dots_below(*slot);
        }
}

// The root first, on FAT32, where it is a chain of its own.
void lay(const held_drive &held)
{
    sim_machine &m = sim_state();
    m.fat.clear();
    m.contents.clear();
    m.root.first = m.kind == sim_fat32 ? sim_lay_setup_chain("", true) : 0;
    for (size_t i = 0; i < held.entries.size(); i++) {
        bool dir = held.entries[i]->attr & dos_attr_directory;
        held.entries[i]->first = sim_lay_setup_chain(dir ? sim_dot_entries() : held.bytes[i], dir);
    }
    name_dots_below(m.root);
}

}  // namespace

void sim_set_cluster_bytes(long bytes)
{
    held_drive held = hold();
    sim_state().cluster_bytes = bytes;
    lay(held);
}

void sim_set_drive_kind(sim_drive_kind kind)
{
    held_drive held = hold();
    sim_state().kind = kind;
    lay(held);
}

void sim_set_free_hint(sim_free_hint hint)
{
    sim_state().hint = hint;
}

void sim_allocate_after(unsigned long cluster)
{
    if (cluster >= sim_fat_clusters())
        throw std::invalid_argument("sim: no such cluster on this drive: " + std::to_string(cluster));
    sim_state().last_given = cluster;
}
