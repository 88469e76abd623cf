// The entry check on the simulated drive, a model of the DOS backend's in
// its order: each directory's own chain and each entry's in the simulated
// FAT, judged by the routine that check uses, no cluster in two of them;
// then the whole drive, every FAT link and every slot that leads into one.
#include "platform/chain_check.h"
#include "platform/dos.h"
#include "tests/sim/sim_internal.h"

#include <algorithm>
#include <cstring>

namespace {

using way = std::vector<std::pair<std::string, const sim_entry *>>;

// The directories from the root to dir, each with its path as given ("C:\"
// for the root), as far as they are there; true when dir is.
bool way_to(const std::string &dir, way &dirs)
{
    dirs.clear();
    if (dir.size() < 3 || dir[1] != ':' || dir[2] != '\\')
        return false;
    dirs.push_back({dir.substr(0, 3), &sim_state().root});
    for (size_t at = 3; at < dir.size();) {
        size_t end = std::min(dir.find('\\', at), dir.size());
        sim_where w;
        const std::string path = dir.substr(0, end);
        if (sim_resolve(path, w) != 0 || !w.entry || !(w.entry->attr & dos_attr_directory))
            return false;
        dirs.push_back({path, w.entry});
        at = end + 1;
    }
    return true;
}

// Our chains, numbered in the order judged, each with the entry whose slot
// the check met it at (the root is at none); and for each cluster of theirs
// the chain's number and the cluster before it there, 0 for its first.
struct judging {
    std::vector<std::pair<std::string, const sim_entry *>> chains;
    std::map<unsigned long, std::pair<size_t, unsigned long>> owners;
};

// The clusters a DEL of the entry would free, as far as the FAT leads, up
// to one met before (whose link into it the whole drive's pass then finds),
// a directory's no longer than its most: never a failure by itself.
bool taken(judging &j, const sim_entry &e, const std::string &path)
{
    unsigned long before = 0,
                  left = (e.attr & dos_attr_directory) ? dir_max_bytes / sim_cluster_size() : sim_fat_clusters();
    for (unsigned long c = e.first; c >= 2 && c < sim_fat_clusters() && left-- > 0; c = sim_fat_get(c)) {
        if (!j.owners.emplace(c, std::make_pair(j.chains.size(), before)).second)
            break;
        before = c;
    }
    j.chains.push_back({path, &e});
    return true;
}

// An entry met twice is judged once: its chain shares nothing with itself.
// With lenient, only what its DEL would free counts (taken).
bool sound(judging &j, const sim_entry &e, const std::string &path, bool lenient)
{
    unsigned long last;
    for (const auto &chain : j.chains)
        if (chain.second == &e)
            return true;
    if (lenient)
        return taken(j, e, path);
    if (!sim_chain_sound(e, &last))
        return false;
    unsigned long before = 0;
    for (unsigned long c : sim_chain_of(e)) {
        if (!j.owners.emplace(c, std::make_pair(j.chains.size(), before)).second)
            return false;
        before = c;
    }
    j.chains.push_back({path, &e});
    return true;
}

// What a slot of a directory read from other bytes leads to: what its first
// cluster holds, read as entries.
std::vector<std::unique_ptr<sim_entry>> junk_slots(const sim_entry &dir)
{
    const auto &contents = sim_state().contents;
    auto written = contents.find(dir.first);
    return sim_slots_from(written == contents.end() ? std::string() : written->second);
}

// Every directory below the slots, each walked once by its first cluster;
// an entry but our chain's own naming one of our clusters first shares it.
void walk(const judging &j, const std::vector<std::unique_ptr<sim_entry>> &slots, std::set<unsigned long> &walked,
          size_t &first_shared)
{
    for (const auto &slot : slots) {
        if (!slot || slot->name == "." || slot->name == ".." || (slot->attr & dos_attr_volume))
            continue;
        auto owner = j.owners.find(slot->first);
        if (owner != j.owners.end() && j.chains[owner->second.first].second != slot.get())
            first_shared = std::min(first_shared, owner->second.first);
        if (!(slot->attr & dos_attr_directory) || slot->first < 2 || slot->first >= sim_fat_clusters() ||
            !walked.insert(slot->first).second)
            continue;
        if (slot->junk)
            walk(j, junk_slots(*slot), walked, first_shared);
        else
            walk(j, slot->slots, walked, first_shared);
    }
}

// The lowest number of our chains that anything else holds a cluster of,
// npos for none: a FAT entry that links into one but from the cluster
// before it there (none links into a first cluster), or a slot of any
// directory of the drive.
size_t shared(const judging &j)
{
    size_t first_shared = std::string::npos;
    // Most entries link outside our clusters' span, which the many runs of a
    // property test then pass by at little cost.
    const std::vector<unsigned long> &fat = sim_state().fat;
    const unsigned long *next = fat.data(), end = std::min((unsigned long)fat.size(), sim_fat_clusters());
    const unsigned long lowest = j.owners.empty() ? 1 : j.owners.begin()->first;
    const unsigned long highest = j.owners.empty() ? 0 : j.owners.rbegin()->first;
    for (unsigned long c = 2; c < end; c++) {
        if (next[c] < lowest || next[c] > highest)
            continue;
        auto owner = j.owners.find(next[c]);
        if (owner != j.owners.end() && owner->second.second != c)
            first_shared = std::min(first_shared, owner->second.first);
    }
    const sim_entry &root = sim_state().root;
    std::set<unsigned long> walked = {root.first};
    walk(j, root.slots, walked, first_shared);
    return first_shared;
}

// On FAT12 and FAT16 the root is sectors of its own, no chain. The whole
// drive is read once every chain of ours is judged sound. With only given,
// the slots of that name alone are judged, for what their DEL would free.
int judge(const std::vector<std::string> &dirs, std::string &bad, const std::string &only = "")
{
    if (sim_follows(sim_no_sectors))
        return dos_entries_unchecked;
    judging j;
    std::set<const sim_entry *> read;
    for (size_t i = 0; i < dirs.size(); i++) {
        way here;
        bool there = way_to(dirs[i], here);
        for (const auto &[path, dir] : here)
            if ((dir != &sim_state().root || dir->first != 0) && !sound(j, *dir, path, !only.empty())) {
                bad = path;
                return dos_entries_damaged;
            }
        if (!there || !read.insert(here.back().second).second)
            continue;
        std::set<const sim_entry *> walked_later;
        for (size_t k = i + 1; k < dirs.size(); k++) {
            way later;
            way_to(dirs[k], later);
            for (const auto &step : later)
                walked_later.insert(step.second);
        }
        const std::string &dir = dirs[i];
        for (auto &slot : here.back().second->slots) {
            if (!slot || slot->name == "." || slot->name == ".." || walked_later.count(slot.get()) ||
                (!only.empty() && slot->name != only))
                continue;
            const std::string path = dir + (dir.back() != '\\' ? "\\" : "") + slot->name;
            if (!sound(j, *slot, path, !only.empty())) {
                bad = path;
                return dos_entries_damaged;
            }
        }
    }
    size_t first_shared = shared(j);
    if (first_shared == std::string::npos)
        return dos_entries_sound;
    bad = j.chains[first_shared].first;
    return dos_entries_damaged;
}

}  // namespace

