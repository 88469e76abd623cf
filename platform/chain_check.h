// One entry's cluster chain judged against the FAT, the one judging both
// backends' entry checks (dos_check_entries) make: the backend reads, this
// says what is wrong. Chains that share clusters are each backend's to tell.
#ifndef PLATFORM_CHAIN_CHECK_H
#define PLATFORM_CHAIN_CHECK_H

// The FAT as a backend reads it. next gives a cluster's entry: 0 for a free
// cluster, fat_end for any end mark, else the value as stored (the next
// cluster, or a bad-cluster mark); fat_unreadable when its sector can not
// be read.
enum : unsigned long { fat_unreadable = 1, fat_end = 0xFFFFFFFFul };
struct fat_view {
    unsigned long clusters;        // the highest cluster number + 1; data clusters start at 2
    unsigned long cluster_bytes;
    unsigned long (*next)(unsigned long cluster);
};

// 1 when the chain from first is sound for an entry of size bytes: a file
// of no bytes has none; any other chain starts at an allocated cluster and
// runs through allocated clusters to its end mark, a file's in as many
// clusters as its size needs, a directory's in no more than its most slots
// fill. *last is then its last cluster, 0 for none.
enum : unsigned long { dir_max_bytes = 65536ul * 32 };
int chain_sound(const fat_view *fat, unsigned long first, unsigned long size, int is_dir, unsigned long *last);

#endif
