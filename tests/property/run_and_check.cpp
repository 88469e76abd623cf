// Puts a case on a fresh simulated machine, runs the program from its entry,
// and hands the drive before and after to the checks.
#include "run_case.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "tests/sim/sim_dos.h"
#include "platform/start.h"
#include "reorder/reorder.h"
#include "tests/property/checks.h"
#include "tests/support/machine.h"

namespace {

// Depth first, with each path as the key. The root comes in as "C:", so that joining gives
// "C:\WINDOWS" and not "C:\\WINDOWS"; the listing and junk calls get "C:\" in its place. The root
// itself gets no entry.
void walk(const std::string &dir, drive &d)
{
    for (const std::string &name : sim_list(dir == "C:" ? "C:\\" : dir)) {
        std::string path = dir + "\\" + name;
        bool is_dir = sim_is_dir(path);
        d[path] = {is_dir, sim_bytes(path), sim_attr(path), sim_is_junk(dir == "C:" ? "C:\\" : dir, name),
                   sim_on_free_clusters(path)};
        if (is_dir)
            walk(path, d);
    }
}

}  // namespace

drive snapshot()
{
    drive d;
    walk("C:", d);
    return d;
}

namespace {

void apply_fault(const case_fault &f)
{
    switch (f.kind) {
    case case_fault::failing_command: sim_fail_command(f.text); break;
    case case_fault::full_disk: sim_set_free_bytes(f.number); break;
    case case_fault::failing_service: sim_fail_service(f.service, f.text); break;
    case case_fault::pressed_key: sim_push_key(int(f.number)); break;
    case case_fault::ctrl_c_in_command: sim_ctrl_c_during(f.text, f.number); break;
    case case_fault::failing_read: sim_fail_read_at(f.number); break;
    }
}

// The entry whose chain a damaged one is over or runs into, which an
// earlier run may have moved (TEMP with it): then its nearest directory
// still there. WIN.INI, which is always there, stands in for one of no chain.
std::pair<std::string, int> chain_still_there(std::string other, int from_cluster)
{
    if (other.empty())
        return {other, from_cluster};
    for (size_t at = other.rfind('\\'); !sim_exists(other) && at != std::string::npos && at > 2;
         at = other.rfind('\\'))
        other = parent_of(other);
    if (!sim_exists(other))
        other = "C:\\";
    size_t clusters = sim_chain(other).size();
    if (clusters == 0)
        return {"C:\\WINDOWS\\WIN.INI", 0};
    return {other, std::min(from_cluster, int(clusters) - 1)};
}

// A directory that grows may be gone after an earlier run, and is made again.
void stage_entry(const case_entry &e)
{
    std::string dir = e.path == "C:\\" ? e.path : e.path.substr(0, e.path.size() - 1);
    bool file = e.path.back() != '\\';
    const auto [other, from_cluster] = chain_still_there(e.other, e.from_cluster);
    if (file && e.damage == case_entry::in_a_directory_chain) {
        sim_add_file_over_freed_chain(e.path, e.bytes, e.attr);
        sim_add_dir(e.other);
        sim_grow_dir_over_freed_entry(e.other, e.path);
    } else if (file && e.damage == case_entry::on_free_clusters)
        sim_add_file_over_freed_chain(e.path, e.bytes, e.attr, e.passed_by);
    else if (file && e.damage == case_entry::short_chain)
        sim_add_file_with_short_chain(e.path, e.bytes, e.attr);
    else if (file && e.damage == case_entry::cross_linked)
        sim_add_cross_linked_file(e.path, (unsigned long)e.bytes.size(), e.attr, other, from_cluster);
    else if (file && e.damage == case_entry::joining_chain)
        sim_add_file_joining_chain(e.path, e.bytes, e.attr, other, from_cluster);
    else if (file && e.damage == case_entry::lost_chain)
        sim_add_lost_chain(e.bytes, other, from_cluster);
    else if (file)
        sim_add_file(e.path, e.bytes, e.attr);
    else if (e.damage == case_entry::on_free_clusters)
        sim_add_dir_on_free_cluster(dir, e.passed_by);
    else if (e.damage == case_entry::over_other_bytes)
        sim_add_dir_over_other_bytes(dir, e.junk);
    else
        sim_add_dir(dir);
    if (e.damage == case_entry::looping_chain)
        sim_loop_dir_chain(dir);
}

sim_drive_kind kind_of(run_case::drive_t drive)
{
    switch (drive) {
    case run_case::fat12: return sim_fat12;
    case run_case::fat16: return sim_fat16;
    case run_case::fat32_hint_kept:
    case run_case::fat32_hint_unknown: break;
    }
    return sim_fat32;
}

// One run of the program, as a user made before, with nothing in its way.
void earlier_run()
{
    sim_push_key('y');
    try {
        com_main();
    } catch (const sim_prompt_waits &) {
    }
    sim_reboot();
    fresh_program();
}

}  // namespace

