// What the run says: success exactly for the end state it is for, and
// nothing done before consent or after a refusal.
#include "tests/property/checks.h"

#include "reorder/reorder.h"

namespace {

// Every INF file of W\INF has attributes it had before, in W\INF or TEMP
// (a file that had none may have gained the archive bit).
bool attributes_kept(const places &p, const run_outcome &o)
{
    for (const auto &[path, n] : o.after) {
        if (!p.movable(path, n) || parent_of(path) != p.inf || name_of(path) == "QUILMARK.INF")
            continue;
        bool had = false;
        for (const char *dir : {"", "\\TEMP"}) {
            auto old = o.before.find(p.inf + dir + "\\" + name_of(path));
            had = had || (old != o.before.end() && old->second.bytes == n.bytes &&
                          (old->second.attr == n.attr || (old->second.attr == 0 && n.attr == 0x20)));
        }
        if (!had)
            return false;
    }
    return true;
}

bool reordered(const places &p, const run_outcome &o)
{
    auto ours = o.before.find(p.netinf);
    auto first = o.after.find(p.inf + "\\QUILMARK.INF");
    if (p.inf.empty() || o.first_inf != "QUILMARK.INF" || ours == o.before.end() || first == o.after.end() ||
        first->second.bytes != ours->second.bytes)
        return false;
    for (const auto &[path, n] : o.after)
        if (p.movable(path, n) && parent_of(path) == p.temp)
            return false;
    return true;
}

}  // namespace

void check_claims(const places &p, const run_outcome &o, std::vector<std::string> &broken)
{
    bool claimed = o.console.find("Completed successfully!") != std::string::npos;
    if (claimed != (o.status == exit_completed))
        broken.push_back("exit status and the success message disagree");
    if (o.status < 0)
        return;     // the run never ended
    // A TEMP without "." and ".." ends the run before any change; a critical
    // error met part-way ends it with what is out brought back.
    bool went_on = o.status == exit_completed || o.status == exit_incomplete || o.status == exit_stopped ||
                   o.status == exit_no_holding_dir || o.status == exit_old_copy_left;
    if (p.temp_over_other_bytes && went_on)
        broken.push_back("went on over a TEMP that does not start with . and ..");
    // A damaged entry in W\INF or TEMP that the entry check names ends the
    // run before any change, as the earlier ends do.
    if (!p.damaged_entry.empty() && (went_on || o.status == exit_check_disk)) {
        if (o.status != exit_check_disk)
            broken.push_back("went on over an entry the check finds damaged: " + p.damaged_entry);
        for (const std::string &line : o.commands)
            if (line != "set > c:envtemp.txt" && line != "del c:envtemp.txt")
                broken.push_back("command run over a damaged entry: " + line);
        if (o.attr_changes != 0)
            broken.push_back("attributes changed over a damaged entry");
        return;
    }
    if (o.status == exit_check_disk && !p.temp_over_other_bytes)
        return;
    if (o.status == exit_completed || o.status == exit_incomplete || o.status == exit_stopped) {
        bool done = reordered(p, o);
        if (claimed && !done)
            broken.push_back("success claimed, but QUILMARK.INF with our bytes is not the first INF file of " +
                             p.inf + " with TEMP empty of INF files (first: " + o.first_inf + ")");
        if (!claimed && done && attributes_kept(p, o))
            broken.push_back("the end state was reached, but the run reported it incomplete");
        return;
    }
    if (o.status == exit_no_holding_dir || o.status == exit_old_copy_left) {
        for (const std::string &line : o.commands)
            if (line.rfind("copy ", 0) == 0)
                broken.push_back("copied without a holding directory: " + line);
        return;
    }
    if ((o.status < exit_no_windows_dir || o.status > exit_no_source_inf) && o.status != exit_source_moved &&
        o.status != exit_check_disk && o.status != exit_no_listing) {
        broken.push_back("unknown exit status");
        return;
    }
    for (const std::string &line : o.commands)
        if (line != "set > c:envtemp.txt" && line != "del c:envtemp.txt")
            broken.push_back("command run though the run ended early: " + line);
    if (o.attr_changes != 0)
        broken.push_back("attributes changed though the run ended early");
}
