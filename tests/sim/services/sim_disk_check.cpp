// The entry check on the simulated drive: each entry's chain in the
// simulated FAT, judged by the routine the DOS backend's check uses.
#include "platform/chain_check.h"
#include "platform/dos.h"
#include "tests/sim/sim_internal.h"

#include <algorithm>
#include <cstring>

static unsigned long next_cluster(unsigned long cluster)
{
    return sim_fat_get(cluster);
}

// A directory named twice is judged once: its entries share nothing with themselves.
static int judge(const std::vector<std::string> &dirs, std::string &bad)
{
    if (sim_follows(sim_no_sectors))
        return dos_entries_unchecked;
    const fat_view fat = {sim_fat_clusters, sim_cluster_size(), next_cluster};
    std::vector<unsigned long> lasts;
    std::set<const sim_entry *> judged;
    for (const std::string &dir : dirs) {
        sim_where w;
        if (sim_resolve(dir, w) != 0 || !w.entry || !(w.entry->attr & dos_attr_directory) ||
            !judged.insert(w.entry).second)
            continue;
        for (auto &slot : w.entry->slots) {
            if (!slot || slot->name == "." || slot->name == "..")
                continue;
            const bool is_dir = slot->attr & dos_attr_directory;
            unsigned long last;
            bool sound = chain_sound(&fat, slot->first, is_dir ? 0 : slot->size, is_dir, &last) &&
                         !(last && chain_shared(lasts.data(), unsigned(lasts.size()), last));
            if (!sound) {
                bad = dir + (dir.empty() || dir.back() != '\\' ? "\\" : "") + slot->name;
                return dos_entries_damaged;
            }
            if (last)
                lasts.push_back(last);
        }
    }
    return dos_entries_sound;
}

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
