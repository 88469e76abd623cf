// Helpers shared by the simulated DOS's tests: a fresh machine with an
// interpreter on it, and commands run the way the program runs them.
#ifndef TESTS_SIM_SIM_TEST_SUPPORT_H
#define TESTS_SIM_SIM_TEST_SUPPORT_H

#include "platform/backend.h"
#include "platform/dos.h"
#include "tests/sim/sim_dos.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

// The DOS error number behind a service's result: 0 for success, else what
// the simulated DOS kept; a result the INT 21h backend never gives fails.
inline int dos_error(int result)
{
    if (result != 0 && result != 1 && result != dos_absent) {
        ADD_FAILURE() << "result " << result << " is none the INT 21h backend gives";
        return result;
    }
    return result == 0 ? 0 : sim_last_error();
}

static const char sim_test_shell[] = "C:\\COMMAND.COM";

inline void sim_test_fresh()
{
    sim_reset();
    sim_add_file(sim_test_shell, "MZ");
}

// One 32-byte directory entry as DOS stores it, its first cluster's low word
// at offset 26 and its high word at 20.
inline std::string sim_test_record(const std::string &base, const std::string &ext, unsigned char attr,
                                   unsigned long first = 0)
{
    std::string r = base;
    r.resize(8, ' ');
    r += ext;
    r.resize(11, ' ');
    r += char(attr);
    r.resize(32, '\0');
    r[20] = char(first >> 16);
    r[21] = char(first >> 24);
    r[26] = char(first);
    r[27] = char(first >> 8);
    return r;
}

// The tail DOS wants: count byte, text, CR.
inline std::vector<unsigned char> sim_test_tail(const std::string &text)
{
    std::vector<unsigned char> tail(1, (unsigned char)text.size());
    tail.insert(tail.end(), text.begin(), text.end());
    tail.push_back('\r');
    return tail;
}

// Runs one line through the interpreter; returns what it printed.
inline std::string sim_test_run(const std::string &line)
{
    size_t before = sim_console().size();
    std::vector<unsigned char> tail = sim_test_tail("/c " + line);
    backend_exec(sim_test_shell, tail.data());
    return sim_console().substr(before);
}

inline std::vector<std::string> sim_test_names(std::initializer_list<const char *> names)
{
    return std::vector<std::string>(names.begin(), names.end());
}

#endif
