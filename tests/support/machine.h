// Test set-up shared by the core tests: a fresh program state on the simulated DOS.
#ifndef TESTS_SUPPORT_MACHINE_H
#define TESTS_SUPPORT_MACHINE_H

#include <string>
#include <vector>

// The program's globals as they stand when DOS starts it.
void fresh_program();

// Those, and an empty machine.
void fresh_machine();

// An empty machine but C:\COMMAND.COM, which COMSPEC names, the first
// variable of an environment holding the others after it.
void comspec_machine(const std::vector<std::string> &other_vars = {});

// A Windows 95 machine: C:\COMMAND.COM named by COMSPEC, winbootdir=windir,
// C:\WINDOWS\INF, and the driver folder C:\DRIVER holding NETINF.INF as the
// current directory.
void win95_machine(const std::string &windir = "C:\\WINDOWS",
                   const std::string &netinf = "[Version]\r\nSignature=$CHICAGO$\r\n");

// A Windows directory path of n characters from C:, of 8.3 directory names.
std::string windows_dir_of_length(size_t n);

// The console bytes a text becomes: each LF followed by CR.
std::string on_console(const std::string &text);

// The lines of the transcript that start with the prefix.
std::vector<std::string> transcript_lines(const std::string &prefix);

#endif
