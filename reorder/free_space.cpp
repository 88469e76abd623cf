// Whether a copy fits on W's drive, asked before it is made. MS-DOS 4
// builds a chain in the FAT's first entry, the media byte's: a COPY onto a
// full drive leaves it there until it gives up, and a cut then can leave a
// drive it hangs on.
#include "reorder.h"
#include "state.h"

unsigned char disk_too_full;

// The free bytes are whole clusters, so the file's clusters and one more
// fit when its bytes and one cluster do.
int room_for(unsigned long size)
{
    unsigned long free_bytes, cluster;
    if (dos_free_space(win_dir, &free_bytes, &cluster) != 0 || (size < free_bytes && free_bytes - size >= cluster))
        return 1;
    disk_too_full = 1;
    return 0;
}
