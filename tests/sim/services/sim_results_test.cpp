// The simulated DOS gives the program exactly the results the INT 21h backend
// gives (platform/int21/services.cpp, exec.cpp): 0, dos_absent where get
// attributes finds no name, 1 for any other error; the DOS error number
// stays in the transcript and sim_last_error.
#include "tests/sim/sim_test_support.h"

#include <gtest/gtest.h>

namespace {

enum service { get_attr, set_attr, find_first, find_next, true_name, exec };

struct result_case {
    const char *label;
    service call;
    const char *path;   // the file the call names
    int fault;          // the DOS error injected on that path, 0 for none
    int result;         // what the INT 21h backend returns
    int error;          // the DOS error behind it
};

const result_case result_cases[] = {
    {"get_attr: found", get_attr, "C:\\W\\A.INF", 0, 0, 0},
    {"get_attr: no such file", get_attr, "C:\\W\\NONE.INF", 0, dos_absent, 2},
    {"get_attr: no such path", get_attr, "C:\\X\\NONE.INF", 0, dos_absent, 3},
    {"get_attr: access denied", get_attr, "C:\\W\\A.INF", 5, 1, 5},
    {"get_attr: sharing violation", get_attr, "C:\\W\\A.INF", 32, 1, 32},
    {"set_attr: set", set_attr, "C:\\W\\A.INF", 0, 0, 0},
    {"set_attr: no such file", set_attr, "C:\\W\\NONE.INF", 0, 1, 2},
    {"set_attr: no such path", set_attr, "C:\\X\\NONE.INF", 0, 1, 3},
    {"set_attr: access denied", set_attr, "C:\\W\\A.INF", 5, 1, 5},
    {"set_attr: not ready", set_attr, "C:\\W\\A.INF", 21, 1, 21},
    {"find_first: found", find_first, "C:\\W\\*.INF", 0, 0, 0},
    {"find_first: no match", find_first, "C:\\W\\*.BIN", 0, 1, 18},
    {"find_first: no such path", find_first, "C:\\X\\*.INF", 0, 1, 3},
    {"find_first: access denied", find_first, "C:\\W\\*.INF", 5, 1, 5},
    {"find_next: no more files", find_next, "C:\\W\\*.INF", 0, 1, 18},
    {"true_name: resolved", true_name, "C:\\W\\A.INF", 0, 0, 0},
    {"true_name: no such path", true_name, "C:\\X\\NONE.INF", 0, 1, 3},
    {"exec: ran", exec, sim_test_shell, 0, 0, 0},
    {"exec: no such program", exec, "C:\\NONE.COM", 0, 1, 2},
    {"exec: not enough memory", exec, sim_test_shell, 8, 1, 8},
};

int call(const result_case &c)
{
    unsigned short attr;
    dos_find_record rec;
    switch (c.call) {
    case get_attr:
        return dos_get_attr(c.path, &attr);
    case set_attr:
        return dos_set_attr(c.path, 0x20);
    case find_first:
        return dos_find_first(c.path, dos_mask_all_files, &rec);
    case find_next:
        dos_find_first(c.path, dos_mask_all_files, &rec);
        return dos_find_next(&rec);
    case true_name: {
        char out[128];
        return dos_true_name(c.path, out);
    }
    case exec:
        return backend_exec(c.path, sim_test_tail("/c rem").data());
    }
    return -1;
}

TEST(SimResults, AsTheInt21BackendGivesThem)
{
    for (const result_case &c : result_cases) {
        SCOPED_TRACE(c.label);
        sim_test_fresh();
        sim_add_file("C:\\W\\A.INF", "a", 0x20);
        if (c.fault != 0)
            sim_fail_service_with(c.call == exec ? "exec" : c.call == get_attr ? "get_attr"
                                  : c.call == set_attr ? "set_attr" : "find_first", c.path, c.fault);
        EXPECT_EQ(call(c), c.result);
        if (c.result != 0) {
            EXPECT_EQ(sim_last_error(), c.error);
        }
    }
}

}  // namespace
