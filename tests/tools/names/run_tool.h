// Runs the name tool as a vendor would, in a scratch directory of its own.
#ifndef TESTS_TOOLS_RUN_TOOL_H
#define TESTS_TOOLS_RUN_TOOL_H

#include <string>
#include <vector>

struct tool_run {
    int status;  // the exit status, or -1 when the tool did not exit
    std::string out, err;
};

// Runs NAMES_TOOL with the arguments, no shell between, in dir.
tool_run run_names_tool(const std::string &dir, const std::vector<std::string> &args);

std::string read_bytes(const std::string &path);
void write_bytes(const std::string &path, const std::string &bytes);

// A fresh empty directory, and the names in a directory, sorted.
std::string make_scratch_dir();
std::vector<std::string> list_dir(const std::string &dir);

#endif
