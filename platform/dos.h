// The DOS services the program stands on, in two parts: those each backend
// implements (platform/int21 for DOS, tests/sim for the host), and the
// portable ones built on them in platform/ itself, compiled into both builds.
// Names tell the layer: dos_ for these, backend_ for what a backend gives the
// portable command runner (backend.h), int21_ for the DOS build's own further
// services (int21/int21.h). C names, so that a test's link can wrap one by
// its plain name.
#ifndef PLATFORM_DOS_H
#define PLATFORM_DOS_H

enum {
    dos_attr_read_only = 0x01,
    dos_attr_hidden = 0x02,
    dos_attr_system = 0x04,
    dos_attr_volume = 0x08,
    dos_attr_directory = 0x10,
    dos_attr_archive = 0x20,
};

// Search masks: ordinary files only, or read-only, hidden and system files too.
enum { dos_mask_plain = 0, dos_mask_all_files = 7 };

// DOS's own find-file record; the first 21 bytes are DOS's private search state.
struct __attribute__((packed)) dos_find_record {
    unsigned char reserved[21];
    unsigned char attr;
    unsigned short time;
    unsigned short date;
    unsigned int size;
    char name[13];
};
static_assert(sizeof(dos_find_record) == 43, "the record is DOS's 43-byte layout");

// DOS passes at most 126 characters of command tail; "/c " takes three of them.
enum { dos_tail_max = 126, dos_command_max = dos_tail_max - 3 };
// A full path as TRUENAME gives it, with its NUL.
enum { dos_path_max = 128 };

extern "C" {

// Implemented by each backend.

// The text after the program's name on its command line, into out
// (dos_tail_max + 1 bytes); returns its length.
int dos_command_tail(char *out);

// Console.
void dos_write_char(char c);
int dos_read_key();
// What standard input is: the console, the NUL device, a file, or another device.
enum { dos_stdin_console, dos_stdin_nul, dos_stdin_file, dos_stdin_device };
int dos_stdin_kind();

// Untranslated reading, any number of files at once.
int dos_open_raw(const char *path);                       // handle, or -1
int dos_read_raw(int handle, char *buf, unsigned count);  // bytes read, 0 at end, -1 on error
void dos_close_raw(int handle);
// Function 42h: moves to offset from the start, the position or the end;
// returns the new position, or -1.
enum { dos_seek_start, dos_seek_current, dos_seek_end };
long dos_seek_raw(int handle, long offset, int from);

// The full name DOS gives the path (drive, every directory from the root,
// upper case, "." and ".." resolved) into out, dos_path_max bytes; 0 on
// success, 1 on failure.
int dos_true_name(const char *path, char *out);

// The record is named on every call, so nothing depends on where the DTA was left.
// 0 on a match, 1 when there is none or the call failed.
int dos_find_first(const char *pattern, unsigned mask, dos_find_record *rec);
int dos_find_next(dos_find_record *rec);

// 0, or with *attr untouched dos_absent when nothing has the name (or a
// directory on the way is missing), 1 when the call failed otherwise.
enum { dos_absent = 2 };
int dos_get_attr(const char *path, unsigned short *attr);
int dos_set_attr(const char *path, unsigned short attr);   // 0 on success, 1 on failure

// Function 36h: the bytes of the free clusters of the drive the path starts
// with (its letter, else the current drive), and of one cluster; 0, or 1
// when DOS knows no such drive.
int dos_free_space(const char *path, unsigned long *free_bytes, unsigned long *cluster_bytes);

// Ctrl-C and Ctrl-Break. While they are caught a press no longer ends the
// program: it is only noted, and so is an interpreter that one ended.
void dos_catch_break();
void dos_release_break();
int dos_break_seen();   // 1 once a press was noted since the catch

// Critical errors (a drive not ready, a sector that can not be read). While
// they are caught DOS fails the call that met one, and the first drive to
// report one is noted.
void dos_catch_critical();
void dos_release_critical();
// 0 until a critical error was met since the catch; then its drive's
// letter, or '?' for one that was not a disk's.
int dos_critical_drive();

// The entry check, as CHKDSK makes it: every entry of the directory the
// full path names (as dos_true_name gives it) and of the directory that
// holds it, files and directories but "." and "..", and the chain of every
// directory on the way from the root, held to the FAT that DOS uses; a
// directory that is not there has none. Each chain is judged by
// chain_sound (chain_check.h), no two of them may share a cluster, and no
// other chain of the drive may hold one of their clusters: no other slot
// of any directory, no FAT link but their own (cluster_runs.h).
// dos_entries_damaged names the first entry that fails, or the directory
// whose own chain does, in bad (dos_path_max bytes); dos_entries_unchecked
// when the DOS gives none of the drive's sectors, or no room to read them.
// With only_named, the path names a file, and its entry alone is judged
// beside the directories on the way, for what its DEL would free: each
// chain as far as the FAT leads, and no cluster met twice or held by any
// other chain.
enum { dos_entries_sound, dos_entries_damaged, dos_entries_unchecked };
int dos_check_entries(const char *path, char *bad, int only_named);

// Portable, over the services above and backend.h.

// run_command.cpp: hands the line to the command interpreter as "/c line"
// and waits for it. Returns 0 when an interpreter ran it, -1 when the line is
// too long or no interpreter could be started.
int dos_run_command(const char *line);

// text_read.cpp: text-mode reading over the untranslated one: CR LF arrives
// as LF, a 0x1A byte ends the data. One text file is read at a time.
int dos_open_read(const char *path);        // handle, or -1
int dos_read(int handle, char *c);           // 1 with a byte, 0 at end, -1 on error
void dos_close(int handle);

}

#endif
