// The simulated DOS that the host build links in place of INT 21h: a FAT-ordered
// drive C:, a console, scripted keys, a small command interpreter, a transcript
// of every call and injectable faults. Tests drive it through these routines.
#ifndef TESTS_SIM_SIM_DOS_H
#define TESTS_SIM_SIM_DOS_H

#include <string>
#include <vector>

#include "platform/dos.h"

// Forget everything: an empty drive C: (root only), current directory C:\,
// an empty environment, no keys, no faults, no other DOS's ways, no
// free-space limit, empty console and transcript.
void sim_reset();

// Set-up. Paths are DOS paths ("C:\WINDOWS\INF\A.INF"), any case.
void sim_set_env(const std::vector<std::string> &vars);   // "NAME=value", in block order
void sim_set_command_tail(const std::string &tail);        // " /?", as DOS gives it; at most 126 characters
void sim_add_dir(const std::string &path);                 // creates missing parents too
void sim_add_file(const std::string &path, const std::string &bytes, unsigned attr = dos_attr_archive);
// A file whose stored name DOS would refuse ("A B.INF"), as a disk editor or
// another system can leave one.
void sim_add_odd_file(const std::string &dir, const std::string &name, const std::string &bytes,
                      unsigned attr = dos_attr_archive);
void sim_set_cwd(const std::string &path);
void sim_push_key(int code);                               // read-key returns them in order
// Standard input from a file, from NUL (MS-DOS's gives no byte, DOSBox's and
// FreeDOS's a 0 byte for every one asked) or from a device that is neither
// NUL nor the console, giving the bytes; read-key reads them too, as DOS's does.
enum sim_input { sim_input_file, sim_input_nul, sim_input_device };
void sim_redirect_stdin(const std::string &bytes, sim_input from = sim_input_file);

// Inspection.
bool sim_exists(const std::string &path);
bool sim_is_dir(const std::string &path);
std::string sim_bytes(const std::string &path);            // file contents
int sim_attr(const std::string &path);                     // attribute byte, -1 when absent
std::vector<std::string> sim_list(const std::string &dir); // used slots in FAT order, no "." or ".."
std::string sim_console();                                 // every console byte, the interpreter's too
int sim_keys_read();
std::vector<std::string> sim_commands();                   // lines the interpreter was handed, in order
std::vector<std::string> sim_transcript();                 // one line per service call or command, in order
std::string sim_transcript_text();                         // the same, each line ended by "\n"
// The DOS error number behind the last failure of get or set attributes, find
// first or next, TRUENAME or EXEC, which return only what the INT 21h backend
// does.
int sim_last_error();

// Faults.
void sim_fail_command(const std::string &line);            // this exact line fails, does nothing
void sim_fail_service(const std::string &service, const std::string &path);  // fails with DOS error 5
void sim_fail_service_with(const std::string &service, const std::string &path, int dos_error);
void sim_set_free_bytes(long bytes);                       // file data that still fits on the drive
// From now on space goes in clusters of this many bytes, as on FAT: a file takes its size
// rounded up, a directory made takes one (its first; it grows no further, but by the damage
// below). Kept on reboot. The chains already there are laid anew in clusters of that size;
// never after damage.
void sim_set_cluster_bytes(long bytes);
// Drive C:'s kind, FAT16 after a reset, kept on reboot. It sets the clusters the FAT holds:
// FAT12 4084 (a 16 MB drive of 4 KB clusters), FAT16 65518, FAT32 523262 (a 2 GB drive of
// 4 KB clusters); on FAT32 the root directory is a chain of its own, which the entry check
// judges, and a directory entry's first cluster has a high word. The chains already there
// are laid anew, the root's first (cluster 2 on FAT32); never after damage.
enum sim_drive_kind { sim_fat12, sim_fat16, sim_fat32 };
void sim_set_drive_kind(sim_drive_kind kind);
// FAT32's next-free hint in its FSInfo sector: kept, as after a reset (after a reboot an
// allocation goes on after the cluster given out last, as the hint remembers it), or unknown
// (0xFFFFFFFF: after a reboot the lowest free cluster, as on FAT12 and FAT16). Kept on
// reboot; FAT12 and FAT16 have none.
enum sim_free_hint { sim_hint_kept, sim_hint_unknown };
void sim_set_free_hint(sim_free_hint hint);
// The next allocation of a command or the program looks after this cluster, as if it had
// given it out last (0: from the lowest), and damage counts its passed_by from there: a
// drive whose free space lies high, clusters above 65535 on FAT32.
void sim_allocate_after(unsigned long cluster);
void sim_set_listing(const std::string &bytes);            // SET lists these bytes, not the environment
void sim_fail_read_at(long offset);                        // the raw read of this byte offset errs

