// Runs of a sound case cut by power losses or reached by a Ctrl-C, and what
// must hold after them; shared by the property test and its fuzz target.
#ifndef TESTS_PROPERTY_INTERRUPT_CHECK_H
#define TESTS_PROPERTY_INTERRUPT_CHECK_H

#include <string>
#include <vector>

#include "tests/property/run_case.h"
#include "tests/sim/sim_dos.h"

struct interrupt {
    int call;           // the service call it comes at, counted from 1 in its run
    long copy_bytes;    // what a copy it cuts short leaves
    sim_del_cut in_del = sim_del_cut_before;   // where it falls in a del it cuts short
    // A file written to C:\ after it, before the next run, as a Windows that
    // boots after a cut writes one: given the clusters DOS gives out next,
    // among them freed ones that an entry may still name.
    bool then_a_file_written = false;
};

// The service calls of the case's run with nothing in its way, -1 when that
// run does not complete.
int calls_of_a_whole_run(const run_case &c);

// The service calls of the case's run with its faults however it ends, -1
// when it waits at a prompt.
int calls_of_its_run(const run_case &c);

// Each cut stops its run (the first, then the runs after it); the next run
// must complete, with every file kept, or, where a cut left an entry the
// entry check finds damaged, end with status 13 before any change, every
// INF file's bytes still there; a file written after a cut keeps its bytes
// and its clusters. A run that the case's fault stopped, or a disk still
// too full after a cut, must keep every file whole with its attributes,
// and once room is made the run after it must complete. Empty when all
// held, else the story.
std::string check_power_losses(const run_case &c, const std::vector<interrupt> &cuts);

// A Ctrl-C in the run: no INF file lost or changed, and the run after it
// completes. Empty when all held, else the story.
std::string check_ctrl_c(const run_case &c, const interrupt &at);

#endif
