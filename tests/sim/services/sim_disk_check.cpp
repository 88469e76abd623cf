// The entry check on the simulated drive.
#include "tests/sim/sim_internal.h"

int dos_check_entries(const char *, char *)
{
    return dos_entries_unchecked;
}