// Beside the case's entries, files the run has no business with.
void stage_case(const run_case &c)
{
    comspec_machine({"PATH=C:\\WINDOWS;C:\\WINDOWS\\COMMAND", "winbootdir=" + c.windir, "windir=" + c.windir});
    sim_set_drive_kind(kind_of(c.drive));
    if (c.cluster_bytes)
        sim_set_cluster_bytes(c.cluster_bytes);
    sim_set_free_hint(c.drive == run_case::fat32_hint_unknown ? sim_hint_unknown : sim_hint_kept);
    sim_allocate_after(c.allocate_after);
    sim_add_file("C:\\WINDOWS\\WIN.INI", "[windows]\r\n", 0x20);
    sim_add_file("C:\\DRIVER\\README.TXT", "Our adapter\r\n", 0x20);
    // Files put between the case's own and deleted once all are there.
    std::vector<std::string> fillers;
    for (const case_entry &e : c.entries) {
        if (c.used == run_case::with_holes && e.path.back() != '\\' && e.damage == case_entry::sound) {
            const std::string path = parent_of(e.path) + "\\FILL" + std::to_string(fillers.size()) + ".TMP";
            sim_add_file(path, std::string(1 + fillers.size() * 1500 % 5000, 'f'));
            fillers.push_back(path);
        }
        // Before the earlier run a damaged directory is still sound.
        if (c.used != run_case::after_a_run || e.damage == case_entry::sound)
            stage_entry(e);
        else if (e.path.back() == '\\' && e.path != "C:\\")
            sim_add_dir(e.path.substr(0, e.path.size() - 1));
    }
    for (const std::string &path : fillers)
        sim_delete(path);
    if (!sim_exists("C:\\WINDOWS\\INF\\MACHINE.INF"))
        sim_add_file("C:\\WINDOWS\\INF\\MACHINE.INF", "[Version]\r\n", 0x21);
    sim_set_cwd(c.cwd);
    if (c.used == run_case::after_a_run) {
        earlier_run();
        for (const case_entry &e : c.entries)
            if (e.damage != case_entry::sound)
                stage_entry(e);
    }
    if (c.asks_overwrite)
        sim_follow(sim_copy_asks_overwrite);
    if (c.copy_takes_hidden)
        sim_follow(sim_copy_takes_hidden_source);
    bool key_given = false;
    for (const case_fault &f : c.faults) {
        apply_fault(f);
        key_given = key_given || f.kind == case_fault::pressed_key;
    }
    if (!key_given)
        sim_push_key('y');
    command_log().clear();
}

namespace {

// Counts transcript lines that start with "set_attr "; searching backwards from position 0 matches
// at the start only. Lines holding " -> " count too.
int attr_changes()
{
    int n = 0;
    for (const std::string &line : sim_transcript())
        n += line.rfind("set_attr ", 0) == 0;
    return n;
}

}  // namespace