// What other DOSes do where MS-DOS does otherwise, so that a run can be held to what the
// program did there: DOSBox's (tests/e2e/NOTES-DOSBOX.md) and FreeDOS's with FreeCOM
// (tests/e2e/NOTES-FREEDOS.md, ../shared/freedos/README.md). Followed until the reset or the reboot.
enum sim_way {
    sim_set_attr_changes_nothing,   // DOSBox: set-attributes reports success and changes nothing
    sim_find_hidden_by_name,        // DOSBox: COPY and DEL take a hidden or system file they are named
    sim_write_without_archive,      // DOSBox: a file COPY makes has no attribute bit, one it writes
                                    // over keeps its own; a file ">" makes has the archive bit
    sim_keep_short_copies,          // DOSBox: a copy that does not fit leaves what fit
    sim_copy_empty_files,           // DOSBox, FreeCOM: COPY of an empty file makes an empty file
    sim_copy_takes_hidden_source,   // FreeCOM: COPY takes a hidden or system source (DEL does not)
    sim_type_changes_bytes,         // FreeCOM: TYPE loses a NUL and the rest of its line, and
                                    // drops or adds to a CR or LF that is not of a CR LF
    sim_write_over_hidden,          // DOSBox, FreeCOM: COPY and ">" write over a hidden or system
                                    // file, which keeps those bits
    sim_write_over_read_only,       // DOSBox: COPY and ">" write over a read-only file, which stays so
    // MS-DOS 6.2 and later, Windows 95's too: COPY onto an existing file asks
    // "Overwrite NAME (Yes/No/All)?", even under /c, takes one answer from
    // standard input (the redirected bytes, else the keys) and copies only on Y
    // or A. With no answer there the machine waits at the question. ">" never asks.
    sim_copy_asks_overwrite,
    sim_no_sectors,                 // DOSBox: no sector of the drive can be read, so no entry checked
};
void sim_follow(sim_way way);

// Drive C:'s clusters. Files, and the directories md makes, own chains in
// the FAT, of the cluster size set (2048 bytes while space is counted in
// bytes); each cluster keeps the bytes written there last, so a freed one
// holds its old bytes until an allocation writes others. An allocation by
// a command takes the next free cluster after the one given out last,
// wrapping around; after a reset or a reboot the lowest free one (on FAT32
// with its hint kept, after a reboot the next after the last given). Set-up
// (the sim_add routines) takes the lowest free clusters and moves nothing
// of that. Reading a file follows its chain: a chain that ends early reads
// short, and a link to a free cluster is a critical error there.

// Damaged states, as power cuts inside md, rd and del and other systems
// leave them; kept on reboot. passed_by counts the clusters that commands
// give out, from where the next allocation looks, before one takes the
// entry's own free clusters and writes its bytes there; set-up leaves those
// clusters free.
// A directory (made if missing) whose cluster is free, as MS-DOS 4 leaves it
// when cut in rd: it looks as it was until its cluster is taken; its slots
// are then the new file's bytes, read as entries (junk, no "." or ".."), and
// nothing it held is left. The file keeps its bytes as written.
void sim_add_dir_on_free_cluster(const std::string &path, int passed_by = 0);
// A directory (made if missing) whose cluster holds other bytes, as FreeDOS
// leaves it when cut in md: its slots are these junk names and nothing else,
// file entries but for "." and "..", which are directory ones.
void sim_add_dir_over_other_bytes(const std::string &path, const std::vector<std::string> &junk);
// A file entry whose chain DEL freed before a cut kept it from marking the
// entry (MS-DOS's order): its clusters are free and hold its bytes. A file
// of one cluster reads them without error, and once an allocation took the
// cluster, what was written there; a longer one meets a critical error at
// the link to its second cluster. Its clusters count as free space.
void sim_add_file_over_freed_chain(const std::string &path, const std::string &bytes, unsigned attr = dos_attr_archive,
                                   int passed_by = 0);
// A file entry whose chain ends one cluster before its size needs (a file of
// one cluster has none, its first cluster 0): it reads short, without the
// bytes of the missing cluster.
void sim_add_file_with_short_chain(const std::string &path, const std::string &bytes, unsigned attr = dos_attr_archive);
// A file entry of size bytes whose chain is the other entry's from its
// from_cluster-th cluster (0 for its first) on, as when a file took the
// clusters of one over a freed chain: it reads what those clusters hold.
// The other may be a directory, "C:\" the root on FAT32; either may be
// anywhere on the drive.
void sim_add_cross_linked_file(const std::string &path, unsigned long size, unsigned attr, const std::string &other,
                               int from_cluster = 0);
