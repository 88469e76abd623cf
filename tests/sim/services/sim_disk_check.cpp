// The entry check on the simulated drive: each directory's own chain and
// each entry's in the simulated FAT, judged by the routine the DOS
// backend's check uses, in the order that check walks them.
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

struct judging {
    std::vector<unsigned long> lasts;       // of the chains judged sound so far
    std::set<const sim_entry *> judged;
};

// An entry met twice is judged once: its chain shares nothing with itself.
bool sound(judging &j, const sim_entry &e)
{
    unsigned long last;
    if (!j.judged.insert(&e).second)
        return true;
    if (!sim_chain_sound(e, &last) || (last && chain_shared(j.lasts.data(), unsigned(j.lasts.size()), last)))
        return false;
    if (last)
        j.lasts.push_back(last);
    return true;
}

// On FAT12 and FAT16 the root is sectors of its own, no chain.
int judge(const std::vector<std::string> &dirs, std::string &bad)
{
    if (sim_follows(sim_no_sectors))
        return dos_entries_unchecked;
    judging j;
    std::set<const sim_entry *> read;
    for (size_t i = 0; i < dirs.size(); i++) {
        way here;
        bool there = way_to(dirs[i], here);
        for (const auto &[path, dir] : here)
            if ((dir != &sim_state().root || dir->first != 0) && !sound(j, *dir)) {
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
            if (!slot || slot->name == "." || slot->name == ".." || walked_later.count(slot.get()))
                continue;
            if (!sound(j, *slot)) {
                bad = dir + (dir.back() != '\\' ? "\\" : "") + slot->name;
                return dos_entries_damaged;
            }
        }
    }
    return dos_entries_sound;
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

// The directory the path names and the one that holds it, as the DOS
// backend's check takes them.
int dos_check_entries(const char *path, char *bad)
{
    sim_tick();
    std::string dir = path, parent = dir.substr(0, dir.find_last_of('\\'));
    if (parent.size() == 2)
        parent += '\\';
    std::string named;
    int verdict = judge({parent, dir}, named);
    static const char *const said[] = {"sound", "damaged: ", "unchecked"};
    sim_record(std::string("check entries -> ") + said[verdict] + named);
    if (verdict == dos_entries_damaged) {
        named.resize(std::min(named.size(), size_t(dos_path_max - 1)));
        std::memcpy(bad, named.c_str(), named.size() + 1);
    }
    return verdict;
}
