// The FAT-ordered directory work of drive C:, answering in DOS error numbers.
#include "tests/sim/sim_internal.h"

#include <climits>

std::unique_ptr<sim_entry> sim_new_dir(const std::string &name)
{
    auto dir = std::make_unique<sim_entry>();
    dir->name = name;
    dir->attr = dos_attr_directory;
    dir->id = sim_state().next_dir_id++;
    for (const char *dots : {".", ".."}) {
        auto e = std::make_unique<sim_entry>();
        e->name = dots;
        e->attr = dos_attr_directory;
        dir->slots.push_back(std::move(e));
    }
    return dir;
}

void sim_name_dots(sim_entry &dir, const sim_entry &parent)
{
    auto &slots = dir.slots;
    if (slots.size() > 0 && slots[0] && !slots[0]->junk && slots[0]->name == ".")
        slots[0]->first = dir.first;
    if (slots.size() > 1 && slots[1] && !slots[1]->junk && slots[1]->name == "..")
        slots[1]->first = &parent == &sim_state().root ? 0 : parent.first;
}

// A new entry takes the first free slot, else it goes at the end.
int sim_place(sim_entry *dir, std::unique_ptr<sim_entry> e)
{
    for (size_t i = 0; i < dir->slots.size(); i++)
        if (!dir->slots[i]) {
            dir->slots[i] = std::move(e);
            return int(i);
        }
    dir->slots.push_back(std::move(e));
    return int(dir->slots.size() - 1);
}

static sim_entry *dir_below(sim_entry *dir, unsigned short id)
{
    if (dir->id == id)
        return dir;
    for (auto &slot : dir->slots)
        if (slot && (slot->attr & dos_attr_directory) && slot->name[0] != '.')
            if (sim_entry *found = dir_below(slot.get(), id))
                return found;
    return nullptr;
}

sim_entry *sim_dir_by_id(unsigned short id)
{
    return dir_below(&sim_state().root, id);
}

// What a file of this many bytes takes of the free space.
long sim_space(size_t bytes)
{
    long cluster = sim_state().cluster_bytes;
    return cluster > 0 ? (long(bytes) + cluster - 1) / cluster * cluster : long(bytes);
}

// Bytes a file at w may hold: rewriting a file first gives its old space
// back, unless its chain was free already.
long sim_room(const sim_where &w)
{
    long free = sim_state().free_bytes;
    if (free < 0)
        return LONG_MAX;
    if (w.entry && !(w.entry->attr & sim_attr_not_file) && !sim_on_free_cluster(*w.entry))
        free += sim_space(w.entry->size);
    return free;
}

static void give_back(const sim_entry *e)
{
    if (sim_state().free_bytes >= 0 && !sim_on_free_cluster(*e))
        sim_state().free_bytes += sim_space(e->size);
}

// The bits of an existing file that make function 3Ch with no attributes
// refuse it: read-only, hidden and system, but those the DOS writes over.
unsigned sim_refused_bits()
{
    unsigned refused = dos_attr_read_only | dos_attr_hidden | dos_attr_system | sim_attr_not_file;
    if (sim_follows(sim_write_over_hidden))
        refused &= ~unsigned(dos_attr_hidden | dos_attr_system);
    if (sim_follows(sim_write_over_read_only))
        refused &= ~unsigned(dos_attr_read_only);
    return refused;
}

