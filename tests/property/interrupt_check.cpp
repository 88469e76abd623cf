// Power losses and Ctrl-C during runs of a sound case: the run that follows
// finishes the job, and no INF file loses a byte, nor an attribute but those
// of a hidden or system file that TYPE can not carry (it holds a byte 1Ah,
// or W and its name make its TYPE line too long), on a DOS whose COPY does
// not take it by name, whose move the power loss cut after its bits were
// cleared for COPY.
#include "tests/property/interrupt_check.h"

#include <set>

#include "tests/sim/sim_dos.h"
#include "platform/backend.h"
#include "platform/start.h"
#include "reorder/reorder.h"
#include "tests/property/checks.h"
#include "tests/support/machine.h"

namespace {

std::string inf_of(const run_case &c)
{
    return c.home + "\\INF";
}

// The same DOS starts again: a reboot forgets its COPY's ways, and the
// power loss set for it, which is set again after it.
int start_again(const run_case &c, const interrupt *cut = nullptr)
{
    sim_reboot();
    fresh_program();
    if (cut)
        sim_power_loss_at(cut->call, cut->copy_bytes, cut->in_del);
    if (c.asks_overwrite)
        sim_follow(sim_copy_asks_overwrite);
    if (c.copy_takes_hidden)
        sim_follow(sim_copy_takes_hidden_source);
    sim_push_key('y');
    return com_main();
}

// A run that stops at a prompt no one answers is broken however it stood.
const char prompt_met[] = "the run met a prompt that waits: ";

// The file whose attributes the run had cleared last for a COPY of it (its
// last step before was a COPY of it) when it stopped, and not given to its
// copy since. A clearing for its DEL comes once its copy has its bits.
std::string in_flight(const std::vector<std::string> &transcript)
{
    std::string cleared;
    std::set<std::string> copy_sent;
    for (const std::string &line : transcript) {
        if (line.rfind("run ", 0) == 0) {
            const size_t from = line.find(' ', 4) + 1, to = line.find(' ', from);
            const std::string name = name_of(line.substr(from, to - from));
            if (line.compare(4, 5, "copy ") == 0)
                copy_sent.insert(name);
            else
                copy_sent.erase(name);
        }
        if (line.rfind("set_attr ", 0) != 0 || line.find(" -> ") != std::string::npos)
            continue;
        size_t value = line.rfind(' ');
        const std::string path = line.substr(9, value - 9), name = name_of(path);
        if (line.compare(value + 1, std::string::npos, "0x00") == 0 && copy_sent.count(name))
            cleared = name;
        else if (name == cleared)
            cleared.clear();
        copy_sent.erase(name);
    }
    return cleared;
}

// Where the README lets a cut take a file's bits: a hidden or system file
// that TYPE can not carry, whose move MS-DOS's COPY sees only once it is
// cleared.
bool may_come_back_plain(const run_case &c, const std::string &name, const node &n)
{
    const bool hidden = n.attr & (dos_attr_hidden | dos_attr_system);
    const bool not_for_type = n.bytes.find('\x1a') != std::string::npos || !type_line_fits(c.windir, name);
    return hidden && not_for_type && !c.copy_takes_hidden;
}

bool deleted_by_run(const std::string &inf, const std::string &path)
{
    for (const char *name : {"QUILMARK.INF", "9VANTORP.INF", "DRVIDX.BIN", "DRVDATA.BIN"})
        if (path == inf + "\\" + name)
            return true;
    return path == "C:\\DRIVER\\ENVTEMP.TXT";
}

bool attr_kept(const std::string &path, int had, int has, const std::set<std::string> &may_lose)
{
    if (has == had || !inf_named(path))
        return has == had;
    return (had == 0 && has == 0x20) || (may_lose.count(name_of(path)) && (has == 0 || has == 0x20));
}

std::string attr_text(int attr)
{
    return std::to_string(attr);
}

// Every entry as it was but what the run deletes, attributes as above, and
// ours, whole, the first INF entry. A Ctrl-C that ends the interpreter of
// the last rd, or of the capture file's del, leaves what they would remove.
const std::set<std::string> no_leftovers;

std::set<std::string> ctrl_c_leftovers(const std::string &inf)
{
    return {inf + "\\TEMP", "C:\\DRIVER\\ENVTEMP.TXT"};
}

void check_finished(const std::string &inf, const drive &before, const std::set<std::string> &may_lose,
                    const std::set<std::string> &may_stay, std::vector<std::string> &broken)
{
    const drive after = snapshot();
    for (const auto &[path, n] : before) {
        if (deleted_by_run(inf, path))
            continue;
        auto now = after.find(path);
        if (now == after.end())
            broken.push_back("gone: " + path);
        else if (now->second.dir != n.dir || now->second.bytes != n.bytes)
            broken.push_back("bytes changed: " + path);
        else if (!attr_kept(path, n.attr, now->second.attr, may_lose))
            broken.push_back("attributes changed: " + path + " has " + attr_text(now->second.attr) + ", had " +
                             attr_text(n.attr));
    }
    for (const auto &[path, n] : after)
        if (!before.count(path) && path != inf + "\\QUILMARK.INF" && !may_stay.count(path))
            broken.push_back("new entry: " + path);
    std::string first;
    for (const std::string &name : sim_list(inf))
        if (first.empty() && inf_named(name) && !sim_is_dir(inf + "\\" + name))
            first = name;
    auto ours = before.find("C:\\DRIVER\\NETINF.INF");
    if (first != "QUILMARK.INF" || ours == before.end() || sim_bytes(inf + "\\QUILMARK.INF") != ours->second.bytes)
        broken.push_back("our INF file is not the first whole INF entry (first: " + first + ")");
}

// After a run that a Ctrl-C or a fault stopped: every INF file whole with
// its attributes in W\INF, or in TEMP where a cut command left it, and TEMP
// holding nothing else but, after a power loss, the cut-off copies that a
// run stopped before it reached them leaves.
void check_kept(const std::string &inf, const drive &before, const std::set<std::string> &may_lose, bool cut_before,
                std::vector<std::string> &broken)
{
    const drive after = snapshot();
    for (const auto &[path, n] : before) {
        if (deleted_by_run(inf, path) || !inf_named(path) || n.dir)
            continue;
        auto here = after.find(path), held = after.find(inf + "\\TEMP\\" + name_of(path));
        bool kept = false;
        for (auto at : {here, held})
            kept = kept || (at != after.end() && at->second.bytes == n.bytes &&
                            attr_kept(path, n.attr, at->second.attr, may_lose));
        if (!kept)
            broken.push_back("not kept whole with its attributes: " + path);
    }
    for (const auto &[path, n] : after) {
        if (parent_of(path) != inf + "\\TEMP")
            continue;
        auto own = before.find(inf + "\\" + name_of(path));
        const bool whole = own != before.end() && own->second.bytes == n.bytes,
                   cut_off = own != before.end() && own->second.bytes.compare(0, n.bytes.size(), n.bytes) == 0;
        if (!whole && !(cut_before && cut_off))
            broken.push_back("in TEMP, and not a copy of an INF file: " + path);
    }
}

std::string outcome(const std::vector<std::string> &broken, const std::string &what)
{
    if (broken.empty())
        return "";
    std::string text = what;
    for (const std::string &line : broken)
        text += line + "\n";
    return text + "last transcript:\n" + sim_transcript_text();
}

}  // namespace

