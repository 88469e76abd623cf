// DOS path resolution on drive C:: drive letter, absolute or current-directory-relative, "." and "..".
#include "platform/dos.h"
#include "tests/sim/sim_internal.h"

// Turns a path into a sim_where that holds the directory, the slot and the entry it names. The
// walk keeps a chain of directories from the root down, started at the root or rebuilt from the
// stored current directory, and step adds or removes one link for each part. sim_resolve walks all
// parts but the last and then looks that one up, while sim_path_names goes the other way, from a
// directory to the names leading to it.
static sim_entry *child_dir(sim_entry *dir, const std::string &name)
{
    for (auto &slot : dir->slots)
        if (slot && slot->name == name && (slot->attr & dos_attr_directory) && slot->name[0] != '.')
            return slot.get();
    return nullptr;
}

static int slot_of(const sim_entry *dir, const sim_entry *e)
{
    for (size_t i = 0; i < dir->slots.size(); i++)
        if (dir->slots[i].get() == e)
            return int(i);
    return -1;
}

// The current directory is stored as names and looked up again on each call, so this fails if one
// of them is gone. The chain is then only partly filled.
static bool cwd_chain(std::vector<sim_entry *> &chain)
{
    chain.assign(1, &sim_state().root);
    for (const std::string &name : sim_state().cwd) {
        sim_entry *next = child_dir(chain.back(), name);
        if (!next)
            return false;
        chain.push_back(next);
    }
    return true;
}

sim_entry *sim_cwd_dir()
{
    std::vector<sim_entry *> chain;
    return cwd_chain(chain) ? chain.back() : nullptr;
}

static int step(std::vector<sim_entry *> &chain, const std::string &part)
{
    if (part == ".")
        return 0;
    if (part == "..") {
        // The root must stay in the chain, since callers use its last link without checking.
        if (chain.size() == 1)
            return sim_err_path_not_found;
        chain.pop_back();
        return 0;
    }
    char fcb[11];
    // Parsing turns "inf" into the stored form "INF", which child_dir needs for its exact
    // comparison.
    if (!sim_parse_name(part, false, fcb))
        return sim_err_path_not_found;
    sim_entry *next = child_dir(chain.back(), sim_name_of_fcb(fcb));
    if (!next)
        return sim_err_path_not_found;
    chain.push_back(next);
    return 0;
}

// Returns 0 with a null entry when the directory exists but the last name does not, which is how
// callers learn where to create it.
int sim_resolve(const std::string &path, sim_where &w, bool pattern)
{
    w = sim_where();
    std::string p = path;
    if (p.size() >= 2 && p[1] == ':') {
        if (p[0] != 'c' && p[0] != 'C')
            return sim_err_invalid_drive;
        p = p.substr(2);
    }
    std::vector<sim_entry *> chain;
    if (!p.empty() && (p[0] == '\\' || p[0] == '/')) {
        chain.assign(1, &sim_state().root);
        p = p.substr(1);
    } else if (!cwd_chain(chain)) {
        return sim_err_path_not_found;
    }
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t sep = p.find_first_of("\\/", start);
        // At the last part sep is npos, and the count is still large enough to take the rest.
        parts.push_back(p.substr(start, sep - start));
        if (sep == std::string::npos)
            break;
        start = sep + 1;
    }
    // The size check keeps the single empty part of "C:\", which stands for the root.
    if (parts.size() > 1 && parts.back().empty())
        parts.pop_back();               // "C:\X\" names the directory X
    for (size_t i = 0; i + 1 < parts.size(); i++)
        if (int err = step(chain, parts[i]))
            return err;
    const std::string &last = parts.back();
    if (last.empty() || last == "." || last == "..") {
        if (int err = step(chain, last.empty() ? "." : last))
            return err;
        w.entry = chain.back();
        // The root has no parent, so its dir stays null; sim_remove_dir refuses on that.
        if (chain.size() > 1) {
            w.dir = chain[chain.size() - 2];
            w.slot = slot_of(w.dir, w.entry);
        }
        w.name = w.entry->name;
        return 0;
    }
    w.dir = chain.back();
    // A bad last name is "file not found"; a bad name earlier in the path is "path not found".
    if (!sim_parse_name(last, pattern, w.fcb))
        return sim_err_file_not_found;
    w.named = true;
    w.name = sim_name_of_fcb(w.fcb);
    // A pattern can fit many entries, so only the directory and the template are filled in.
    if (pattern)
        return 0;
    for (size_t i = 0; i < w.dir->slots.size(); i++) {
        sim_entry *e = w.dir->slots[i].get();
        if (e && e->name == w.name) {
            w.entry = e;
            w.slot = int(i);
            break;
        }
    }
    return 0;
}

// The names list works as a stack: a name is taken off again when its branch does not hold the
// target.
static bool names_below(const sim_entry *dir, const sim_entry *target, std::vector<std::string> &names)
{
    if (dir == target)
        return true;
    for (auto &slot : dir->slots) {
        if (!slot || !(slot->attr & dos_attr_directory) || slot->name[0] == '.')
            continue;
        names.push_back(slot->name);
        if (names_below(slot.get(), target, names))
            return true;
        names.pop_back();
    }
    return false;
}

// The root gives true with an empty list. A file gives false, since only directories are visited.
bool sim_path_names(const sim_entry *target, std::vector<std::string> &names)
{
    names.clear();
    return names_below(&sim_state().root, target, names);
}
