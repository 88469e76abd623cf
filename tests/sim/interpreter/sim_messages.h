// Every text the simulated COMMAND.COM prints, worded as MS-DOS 4.00 does
// (../shared/msdos4/README.md) where it was seen there, else as MS-DOS 6.22 does.
#ifndef TESTS_SIM_INTERPRETER_SIM_MESSAGES_H
#define TESTS_SIM_INTERPRETER_SIM_MESSAGES_H

#define SIM_CRLF "\r\n"

static const char sim_msg_bad_command[] = "Bad command or file name" SIM_CRLF;
static const char sim_msg_file_not_found[] = "File not found" SIM_CRLF;
static const char sim_msg_file_not_found_named[] = "File not found - ";  // then the name and CR LF
static const char sim_msg_access_denied[] = "Access denied" SIM_CRLF;
static const char sim_msg_access_denied_named[] = "Access denied  - ";  // then the name and CR LF
static const char sim_msg_md_exists[] = "Directory already exists" SIM_CRLF;
static const char sim_msg_md_failed[] = "Unable to create directory" SIM_CRLF;
static const char sim_msg_rd_failed[] =
    "Invalid path, not directory," SIM_CRLF "or directory not empty" SIM_CRLF;
static const char sim_msg_rd_current[] = "Attempt to remove current directory - ";  // then the path
static const char sim_msg_copied_one[] = "        1 File(s) copied" SIM_CRLF;
static const char sim_msg_copied_none[] = "        0 File(s) copied" SIM_CRLF;
static const char sim_msg_onto_itself[] = "File cannot be copied onto itself" SIM_CRLF;
static const char sim_msg_disk_full[] = "Insufficient disk space" SIM_CRLF;
static const char sim_msg_creation_error[] = "File creation error" SIM_CRLF;
static const char sim_msg_parameter_missing[] = "Required parameter missing" SIM_CRLF;
static const char sim_msg_too_many[] = "Too many parameters - ";  // then the first extra word
static const char sim_msg_syntax_error[] = "Syntax error" SIM_CRLF;
// COMMAND.COM's critical-error prompt, the program's too unless it hooks its own.
static const char sim_msg_read_failure[] = "General failure reading drive C" SIM_CRLF "Abort, Retry, Ignore, Fail?";

#endif
