// The file properties: no INF file lost or altered, each with its own
// attributes again, and nothing the run does not own touched at all, its
// clusters included.
#include "tests/property/checks.h"

#include <algorithm>
#include <set>
#include <utility>

std::string parent_of(const std::string &path)
{
    return path.substr(0, path.rfind('\\'));
}

std::string name_of(const std::string &path)
{
    return path.substr(path.rfind('\\') + 1);
}

bool inf_named(const std::string &path)
{
    return path.size() > 4 && path.compare(path.size() - 4, 4, ".INF") == 0;
}

// Junk, and a file whose data can not be read, are no INF files to move.
bool places::movable(const std::string &path, const node &n) const
{
    std::string dir = parent_of(path);
    return !inf.empty() && !n.dir && !n.junk && !n.unreadable && inf_named(path) && (dir == inf || dir == temp);
}

// A file of the name of one over a freed chain may have any bytes: what an
// allocation wrote there, read as its own.
bool places::damaged_name(const std::string &path) const
{
    std::string dir = parent_of(path);
    for (const std::string &damaged : damaged_files)
        if (name_of(damaged) == name_of(path) && !inf.empty() && (dir == inf || dir == temp))
            return true;
    return false;
}

bool places::deleted_by_run(const std::string &path) const
{
    for (const char *name : {"QUILMARK.INF", "9VANTORP.INF", "DRVIDX.BIN", "DRVDATA.BIN"})
        if (!inf.empty() && path == inf + "\\" + name)
            return true;
    return !temp.empty() && path == temp + "\\QUILMARK.INF";
}

bool places::owned(const std::string &path, const node &n) const
{
    return movable(path, n) || deleted_by_run(path) || path == capture || (n.dir && path == temp) || n.junk ||
           n.unreadable || damaged_name(path);
}

namespace {

// The INF files before the run, by name and bytes, with the attributes each
// had, and whether the run must keep it: it deletes our old copy and
// 9vantorp.inf, but one that survives its delete moves like any other. Two
// whole copies of one file may come back as one, and a file whose bytes
// begin a longer one of its name is a copy cut off part-way, which the
// longer one replaces.
struct inf_group {
    std::set<int> attrs;
    bool kept = false;
};
using inf_groups = std::map<std::pair<std::string, std::string>, inf_group>;

inf_groups infs_before(const places &p, const drive &before)
{
    inf_groups groups;
    for (const auto &[path, n] : before) {
        if (!p.movable(path, n))
            continue;
        inf_group &g = groups[{name_of(path), n.bytes}];
        g.attrs.insert(n.attr);
        g.kept = g.kept || !p.deleted_by_run(path);
    }
    for (auto &[key, g] : groups)
        for (const auto &[other, h] : groups)
            if (other.first == key.first && other.second.size() > key.second.size() &&
                other.second.compare(0, key.second.size(), key.second) == 0)
                g.kept = false;
    return groups;
}

// A file that had none may have gained the archive bit from COPY.
bool attributes_fit(const std::set<int> &had, int attr)
{
    return had.count(attr) || (had.count(0) && attr == 0x20);
}

std::string size_text(const std::string &bytes)
{
    return " (" + std::to_string(bytes.size()) + " bytes)";
}

}  // namespace

void check_files(const places &p, const run_outcome &o, std::vector<std::string> &broken)
{
    for (const auto &[path, n] : o.before) {
        if (p.owned(path, n))
            continue;
        auto now = o.after.find(path);
        if (now == o.after.end())
            broken.push_back("gone, though the run does not own it: " + path);
        else if (!(now->second == n))
            broken.push_back("changed, though the run does not own it: " + path);
        else if (now->second.unreadable && !n.unreadable)
            broken.push_back("its clusters freed, for the next file to take, though the run does not own it: " + path);
    }
    for (const auto &[path, n] : o.after)
        if (!o.before.count(path) && !p.owned(path, n))
            broken.push_back("new entry outside the run's files: " + path);

    const inf_groups groups = infs_before(p, o.before);
    std::set<std::pair<std::string, std::string>> found;
    // Where each file stands after, with what attributes: a delete that
    // failed leaves a second copy, and one of them must carry the file's own.
    std::map<std::pair<std::string, std::string>, std::vector<std::pair<std::string, int>>> seen;
    std::set<std::pair<std::string, std::string>> kept_by_survivor;
    for (const auto &[path, n] : o.after) {
        if (!p.movable(path, n))
            continue;
        auto group = groups.find({name_of(path), n.bytes});
        // An old copy of ours, or 9vantorp.inf, that survived its delete: it
        // may carry its file's attributes, but need not.
        auto old = o.before.find(path);
        if (p.deleted_by_run(path) && old != o.before.end() && old->second.bytes == n.bytes) {
            if (group != groups.end()) {
                found.insert(group->first);
                if (attributes_fit(group->second.attrs, n.attr))
                    kept_by_survivor.insert(group->first);
            }
            continue;
        }
        if (group != groups.end()) {
            found.insert(group->first);
            seen[group->first].push_back({path, n.attr});
            continue;
        }
        auto ours = o.before.find(p.netinf);
        bool fresh = path == p.inf + "\\QUILMARK.INF" && ours != o.before.end() && ours->second.bytes == n.bytes;
        if (!fresh && !p.damaged_name(path))
            broken.push_back("INF file with bytes it never had: " + path + size_text(n.bytes));
    }
    for (const auto &[key, copies] : seen) {
        const std::set<int> &had = groups.at(key).attrs;
        bool restored = kept_by_survivor.count(key) > 0;
        for (const auto &[path, attr] : copies)
            restored = restored || attributes_fit(had, attr);
        if (!restored)
            broken.push_back("attributes not restored: " + copies.front().first + " has " +
                             std::to_string(copies.front().second) + ", had " + std::to_string(*had.begin()));
    }
    for (const auto &[key, group] : groups)
        if (group.kept && !found.count(key))
            broken.push_back("INF file lost: " + key.first + size_text(key.second));
}
