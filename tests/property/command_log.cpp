// Every line the program hands to the command runner. The property builds
// link with --wrap on dos_run_command, so lines the runner refuses as too
// long are seen too.
#include "tests/property/run_case.h"

std::vector<std::string> &command_log()
{
    static std::vector<std::string> log;
    return log;
}

extern "C" int __real_dos_run_command(const char *line);

extern "C" int __wrap_dos_run_command(const char *line)
{
    command_log().push_back(line);
    return __real_dos_run_command(line);
}
