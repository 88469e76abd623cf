// The judging of one cluster chain.
#include "chain_check.h"

int chain_sound(const fat_view *fat, unsigned long first, unsigned long size, int is_dir, unsigned long *last)
{
    *last = 0;
    if (size == 0 && !is_dir)
        return first == 0;
    // A directory holds at most 65,536 slots of 32 bytes: one that runs on
    // past them is damaged, most likely in a loop, which this ends soon even
    // on the millions of clusters of a large FAT32 drive.
    unsigned long left = is_dir ? dir_max_bytes / fat->cluster_bytes : (size - 1) / fat->cluster_bytes + 1;
    unsigned long at = first;
    for (;;) {
        if (at < 2 || at >= fat->clusters || left == 0)
            return 0;
        unsigned long next = fat->next(at);
        left--;
        if (next == fat_end)
            break;
        at = next;
    }
    *last = at;
    return is_dir || left == 0;
}