int sim_check_entries(const std::vector<std::string> &dirs, std::string *bad)
{
    std::string named;
    int verdict = judge(dirs, named);
    if (bad)
        *bad = named;
    return verdict;
}

int sim_check_entry(const std::string &path, std::string *bad)
{
    std::string parent = path.substr(0, path.find_last_of('\\')), named;
    if (parent.size() == 2)
        parent += '\\';
    int verdict = judge({parent}, named, path.substr(path.find_last_of('\\') + 1));
    if (bad)
        *bad = named;
    return verdict;
}

// The directory the path names and the one that holds it, as the DOS
// backend's check takes them; or the file it names alone.
int dos_check_entries(const char *path, char *bad, int only_named)
{
    sim_tick();
    std::string dir = path, parent = dir.substr(0, dir.find_last_of('\\'));
    if (parent.size() == 2)
        parent += '\\';
    std::string named;
    int verdict = only_named ? sim_check_entry(dir, &named) : judge({parent, dir}, named);
    static const char *const said[] = {"sound", "damaged: ", "unchecked"};
    sim_record(std::string(only_named ? "check entry -> " : "check entries -> ") + said[verdict] + named);
    if (verdict == dos_entries_damaged) {
        named.resize(std::min(named.size(), size_t(dos_path_max - 1)));
        std::memcpy(bad, named.c_str(), named.size() + 1);
    }
    return verdict;
}