namespace {

// The case's run with its faults: its exit status, -1 when it waits at a prompt.
int run_alone(const run_case &c)
{
    stage_case(c);
    try {
        return com_main();
    } catch (const sim_prompt_waits &) {
        return -1;
    }
}

}  // namespace

int calls_of_a_whole_run(const run_case &c)
{
    return run_alone(c) == exit_completed ? sim_calls() : -1;
}

int calls_of_its_run(const run_case &c)
{
    return run_alone(c) < 0 ? -1 : sim_calls();
}

namespace {

// The run that met a damaged entry: it ran only the discovery's commands
// and changed no attribute, and every INF file's bytes are still there, in
// W\INF or TEMP under its name, for the disk's check to keep.
void check_refused(const std::string &inf, const drive &before, int status, const std::string &bad,
                   std::vector<std::string> &broken)
{
    if (status != exit_check_disk)
        broken.push_back("went on over an entry the check finds damaged (" + bad + "): status " +
                         std::to_string(status));
    for (const std::string &line : sim_commands())
        if (line != "set > c:envtemp.txt" && line != "del c:envtemp.txt")
            broken.push_back("command run over a damaged entry: " + line);
    for (const std::string &line : sim_transcript())
        if (line.rfind("set_attr ", 0) == 0)
            broken.push_back("attributes changed over a damaged entry: " + line);
    const drive after = snapshot();
    for (const auto &[path, n] : before) {
        if (deleted_by_run(inf, path) || !inf_named(path) || n.dir)
            continue;
        const bool moved = parent_of(path) == inf || parent_of(path) == inf + "\\TEMP";
        bool kept = false;
        for (const std::string &at_path : {moved ? inf + "\\" + name_of(path) : path, inf + "\\TEMP\\" + name_of(path)}) {
            auto at = after.find(at_path);
            kept = kept || (at != after.end() && at->second.bytes == n.bytes && (moved || at_path == path));
        }
        if (!kept)
            broken.push_back("bytes lost: " + path);
    }
}

std::string cut_text(const interrupt &cut)
{
    return " call " + std::to_string(cut.call) + " (" + std::to_string(cut.copy_bytes) +
           (cut.in_del == sim_del_cut_after_fat ? ", a del's chain freed" : "") +
           (cut.then_a_file_written ? ", then a file written" : "") + ")";
}

const std::string written_after_cut = "C:\\NEW.TXT";

// What the run's checks find before its first change: first the listing
// left from before, which the discovery would delete, then W\INF and TEMP.
std::string damage_found(const run_case &c)
{
    std::string bad;
    const std::string listing = c.cwd + (c.cwd.back() == '\\' ? "" : "\\") + "ENVTEMP.TXT";
    if (sim_exists(listing) && !sim_is_dir(listing))
        sim_check_entry(listing, &bad);
    if (bad.empty())
        sim_check_entries({inf_of(c), inf_of(c) + "\\TEMP"}, &bad);
    return bad;
}

// Written by the interpreter, so that DOS gives it the clusters it gives
// out next; returns its bytes.
std::string write_a_file()
{
    sim_reboot();
    const std::string line = "/c copy C:\\DRIVER\\NETINF.INF " + written_after_cut;
    std::vector<unsigned char> tail(1, (unsigned char)line.size());
    tail.insert(tail.end(), line.begin(), line.end());
    tail.push_back('\r');
    backend_exec("C:\\COMMAND.COM", tail.data());
    return sim_bytes(written_after_cut);
}

// A fault that stays after a reboot: a disk too full.
bool fault_stays(const run_case &c)
{
    for (const case_fault &f : c.faults)
        if (f.kind == case_fault::full_disk)
            return true;
    return false;
}

}  // namespace

