// An INF directory for the reordering tests: files put in slot order, and checks of the end state.
#ifndef TESTS_REORDER_INF_DIR_H
#define TESTS_REORDER_INF_DIR_H

#include <string>
#include <vector>

struct inf_file {
    std::string name;
    std::string bytes;
    unsigned attr;
};

extern const std::string netinf_bytes;

// The Windows 95 machine of the tests with these entries in C:\WINDOWS\INF,
// in this slot order; names ending in "\" become directories.
void machine_with_inf_dir(const std::vector<inf_file> &files);

// Runs the program with a key pressed; returns its exit status.
int run_program();

// Names of the INF files (not directories) of the directory, in slot order.
std::vector<std::string> inf_entries(const std::string &dir);

// QUILMARK.INF, a copy of NETINF.INF, is the first INF entry, every other
// given INF file is back with its bytes and attributes (the archive bit for
// one that had none), and TEMP is gone.
void expect_reordered(const std::vector<inf_file> &files);

// Each given file is somewhere, in INF or in TEMP, with its bytes.
void expect_none_lost(const std::vector<inf_file> &files);

// The commands and attribute calls of the last run whose lines name the
// file, in order.
std::vector<std::string> calls_naming(const std::string &name);

#endif
