// The program's exit statuses, for ERRORLEVEL tests in batch files, with what each is called where it is told.
#ifndef REORDER_EXIT_STATUSES_H
#define REORDER_EXIT_STATUSES_H

// One row a status: its name, its value, the phrase of /?'s list ("" for
// none), README.TXT's text on the driver floppy ("\n" where its line breaks)
// and README.md's. SOURCE_INF and TARGET_INF (console.h) stand for the INF
// names. The enum (reorder.h) takes the names and values; the build makes
// /?'s list (tools/texts/pack_texts.py) and README.TXT's
// (tools/texts/exit_statuses.py) from this table, and a test holds README.md's
// to it: keep to string literals and those two placeholders.
#define EXIT_STATUSES(row) \
    row(exit_completed, 0, "done", "completed", \
        "completed: " TARGET_INF " is the first INF file, all others are back") \
    row(exit_no_windows_dir, 1, "no Windows 95 directory found", "no Windows 95 directory found", \
        "the Windows 95 directory was not found (no `winbootdir` entry in the environment listing)") \
    row(exit_unusable_windows_dir, 2, "its name unusable", \
        "the name of the Windows 95 directory can not be used, or it is too\n" \
        "long for moving an empty INF file; nothing changed", \
        "the Windows directory name cannot be used safely in a command (empty, longer than 45 characters, " \
        "or holding blanks, quotes, wildcards, control characters, a pipe or any of `/ + , ; = < >`), or it " \
        "is too long for the command that moves an empty INF file (the file is named); nothing changed") \
    row(exit_declined, 3, "ESC pressed", "ESC pressed; nothing changed", "declined with ESC; nothing changed") \
    row(exit_no_source_inf, 4, "our INF file missing", \
        SOURCE_INF " is not in the current directory; nothing changed", \
        SOURCE_INF " is not in the current directory; nothing changed") \
    row(exit_no_holding_dir, 5, "no TEMP directory", "no TEMP directory could be made; no INF file moved", \
        "W\\INF\\TEMP could not be created (W\\INF is missing, or a file of that name is in the way); " \
        "no INF file moved") \
    row(exit_incomplete, 6, "not complete", "not complete; see the summary", \
        "the run did not complete; see the summary it printed") \
    row(exit_old_copy_left, 7, "an old copy of ours not deletable", \
        "an old copy of " TARGET_INF " could not be deleted; no INF file moved", \
        "an old " TARGET_INF " in W\\INF or W\\INF\\TEMP could not be deleted; no INF file moved") \
    row(exit_source_moved, 8, "started from the INF directory", \
        "started from the INF directory or its TEMP; nothing changed", \
        "started from W\\INF or W\\INF\\TEMP, whose INF files the run would move; nothing changed") \
    row(exit_stopped, 9, "stopped by Ctrl-C", "stopped by Ctrl-C or Ctrl-Break; see the summary", \
        "stopped by Ctrl-C or Ctrl-Break; see the summary it printed") \
    row(exit_bad_name_field, 10, "a name field unusable", \
        "a name field of the program can not be used; nothing changed", \
        "a name field of the program holds no usable DOS name, or one with a lower-case letter " \
        "(a bad patch); nothing changed") \
    row(exit_bad_argument, 11, "a wrong argument", "a wrong argument (INFFIRST takes only /? or /Y)", \
        "an argument other than `/?` or `/Y`; nothing changed") \
    row(exit_no_key, 12, "no key could be read", \
        "no key could be read (input from an empty file or NUL); nothing\nchanged", \
        "no key could be read: standard input was an empty file or NUL; nothing changed") \
    row(exit_check_disk, 13, "the disk needs checking", \
        "the disk needs checking with SCANDISK or CHKDSK /F: an entry of\n" \
        "the INF directory or its TEMP directory does not agree with the\n" \
        "FAT, or a TEMP directory left from before is damaged or holds\n" \
        "other files (nothing changed), or a drive reported an error (see\n" \
        "the summary)", \
        "the disk needs checking (SCANDISK, or CHKDSK /F), then a new run: an entry of W\\INF or W\\INF\\TEMP " \
        "does not agree with the FAT (it is named), or a W\\INF\\TEMP left from before is damaged or holds " \
        "other files (nothing changed), or a drive reported an error during the run (see the summary it " \
        "printed)") \
    row(exit_no_listing, 14, "no environment listing could be written on C:", \
        "the environment listing could not be written to C:ENVTEMP.TXT\n" \
        "(drive C: full or write-protected, or an old ENVTEMP.TXT that can\n" \
        "not be deleted); nothing changed", \
        "the environment listing could not be written to C:ENVTEMP.TXT (in C:'s current directory): C: is " \
        "full or write-protected, or an ENVTEMP.TXT left from before can not be deleted (it is read-only, " \
        "hidden or a directory), and is never read as this run's listing; nothing changed") \
    row(exit_no_memory, 255, "", "not enough free conventional memory to start; nothing changed", \
        "not enough free conventional memory for the program to start (DOS would not give it the block " \
        "it needs); it printed nothing and nothing changed")

// /?'s list: this, then "N phrase" for each status with a phrase, ", "
// between them and "." after the last, wrapped at 70 columns with a status's
// number and the word "a" kept on the line of the word after them.
#define EXIT_USAGE_LEAD "Exit status: "

#endif
