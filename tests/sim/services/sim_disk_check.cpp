// The entry check on the simulated drive: each entry's chain in the
// simulated FAT, judged by the routine the DOS backend's check uses.
#include "platform/chain_check.h"
#include "platform/dos.h"
#include "tests/sim/sim_internal.h"

#include <cstring>

static unsigned long next_cluster(unsigned long cluster)
{
    return sim_fat_get(cluster);
}

static int checked(int verdict, const std::string &what)
{
    sim_record("check entries -> " + what);
    return verdict;
}

// A directory named twice is judged once: its entries share nothing with themselves.
int dos_check_entries(const char *const *dirs, int count, char *bad)
{
    sim_tick();
    if (sim_follows(sim_no_sectors))
        return checked(dos_entries_unchecked, "unchecked");
    const fat_view fat = {sim_fat_clusters, sim_cluster_size(), next_cluster};
    std::vector<unsigned long> lasts;
    std::set<const sim_entry *> judged;
    for (int i = 0; i < count; i++) {
        sim_where w;
        if (sim_resolve(dirs[i], w) != 0 || !w.entry || !(w.entry->attr & dos_attr_directory) ||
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
                std::string path = dirs[i];
                if (path.empty() || path.back() != '\\')
                    path += '\\';
                path = (path + slot->name).substr(0, dos_path_max - 1);
                std::memcpy(bad, path.c_str(), path.size() + 1);
                return checked(dos_entries_damaged, "damaged: " + path);
            }
            if (last)
                lasts.push_back(last);
        }
    }
    return checked(dos_entries_sound, "sound");
}