// A file whose chain is clusters of its own for its bytes, then the other
// entry's from its from_cluster-th cluster on, as when a file written after a
// cut DEL took a free cluster and then the freed ones that the entry still
// names: its size counts every cluster, and its bytes are its own, then
// what the other's clusters hold.
void sim_add_file_joining_chain(const std::string &path, const std::string &bytes, unsigned attr,
                                const std::string &other, int from_cluster = 0);
// A lost chain, as a cut or another system leaves one: clusters of its own
// for the bytes, which no slot names, linked on into the other entry's
// chain at its from_cluster-th cluster. Returns its first cluster.
unsigned long sim_add_lost_chain(const std::string &bytes, const std::string &other, int from_cluster = 0);
// A directory whose chain grew by the free cluster that the file's entry
// (one sim_add_file_over_freed_chain made) still names first, as when DOS
// gave it the cluster for a new slot after a del cut after its FAT write:
// the entry and the directory's last cluster are then the same, and the
// file reads the directory's zeros there. The root too, on FAT32.
void sim_grow_dir_over_freed_entry(const std::string &dir, const std::string &file);
// A directory whose chain loops back on itself, as a broken system can leave
// it: its last cluster links to its first. Its slots read as before. The
// root too, on FAT32.
void sim_loop_dir_chain(const std::string &dir);
// The file deleted as DEL deletes it, its chain freed and its slot free for
// a new entry, without a command: for a drive that has been used.
void sim_delete(const std::string &path);
bool sim_is_junk(const std::string &dir, const std::string &name);   // the slot of that stored name
bool sim_on_free_clusters(const std::string &path);                   // its first cluster is free in the FAT
// What dos_check_entries answers for these directories (and *bad the entry
// it names), without a service call: a test's own judging of the machine.
// Walking from the root to each directory in turn, it judges each directory's
// own chain once (the root's on FAT32, then each below it on the way), then
// the directory's slots but "." and ".." and but one leading on to a later
// directory of the list, judged when walked; the first that fails is named,
// a directory by its own path ("C:\" for the root), and so is one that holds
// a cluster of a chain judged before it. A directory that is not there has
// no entries. Once every chain judged is sound, the whole drive is read: a
// FAT entry linking into one of those chains but from the cluster before it
// there (none may link into its first), or a slot of any directory of the
// drive, each walked once, naming one of their clusters first but their own
// entries' slots, shares the chain, and the first chain judged of those
// shared is named.
int sim_check_entries(const std::vector<std::string> &dirs, std::string *bad = nullptr);
// The same for the file alone, as the check of a listing left from before
// judges it: what its DEL would free.
int sim_check_entry(const std::string &path, std::string *bad = nullptr);
// The clusters of the entry's chain as the FAT links them, from its first to
// its end mark, a free entry (the last one listed) or a cluster met again;
// "C:\" gives the root's, on FAT32.
std::vector<unsigned long> sim_chain(const std::string &path);

// Critical errors ("General failure reading drive C"). In the program's own
// calls, while it catches them, the call fails (open or read returns -1, a
// search or attribute call 1) and the first one notes drive C; not caught,
// and always inside the interpreter's commands, whose COMMAND.COM asks
// "Abort, Retry, Ignore, Fail?", the machine waits at the prompt.
struct sim_prompt_waits {};      // thrown from the call: a prompt no unattended run answers

// Interruptions at a service call, counted from 1 since the reset or the
// reboot: every call but console output, a command being its EXEC. A
// command cut short does nothing, but a copy, which leaves the first
// copy_bytes % (size + 1) bytes of its file at the target, and a del that a
// power loss cuts where in_del says: before it wrote anything, or after it
// freed the file's chain in both FATs and before it marked the entry
// deleted, which MS-DOS writes last, leaving the entry over free clusters.
struct sim_power_lost {};        // thrown from the call: the machine has stopped
struct sim_program_ended {};     // thrown from the call: DOS ended the program on a Ctrl-C
enum sim_del_cut { sim_del_cut_before, sim_del_cut_after_fat };
void sim_power_loss_at(int call, long copy_bytes = 0, sim_del_cut in_del = sim_del_cut_before);
// A Ctrl-C the program has caught is noted, one that cuts a command short is
// noted as the way its interpreter ended; one not caught ends the program.
void sim_ctrl_c_at(int call, long copy_bytes = 0);
void sim_ctrl_c_during(const std::string &line, long copy_bytes = 0);   // the command of this exact line
int sim_calls();
// A new start on the same drive: what the drive holds, the current directory
// and the environment stay; all else is as after a reset.
void sim_reboot();

#endif
