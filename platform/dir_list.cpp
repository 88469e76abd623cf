// The walk's directories, found by halving.
#include "dir_list.h"

enum : unsigned long { walked = 0x80000000ul };

dir_list dirs;

int dirs_add(unsigned long cluster)
{
    unsigned low = 0, high = dirs.count;
    while (low < high) {
        unsigned mid = (low + high) / 2;
        if ((dirs.dir[mid] & ~walked) < cluster)
            low = mid + 1;
        else
            high = mid;
    }
    if (low < dirs.count && (dirs.dir[low] & ~walked) == cluster)
        return 1;
    if (dirs.count == dirs.room)
        return 0;
    __builtin_memmove(&dirs.dir[low + 1], &dirs.dir[low], (dirs.count - low) * sizeof(unsigned long));
    dirs.dir[low] = cluster;
    dirs.count++;
    if (low < dirs.at)
        dirs.at = low;
    return 1;
}

unsigned long dirs_next()
{
    while (dirs.at < dirs.count) {
        unsigned long *d = &dirs.dir[dirs.at++];
        if ((*d & walked) == 0) {
            *d |= walked;
            return *d & ~walked;
        }
    }
    return 0;
}