std::string check_power_losses(const run_case &c, const std::vector<interrupt> &cuts)
{
    stage_case(c);
    const drive before = snapshot();
    const std::string inf = inf_of(c);
    std::set<std::string> may_lose;
    std::string what = "power lost at", bad, written;
    std::vector<std::string> broken;
    int status = -1;
    bool room_made = false;
    for (size_t run = 0;; run++) {
        const interrupt *cut = run < cuts.size() ? &cuts[run] : nullptr;
        if (cut)
            what += cut_text(*cut);
        if (cut && run == 0)
            sim_power_loss_at(cut->call, cut->copy_bytes, cut->in_del);
        if (run > 0)
            bad = damage_found(c);
        try {
            status = run == 0 ? com_main() : start_again(c, cut);
        } catch (const sim_power_lost &) {
            const std::string name = in_flight(sim_transcript());
            for (const auto &[path, n] : before)
                if (name_of(path) == name && (parent_of(path) == inf || parent_of(path) == inf + "\\TEMP") &&
                    may_come_back_plain(c, name, n))
                    may_lose.insert(name);
            if (cut->then_a_file_written)
                written = write_a_file();
            continue;
        } catch (const sim_prompt_waits &) {
            return outcome({prompt_met + sim_transcript().back()}, what + "\n" + describe(c));
        }
        // A run that the case's fault stopped, or a disk still too full after
        // a cut, keeps every file; once room is made, the next completes.
        if (room_made || c.faults.empty() || status == exit_completed || status == exit_check_disk ||
            (run > 0 && !fault_stays(c)))
            break;
        check_kept(inf, before, may_lose, run > 0, broken);
        what += ", the run stopping with status " + std::to_string(status) + ", then room made,";
        sim_set_free_bytes(-1);
        room_made = true;
    }
    if (!written.empty() && (sim_bytes(written_after_cut) != written || sim_on_free_clusters(written_after_cut)))
        broken.push_back("the file written after the cut lost its bytes or its clusters: " + written_after_cut);
    if (!bad.empty()) {
        check_refused(inf, before, status, bad, broken);
        return outcome(broken, what + "\n" + describe(c));
    }
    if (status != exit_completed || sim_console().find("Completed successfully!") == std::string::npos)
        broken.push_back("the run after the last cut ended with status " + std::to_string(status));
    check_finished(inf, before, may_lose, written.empty() ? no_leftovers : std::set<std::string>{written_after_cut},
                   broken);
    return outcome(broken, what + "\n" + describe(c));
}

std::string check_ctrl_c(const run_case &c, const interrupt &at)
{
    stage_case(c);
    const drive before = snapshot();
    sim_ctrl_c_at(at.call, at.copy_bytes);
    std::vector<std::string> broken;
    int status = -1;
    try {
        status = com_main();
    } catch (const sim_program_ended &) {
        // Before the run changes anything, Ctrl-C ends the program as usual.
        for (const std::string &line : sim_commands())
            if (line != "set > c:envtemp.txt" && line != "del c:envtemp.txt")
                broken.push_back("ended by Ctrl-C after it ran: " + line);
    } catch (const sim_prompt_waits &) {
        broken.push_back(prompt_met + sim_transcript().back());
    }
    check_kept(inf_of(c), before, {}, false, broken);
    bool said = sim_console().find("The process was stopped by Ctrl-C.") != std::string::npos;
    if (said != (status == exit_stopped))
        broken.push_back("exit status " + std::to_string(status) + " and the stop message disagree");
    if (status == exit_completed)
        check_finished(inf_of(c), before, {}, ctrl_c_leftovers(inf_of(c)), broken);
    if (broken.empty()) {
        try {
            status = start_again(c);
        } catch (const sim_prompt_waits &) {
            broken.push_back(prompt_met + sim_transcript().back());
        }
        if (status != exit_completed)
            broken.push_back("the run after the Ctrl-C ended with status " + std::to_string(status));
        check_finished(inf_of(c), before, {}, no_leftovers, broken);
    }
    return outcome(broken, "Ctrl-C at call " + std::to_string(at.call) + " (" + std::to_string(at.copy_bytes) +
                               ")\n" + describe(c));
}