// Creates or truncates and writes the file, as function 3Ch then 40h would.
// A file written over keeps the bits it was not refused for and gets the
// archive bit; where the DOS's COPY writes none, a new file it copies has no
// bit and an old one its own, while a redirection's file gets the archive bit.
int sim_write_file(sim_where &w, const std::string &bytes, bool copying)
{
    if (!w.named)
        return sim_err_access_denied;
    if (w.entry && (w.entry->attr & sim_refused_bits()))
        return sim_err_access_denied;
    if (sim_space(bytes.size()) > sim_room(w))
        return sim_err_disk_full;
    bool bare = copying && sim_follows(sim_write_without_archive);
    if (w.entry) {
        give_back(w.entry);
        sim_free_chain(w.entry->first);
        w.entry->first = 0;
        unsigned kept = w.entry->attr & (dos_attr_read_only | dos_attr_hidden | dos_attr_system) & ~sim_refused_bits();
        w.entry->attr = bare ? w.entry->attr : (unsigned char)(kept | dos_attr_archive);
    } else {
        auto e = std::make_unique<sim_entry>();
        e->name = w.name;
        e->attr = bare ? 0 : dos_attr_archive;
        w.entry = e.get();
        w.slot = sim_place(w.dir, std::move(e));
    }
    if (sim_state().free_bytes >= 0)
        sim_state().free_bytes -= sim_space(bytes.size());
    unsigned long first = sim_lay_chain(bytes, false, w);
    if (w.entry) {
        w.entry->first = first;
        w.entry->size = (unsigned long)bytes.size();
    }
    return 0;
}

int sim_unlink_checks(const sim_where &w)
{
    if (!w.entry || !w.named)
        return sim_err_file_not_found;
    if (w.entry->attr & (sim_attr_not_file | dos_attr_read_only))
        return sim_err_access_denied;
    return 0;
}

// Deletes a file entry, leaving its slot free: its chain is freed first,
// then the entry marked, as MS-DOS writes them.
int sim_unlink(sim_where &w)
{
    if (int err = sim_unlink_checks(w))
        return err;
    give_back(w.entry);
    sim_free_chain(w.entry->first);
    w.dir->slots[w.slot].reset();
    w.entry = nullptr;
    w.slot = -1;
    return 0;
}

// Where space goes in clusters, a new directory's first one holds its . and .. entries.
int sim_make_dir(sim_where &w, bool setting_up)
{
    if (!w.named || w.entry)
        return sim_err_access_denied;
    sim_machine &m = sim_state();
    if (m.cluster_bytes > 0 && m.free_bytes >= 0) {
        if (m.free_bytes < m.cluster_bytes)
            return sim_err_disk_full;
        m.free_bytes -= m.cluster_bytes;
    }
    w.slot = sim_place(w.dir, sim_new_dir(w.name));
    w.entry = w.dir->slots[w.slot].get();
    unsigned long first = setting_up ? sim_lay_setup_chain(sim_dot_entries(), true) : sim_lay_chain(sim_dot_entries(), true, w);
    if (w.entry) {
        w.entry->first = first;
        sim_name_dots(*w.entry, *w.dir);
    }
    return 0;
}

// A directory whose first two entries are not "." and ".." is none to DOS's rd.
int sim_remove_dir(sim_where &w)
{
    if (!w.entry || !(w.entry->attr & dos_attr_directory) || !w.dir)
        return sim_err_path_not_found;
    if (w.entry == sim_cwd_dir())
        return sim_err_access_denied;
    const auto &slots = w.entry->slots;
    if (slots.size() < 2 || !slots[0] || slots[0]->name != "." || !slots[1] || slots[1]->name != "..")
        return sim_err_access_denied;
    for (auto &slot : slots)
        if (slot && slot->name[0] != '.')
            return sim_err_access_denied;
    sim_machine &m = sim_state();
    if (m.cluster_bytes > 0 && m.free_bytes >= 0 && !sim_on_free_cluster(*w.entry))
        m.free_bytes += m.cluster_bytes;
    sim_free_chain(w.entry->first);
    w.dir->slots[w.slot].reset();
    w.entry = nullptr;
    w.slot = -1;
    return 0;
}

// Search-mask rules of DOS: read-only and archive never hide an entry; hidden,
// system and directory entries need their bit in the mask; a mask with the
// volume bit finds the volume label only.
bool sim_visible(unsigned char attr, unsigned mask)
{
    if (mask & dos_attr_volume)
        return (attr & dos_attr_volume) != 0;
    if (attr & dos_attr_volume)
        return false;
    return (attr & (dos_attr_hidden | dos_attr_system | dos_attr_directory) & ~mask) == 0;
}
