// One whole run on the simulated DOS made from arbitrary bytes, and the
// properties every run must keep; shared by the property test and the fuzz target.
#ifndef TESTS_PROPERTY_RUN_CASE_H
#define TESTS_PROPERTY_RUN_CASE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct case_entry {
    std::string path;           // "C:\WINDOWS\INF\A.INF"; a directory ends in "\"
    std::string bytes;
    unsigned attr;
    // What a power cut or another system left: the entry over free clusters,
    // which the allocations after passed_by clusters take; a directory over
    // other bytes, its slots junk; a file whose chain ends a cluster early;
    // one over the chain of the entry other, from its from_cluster-th on; a
    // file over a freed cluster that the directory other's chain then took;
    // a directory ("C:\" the root) whose own chain loops; a file whose own
    // clusters for its bytes run on into other's chain at its
    // from_cluster-th; or such a chain that no slot names (the path is
    // where its slot would have been), a lost one. Where an earlier run
    // moved other, its nearest directory still there stands in.
    enum damage_t {
        sound, on_free_clusters, over_other_bytes, short_chain, cross_linked, in_a_directory_chain, looping_chain,
        joining_chain, lost_chain
    } damage = sound;
    int passed_by = 0;
    std::vector<std::string> junk = {};
    std::string other = {};
    int from_cluster = 0;
};

struct case_fault {
    // A Ctrl-C pressed inside the command of the line; a read of the program's
    // that fails at the byte offset, in whichever file it reads.
    enum kind_t { failing_command, full_disk, failing_service, pressed_key, ctrl_c_in_command, failing_read } kind;
    std::string text;           // the failing command line, the service's path, or the command Ctrl-C cuts
    std::string service;        // "get_attr" or "set_attr"
    long number;                // free bytes, the key code, what the cut command writes, or the offset
};

struct run_case {
    std::string windir;         // the winbootdir= value
    std::string home;           // the directory W names, canonical, "" when W names none
    std::string cwd;
    std::vector<case_entry> entries;  // in slot order
    std::vector<case_fault> faults;   // at most two
    bool asks_overwrite = false;      // MS-DOS 6.2's COPY
    bool copy_takes_hidden = false;   // FreeCOM's COPY, which takes a hidden or system source by name
    // The drive's past: new, used (files deleted between the case's, leaving
    // free clusters below files and deleted slots), or after one run of the
    // program over the case's sound entries, before its damage.
    enum used_t { fresh, with_holes, after_a_run } used = fresh;
    // The drive's kind, FAT32's with its next-free hint kept or unknown, and
    // where its allocations start looking (0: from the lowest free cluster).
    enum drive_t { fat16, fat12, fat32_hint_kept, fat32_hint_unknown } drive = fat16;
    unsigned long allocate_after = 0;
    long cluster_bytes = 0;           // the drive's space in clusters of this size; 0 counts it in bytes
};

// Whether the TYPE line of a file's move, under the W the program is given, fits DOS's command tail.
bool type_line_fits(const std::string &windir, const std::string &name);

// The case these bytes choose; any bytes make a case, missing ones read as 0.
run_case case_from_bytes(const uint8_t *data, size_t size);

// A case that a run with no fault completes: W is C:\WINDOWS, our INF file
// is in the driver folder, and the INF directory has no leftovers.
run_case sound_case_from_bytes(const uint8_t *data, size_t size);

// A sound case with one hidden or system INF file whose move meets what
// its first byte chooses (its value mod 5): its plain text on a disk too
// full for its copy, a Ctrl-C inside its TYPE, a read fault while its copy
// is compared; or bytes TYPE can not carry, a byte 1Ah; or the longest W,
// where its name makes its TYPE line too long or it holds a byte 1Ah. The
// last two make a read-only file of it now and then. Any bytes make one.
run_case faulted_case_from_bytes(const uint8_t *data, size_t size);

// Puts the case on a fresh simulated machine, with the key it presses.
void stage_case(const run_case &c);

// Readable form, for a failure message.
std::string describe(const run_case &c);

// Puts the case on a fresh simulated machine, runs the program and returns
// every property broken, empty when the run kept them all.
std::vector<std::string> run_and_check(const run_case &c);

// Every line the program handed to the command runner since the last clear,
// whether the runner took it or not.
std::vector<std::string> &command_log();

#endif
