// The simulated DOS's own layers, indexed by file: names, drive and paths
// (drive/), machine state and faults (services/), the interpreter (interpreter/).
#ifndef TESTS_SIM_SIM_INTERNAL_H
#define TESTS_SIM_SIM_INTERNAL_H

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/dos.h"
#include "tests/sim/sim_dos.h"

// DOS error numbers, the ones this DOS gives.
enum {
    sim_err_none = 0,
    sim_err_file_not_found = 2,
    sim_err_path_not_found = 3,
    sim_err_too_many_open = 4,
    sim_err_access_denied = 5,
    sim_err_invalid_handle = 6,
    sim_err_bad_format = 11,
    sim_err_invalid_drive = 15,
    sim_err_no_more_files = 18,
    sim_err_disk_full = 39,
};

// The entries that are no file to open, delete or run: directories and the volume label.
enum { sim_attr_not_file = dos_attr_directory | dos_attr_volume };

// One directory slot's entry; a directory's slots are in FAT order and a
// null slot is a deleted entry, free for the next new one.
struct sim_entry {
    std::string name;           // "NAME.EXT", "NAME", or "." / ".."
    unsigned char attr = 0;
    std::string bytes;          // file contents
    unsigned short id = 0;      // directories: what a search record keeps, like a start cluster
    std::vector<std::unique_ptr<sim_entry>> slots;
    // Damage: -1 while the entry's clusters are its own; else they are free
    // in the FAT, and this many allocations pass them by before one takes them.
    int free_passes = -1;
    bool junk = false;          // a slot read from bytes that were never a directory
};

// sim_names.cpp
bool sim_parse_name(const std::string &text, bool pattern, char fcb[11]);
void sim_fcb_of(const sim_entry &e, char fcb[11]);
bool sim_fcb_match(const char tmpl[11], const char fcb[11]);
std::string sim_name_of_fcb(const char fcb[11]);
std::string sim_upper(const std::string &s);

// sim_path.cpp: where a path leads. A named final component gives the
// directory to look in and the name; ".", ".." or nothing at the end give
// the directory itself as the entry.
struct sim_where {
    sim_entry *dir = nullptr;   // holds the entry; null when the entry is the root
    bool named = false;         // the path ended in a name (not ".", "..", "\")
    char fcb[11] = {};          // that name as an 11-character field, '?' in patterns
    std::string name;           // and as "NAME.EXT"
    sim_entry *entry = nullptr; // the entry, null when absent (or for patterns)
    int slot = -1;              // its slot in dir
};
int sim_resolve(const std::string &path, sim_where &w, bool pattern = false);
sim_entry *sim_cwd_dir();
bool sim_path_names(const sim_entry *target, std::vector<std::string> &names);

// sim_drive.cpp: the FAT-ordered directory work, in DOS error numbers.
std::unique_ptr<sim_entry> sim_new_dir(const std::string &name);
int sim_place(sim_entry *dir, std::unique_ptr<sim_entry> e);
sim_entry *sim_dir_by_id(unsigned short id);
long sim_space(size_t bytes);
long sim_room(const sim_where &w);
unsigned sim_refused_bits();
// copying: COPY writes the file, not a redirection.
int sim_write_file(sim_where &w, const std::string &bytes, bool copying = false);
int sim_unlink(sim_where &w);
int sim_make_dir(sim_where &w);
int sim_remove_dir(sim_where &w);
bool sim_visible(unsigned char attr, unsigned mask);

// sim_damage.cpp: an allocation of a cluster, which takes the free clusters
// of a damaged entry when they are due; first_bytes is what it writes into
// its first cluster. An entry at w that the taking overwrites is gone from w.
void sim_allocate(const std::string &first_bytes, sim_where &w);
std::string sim_dot_entries();      // a new directory's first bytes
bool sim_unreadable(const sim_entry &e);   // a file whose data lies in freed clusters

// sim_state.cpp: the one machine, its transcript and its faults.
struct sim_handle {
    bool open = false;
    std::string bytes;          // what the file held when opened
    size_t pos = 0;
    bool unreadable = false;    // its chain was freed when it was opened
};
struct sim_machine {
    sim_machine() { root.attr = dos_attr_directory; }
    sim_entry root;                     // id 0, like the root's cluster
    unsigned short next_dir_id = 2;
    std::vector<std::string> cwd;       // component names below the root
    std::string env = std::string(1, '\0');
    std::string tail;                   // what follows the program's name
    std::deque<int> keys;
    int keys_read = 0;
    bool stdin_redirected = false;      // standard input a file or a device, not the console
    int stdin_kind = dos_stdin_console;
    std::string stdin_bytes;            // what it gives, read from stdin_pos on
    size_t stdin_pos = 0;
    std::string console;
    std::vector<std::string> commands;
    std::vector<std::string> transcript;
    std::set<std::string> failing_commands;
    std::map<std::pair<std::string, std::string>, int> failing_services;
    std::set<long> failing_reads;
    bool listing_set = false;           // SET lists listing, not the environment
    std::string listing;
    long free_bytes = -1;
    long cluster_bytes = 0;             // 0: space counted in bytes, directories take none
    unsigned ways = 0;                  // the sim_way values followed, a bit each
    std::vector<sim_handle> handles;
    int calls = 0;                      // counted since the reset or the reboot
    int power_loss_call = 0;            // 0 for none
    int ctrl_c_call = 0;
    std::string ctrl_c_line;            // a command a Ctrl-C cuts short
    long cut_bytes = 0;                 // how much of its file a copy cut short writes
    bool cutting = false;               // the command now run is cut short
    bool break_caught = false;
    bool break_seen = false;
    bool critical_caught = false;
    int critical_drive = 0;             // the first drive letter a critical error named, 0 for none
    int last_error = 0;                 // of the last service that reports one
};
sim_machine &sim_state();
bool sim_follows(sim_way way);
void sim_record(const std::string &line);
int sim_service_fault(const char *service, const std::string &path);
// A service's DOS error number kept for sim_last_error, turned into the result
// the INT 21h backend gives: 0, or 1 for any error.
int sim_result(int err);
std::string sim_hex(unsigned value);

// sim_interrupt.cpp: counts a service call and delivers a power loss or a
// Ctrl-C set for it; a command's call says so and gets the event back.
enum sim_event { sim_no_event, sim_power_off, sim_ctrl_c };
void sim_tick();
sim_event sim_tick_command();
// A critical error on drive C: in one of the program's own calls. Returns
// when the program catches them (the call is to fail); else the machine
// waits at the prompt.
void sim_critical_error(const std::string &call);
// The machine stops at a question no one answers: recorded, then thrown.
[[noreturn]] void sim_prompt(const std::string &what, const std::string &question);

// sim_shell.cpp
void sim_shell_run(const std::string &line);

// sim_builtins.cpp: each appends what it prints to its two streams.
struct sim_streams {
    std::string &out;   // standard output: the console, or what a ">" sends to its file
    std::string &err;   // standard error, where COMMAND.COM's complaints go: always the console
};
void sim_builtin_set(const std::vector<std::string> &args, const std::string &rest, sim_streams &s);
void sim_builtin_md(const std::vector<std::string> &args, sim_streams &s);
void sim_builtin_rd(const std::vector<std::string> &args, sim_streams &s);
void sim_builtin_del(const std::vector<std::string> &args, sim_streams &s);
void sim_builtin_copy(const std::vector<std::string> &args, sim_streams &s);
void sim_builtin_type(const std::vector<std::string> &args, sim_streams &s);

#endif
