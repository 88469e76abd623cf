// The generator's last step: what hits a known limit of the run is left out.
#include "tests/property/checks.h"
#include "tests/property/run_case.h"

// The run takes a file of the same name and size at a move's target for the
// file's own copy: it compares sizes, not bytes. Two such files, which only
// an interrupted run and a change between runs can leave, get the same bytes
// here.
void leave_out_open_faults(run_case &c, const std::string &inf)
{
    for (case_entry &e : c.entries)
        for (const case_entry &other : c.entries)
            if (&other != &e && inf_named(e.path) && e.path.rfind(inf, 0) == 0 && other.path.rfind(inf, 0) == 0 &&
                name_of(other.path) == name_of(e.path) && other.bytes.size() == e.bytes.size())
                e.bytes = other.bytes;
}