std::vector<std::string> run_and_check(const run_case &c)
{
    stage_case(c);
    places p;
    if (!c.home.empty()) {
        p.inf = c.home + "\\INF";
        p.temp = p.inf + "\\TEMP";
    }
    p.capture = c.cwd + "\\ENVTEMP.TXT";
    p.netinf = c.cwd + "\\NETINF.INF";
    for (const case_entry &e : c.entries) {
        const std::string dir = parent_of(e.path);
        if (e.damage != case_entry::sound && e.damage != case_entry::over_other_bytes && e.path.back() != '\\' &&
            !p.inf.empty() && (dir == p.inf || dir == p.temp))
            p.damaged_files.push_back(e.path);
        if (e.damage == case_entry::over_other_bytes && e.path == p.temp + "\\")
            p.temp_over_other_bytes = e.junk.size() < 2 || e.junk[0] != "." || e.junk[1] != "..";
    }
    if (!p.inf.empty())
        sim_check_entries({p.inf, p.temp}, &p.damaged_entry);
    run_outcome o;
    o.before = snapshot();
    std::string prompt;
    try {
        o.status = com_main();
    } catch (const sim_prompt_waits &) {
        o.status = -1;
        prompt = sim_transcript().back();
    }
    o.after = snapshot();
    o.console = sim_console();
    o.commands = command_log();
    o.attr_changes = attr_changes();
    for (const std::string &name : p.inf.empty() ? std::vector<std::string>() : sim_list(p.inf))
        if (o.first_inf.empty() && inf_named(name) && !sim_is_dir(p.inf + "\\" + name))
            o.first_inf = name;
    std::vector<std::string> broken;
    if (!prompt.empty())
        broken.push_back("the run met a prompt that waits: " + prompt);
    check_commands(o, broken);
    check_files(p, o, broken);
    check_claims(p, o, broken);
    if (!broken.empty())
        broken.push_back("exit status " + std::to_string(o.status) + "; transcript:\n" + sim_transcript_text());
    return broken;
}

// Bytes outside 0x20 to 0x7e become four characters, so a NUL shows as \x00. A backslash is not
// doubled. The unsigned loop variable keeps 0xA5 from being widened to a negative number and
// printed with extra digits.
static std::string printable(const std::string &s)
{
    std::string out;
    for (unsigned char ch : s) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02x", ch);
        out += ch >= 0x20 && ch < 0x7f ? std::string(1, char(ch)) : std::string(hex);
    }
    return out;
}

std::string describe(const run_case &c)
{
    static const char *const kinds[] = {"command fails", "disk full at", "service fails", "key",
                                        "Ctrl-C inside", "the program's reads fail at byte"};
    static const char *const damages[] = {"", " on free clusters", " over other bytes", " with a short chain",
                                          " over the chain of ", " over a freed cluster that the chain took of ",
                                          ", its own chain looping", " running on into the chain of ",
                                          ", its slot never written, a lost chain running into the chain of "};
    static const char *const pasts[] = {"", ", the drive used", ", after an earlier run"};
    static const char *const drives[] = {"FAT16", "FAT12", "FAT32, its next-free hint kept",
                                         "FAT32, its next-free hint unknown"};
    std::string out = std::string(drives[c.drive]) +
                      (c.allocate_after ? ", allocating after cluster " + std::to_string(c.allocate_after) : "") +
                      ": W \"" + printable(c.windir) + "\" naming \"" + printable(c.home) + "\", cwd " + c.cwd +
                      (c.cluster_bytes ? ", clusters of " + std::to_string(c.cluster_bytes) + " bytes" : "") +
                      (c.asks_overwrite ? ", COPY asks before it overwrites" : "") +
                      (c.copy_takes_hidden ? ", COPY takes a hidden source by name" : "") + pasts[c.used] + "\n";
    for (const case_entry &e : c.entries) {
        out += "  " + printable(e.path) + " size " + std::to_string(e.bytes.size()) + " '" +
               printable(e.bytes.substr(0, 1)) + "' attr " + std::to_string(e.attr) + damages[e.damage];
        if (e.damage == case_entry::cross_linked || e.damage == case_entry::joining_chain ||
            e.damage == case_entry::lost_chain)
            out += printable(e.other) + " from its cluster " + std::to_string(e.from_cluster);
        if (e.damage == case_entry::in_a_directory_chain)
            out += printable(e.other);
        if (e.damage == case_entry::on_free_clusters)
            out += ", taken after " + std::to_string(e.passed_by) + " clusters given out";
        for (const std::string &name : e.junk)
            out += " '" + printable(name) + "'";
        out += "\n";
    }
    for (const case_fault &f : c.faults)
        out += std::string("  fault: ") + kinds[f.kind] + " " + f.service + " " + printable(f.text) + " " +
               std::to_string(f.number) + "\n";
    return out;
}
