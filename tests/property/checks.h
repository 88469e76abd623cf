// The property checks of one finished run, over the drive before and after it.
#ifndef TESTS_PROPERTY_CHECKS_H
#define TESTS_PROPERTY_CHECKS_H

#include <map>
#include <string>
#include <vector>

struct node {
    bool dir;
    std::string bytes;
    int attr;
    bool junk = false;          // a slot of damaged bytes, no file of anyone's
    bool unreadable = false;    // a file whose chain is still free
    bool operator==(const node &o) const { return dir == o.dir && bytes == o.bytes && attr == o.attr; }
};
using drive = std::map<std::string, node>;   // every entry of C:, by canonical path

// Where the run works; inf and temp are empty when W names no directory.
struct places {
    std::string inf, temp, capture, netinf;
    std::vector<std::string> damaged_files;     // damaged in their chains when the run began
    std::string damaged_entry;                  // what the entry check named then, "" when none
    bool temp_over_other_bytes = false;         // TEMP began without "." and ".."
    bool damaged_name(const std::string &path) const;
    bool movable(const std::string &path, const node &n) const;
    bool deleted_by_run(const std::string &path) const;
    bool owned(const std::string &path, const node &n) const;
};

struct run_outcome {
    int status;
    std::string console;
    drive before, after;
    std::vector<std::string> commands;   // every line handed to the runner
    int attr_changes;                    // set_attr calls
    std::string first_inf;               // the first INF file of W\INF in slot order, after
};

// Every entry of C: as it stands.
drive snapshot();

bool inf_named(const std::string &path);
std::string parent_of(const std::string &path);
std::string name_of(const std::string &path);

// Each appends a line per broken property.
void check_files(const places &p, const run_outcome &o, std::vector<std::string> &broken);
void check_commands(const run_outcome &o, std::vector<std::string> &broken);
void check_claims(const places &p, const run_outcome &o, std::vector<std::string> &broken);

#endif
