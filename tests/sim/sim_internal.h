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

#include "platform/chain_check.h"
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
// A file's bytes are in the clusters of its chain (sim_fat.cpp), not here.
struct sim_entry {
    std::string name;           // "NAME.EXT", "NAME", or "." / ".."
    unsigned char attr = 0;
    unsigned long size = 0;     // files: the size the entry gives; directories 0
    unsigned long first = 0;    // the first cluster, 0 for none (an empty file, the root)
    unsigned short id = 0;      // directories: what a search record keeps, like a start cluster
    std::vector<std::unique_ptr<sim_entry>> slots;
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
// As DOS writes them: "." names the directory's own first cluster, ".." its
// parent's, 0 for the root.
void sim_name_dots(sim_entry &dir, const sim_entry &parent);
int sim_place(sim_entry *dir, std::unique_ptr<sim_entry> e);
sim_entry *sim_dir_by_id(unsigned short id);
long sim_space(size_t bytes);
long sim_room(const sim_where &w);
unsigned sim_refused_bits();
// copying: COPY writes the file, not a redirection.
int sim_write_file(sim_where &w, const std::string &bytes, bool copying = false);
int sim_unlink(sim_where &w);
int sim_unlink_checks(const sim_where &w);   // what sim_unlink would refuse, before it writes
int sim_make_dir(sim_where &w, bool setting_up = false);
int sim_remove_dir(sim_where &w);
bool sim_visible(unsigned char attr, unsigned mask);

// sim_fat.cpp: the FAT and what each cluster holds. A cluster's entry is 0
// when free, fat_end for the end mark, else the next cluster; a freed
// cluster keeps its bytes until an allocation writes others there.
enum : unsigned long { sim_default_cluster_bytes = 2048 };
unsigned long sim_fat_clusters();   // the highest cluster number + 1 the drive's kind gives
unsigned long sim_cluster_size();
unsigned long sim_fat_get(unsigned long cluster);
void sim_fat_set(unsigned long cluster, unsigned long next);
// Lays bytes (a directory's first bytes, for a directory) in a new chain and
// returns its first cluster, 0 for no bytes. A program's or a command's
// allocation takes the next free cluster after the one given out last,
// wrapping around, and a directory whose first cluster it takes is read
// anew from the bytes written there (an entry at w so overwritten is gone
// from w); set-up takes the lowest free ones that no damage keeps.
unsigned long sim_lay_chain(const std::string &bytes, bool is_dir, sim_where &w);
unsigned long sim_lay_setup_chain(const std::string &bytes, bool is_dir);
void sim_free_chain(unsigned long first);   // as DEL frees it: every entry 0, the bytes kept
void sim_write_cluster(unsigned long cluster, const std::string &bytes);
// What a read of the file gives: its bytes as far as its chain reaches them.
// *broken_at is where a read first needs a cluster that a free FAT entry
// links to (a critical error on MS-DOS), npos when none does.
std::string sim_file_bytes(const sim_entry &e, size_t *broken_at = nullptr);
bool sim_unreadable(const sim_entry &e);    // a file whose chain meets a free link within its size
bool sim_on_free_cluster(const sim_entry &e);  // its first cluster is free in the FAT
// Every entry below dir but "." and "..", in tree order.
void sim_entries_below(sim_entry *dir, std::vector<sim_entry *> &found);
// The clusters of the entry's chain, as sim_chain lists them.
std::vector<unsigned long> sim_chain_of(const sim_entry &e);
// The entry's chain as chain_sound judges it on this drive; *last its last cluster.
bool sim_chain_sound(const sim_entry &e, unsigned long *last);

// sim_damage.cpp
std::string sim_dot_entries();      // a new directory's first bytes
// A cluster's bytes read as a directory's entries, as DOS reads them.
std::vector<std::unique_ptr<sim_entry>> sim_slots_from(const std::string &bytes);

// sim_state.cpp: the one machine, its transcript and its faults.
struct sim_handle {
    bool open = false;
    std::string bytes;          // what the file held when opened
    size_t pos = 0;
    unsigned long size = 0;     // the entry's size, where a seek from the end starts
    size_t broken_at = std::string::npos;  // where its chain met a free link when it was opened
};
struct sim_machine {
    sim_machine() { root.attr = dos_attr_directory; }
    sim_entry root;                     // id 0; its first cluster 0 but on FAT32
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
    std::vector<unsigned long> fat;     // by cluster; those past its end are free
    std::map<unsigned long, std::string> contents;  // by cluster: the bytes written there last
    sim_drive_kind kind = sim_fat16;
    sim_free_hint hint = sim_hint_kept; // FAT32's FSInfo hint
    unsigned long last_given = 0;       // the cluster given out last; 0 after a boot but
                                        // on FAT32 with its hint kept
    std::set<unsigned long> kept_free;  // free clusters that set-up leaves for the run to give out
    std::set<unsigned long> damage_held;    // those of them that hold a damaged entry's bytes
    unsigned ways = 0;                  // the sim_way values followed, a bit each
    std::vector<sim_handle> handles;
    int calls = 0;                      // counted since the reset or the reboot
    int power_loss_call = 0;            // 0 for none
    int ctrl_c_call = 0;
    std::string ctrl_c_line;            // a command a Ctrl-C cuts short
    long cut_bytes = 0;                 // how much of its file a copy cut short writes
    bool cutting = false;               // the command now run is cut short
    bool power_cut = false;             // by a power loss
    sim_del_cut del_cut = sim_del_cut_before;   // where a power loss cuts a del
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
