// The entry check on real DOS: the boot sector, the FAT and the directories
// read with absolute disk reads, as CHKDSK reads them, each chain judged by
// chain_sound. DOS gives no call for a file's clusters.
#include "../chain_check.h"
#include "../cluster_runs.h"
#include "../dir_list.h"
#include "../dos.h"
#include "int21.h"

enum { sector_bytes = 512, sector_slots = sector_bytes / 32 };

struct __attribute__((packed)) boot_sector {
    char jump_and_maker[11];
    unsigned short sector_bytes;
    unsigned char cluster_sectors;
    unsigned short reserved_sectors;
    unsigned char fats;
    unsigned short root_slots;     // 0 on FAT32, whose root is a chain
    unsigned short sectors;        // 0: see big_sectors
    unsigned char media;
    unsigned short fat_sectors;    // 0 on FAT32: see big_fat_sectors
    char geometry[8];
    unsigned long big_sectors;
    // FAT32's alone.
    unsigned long big_fat_sectors;
    unsigned short mirroring;      // bit 7: only the FAT of bits 0 to 3 is used
    unsigned short version;
    unsigned long root_cluster;
};

struct __attribute__((packed)) dir_slot {
    char name[11];
    unsigned char attr;
    char times[8];
    unsigned short first_high;     // FAT32's; another system's own field on FAT12 and 16
    char written[4];
    unsigned short first;
    unsigned long size;
};

// The reading's room: lent above our stack while no interpreter runs, so
// that it costs none of the memory a command gets (com.ld).
struct lent_room {
    char fat[sector_bytes];
    dir_slot dir[sector_slots];
    cluster_run runs[1];   // the clusters of the chains judged, then the walk's directories
};
extern "C" char __stack_top[], __kept_paragraphs[], __lent_paragraphs[], __lent_end[];
static lent_room *const room = (lent_room *)__stack_top;

// The drive as its boot sector lays it out, in sectors.
static struct {
    unsigned char drive;
    unsigned char entry_nibbles;    // 3, 4 or 8: FAT12, 16 or 32, as the cluster count tells
    unsigned long entry_mask;       // the bits of an entry that hold a cluster
    unsigned long fat_start, root_start, data_start;
    unsigned long root_cluster;     // FAT32's root chain; 0 for a root of its own sectors
    unsigned long root_sectors, cluster_sectors;
    unsigned long fat_sector;       // the one in room->fat, 0 for none
} disk;

static int read_sector(unsigned long sector, void *buf)
{
    return int21_read_sector(disk.drive, sector, (char *)buf);
}

// A byte of the FAT, -1 when its sector can not be read.
static int fat_byte(unsigned long offset)
{
    unsigned long sector = disk.fat_start + offset / sector_bytes;
    if (sector != disk.fat_sector) {
        disk.fat_sector = 0;
        if (read_sector(sector, room->fat) != 0)
            return -1;
        disk.fat_sector = sector;
    }
    return (unsigned char)room->fat[offset % sector_bytes];
}

// An entry is three nibbles on FAT12, four on FAT16 and eight on FAT32, so
// a FAT12 one can start in one sector and end in the next; FAT32 keeps the
// top four bits of its entries for other uses.
static unsigned long next_cluster(unsigned long cluster)
{
    unsigned long nibble = cluster * disk.entry_nibbles;
    unsigned long value = 0;
    for (unsigned i = 0; i < (disk.entry_nibbles + 1u) / 2; i++) {
        int b = fat_byte(nibble / 2 + i);
        if (b < 0)
            return fat_unreadable;
        value |= (unsigned long)b << (8 * i);
    }
    value = (value >> (nibble & 1) * 4) & disk.entry_mask;
    return value >= disk.entry_mask - 7 ? fat_end : value;
}

// Filled in with the layout: in .bss it takes no room in the image.
static fat_view fat;

// 1 with the layout of the drive of the full path; 0 when it is not a FAT
// drive of 512-byte sectors, or its boot sector was not given: DOSBox's
// INT 25h reports success and reads nothing. The cluster count alone tells
// FAT12, 16 and 32 apart, as DOS tells them; a FAT32 boot sector must say
// so too.
static int read_layout(const char *full_path)
{
    boot_sector *boot = (boot_sector *)room->dir;
    disk.drive = (full_path[0] | 0x20) - 'a';
    disk.fat_sector = 0;
    boot->sector_bytes = 0;
    if (full_path[1] != ':' || read_sector(0, boot) != 0)
        return 0;
    int fat32 = boot->fat_sectors == 0;
    unsigned long fat_sectors = fat32 ? boot->big_fat_sectors : boot->fat_sectors;
    unsigned long sectors = boot->sectors ? boot->sectors : boot->big_sectors;
    disk.cluster_sectors = boot->cluster_sectors;
    disk.fat_start = boot->reserved_sectors;
    disk.root_start = disk.fat_start + boot->fats * fat_sectors;
    disk.root_sectors = (boot->root_slots + sector_slots - 1) / sector_slots;
    disk.data_start = disk.root_start + disk.root_sectors;
    disk.root_cluster = fat32 ? boot->root_cluster : 0;
    if (fat32 && (boot->mirroring & 0x80))
        disk.fat_start += (boot->mirroring & 15) * fat_sectors;
    if (boot->sector_bytes != sector_bytes || disk.cluster_sectors == 0 || sectors <= disk.data_start)
        return 0;
    unsigned long count = (sectors - disk.data_start) / disk.cluster_sectors;
    disk.entry_nibbles = count < 4085 ? 3 : count < 65525 ? 4 : 8;
    disk.entry_mask = count < 4085 ? 0xfff : count < 65525 ? 0xffff : 0x0fffffff;
    fat.clusters = count + 2;
    fat.cluster_bytes = disk.cluster_sectors * sector_bytes;
    return (disk.entry_nibbles == 8) == fat32;
}

// The directory being read slot by slot, from its first cluster or from
// the root's own sectors; broken once a sector could not be read or its
// chain broke off.
static struct {
    unsigned long cluster;   // 0 in a root of its own sectors
    unsigned long sector;    // the next to read; 0 before a cluster's first
    unsigned short sectors;  // left of a directory's most, which ends a loop
    unsigned short left;     // sectors left in this cluster, or in the root
    unsigned short slot;     // the next slot in room->dir
    unsigned char broken;
} walk;

static void start_walk(unsigned long first)
{
    walk.cluster = first;
    walk.sector = first == 0 ? disk.root_start : 0;
    walk.left = first == 0 ? disk.root_sectors : 0;
    walk.slot = sector_slots;
    walk.sectors = dir_max_bytes / sector_bytes;
}

// The next slot in use, nullptr at the directory's end.
static const dir_slot *next_slot()
{
    for (;;) {
        if (walk.slot == sector_slots) {
            if (walk.left == 0) {
                if (walk.cluster == 0)
                    return nullptr;
                if (walk.sector != 0 && (walk.cluster = next_cluster(walk.cluster)) == fat_end)
                    return nullptr;
                if (walk.cluster < 2 || walk.cluster >= fat.clusters)
                    break;
                walk.sector = disk.data_start + (walk.cluster - 2) * disk.cluster_sectors;
                walk.left = disk.cluster_sectors;
            }
            walk.left--;
            walk.slot = 0;
            if (walk.sectors-- == 0)
                break;
            if (read_sector(walk.sector++, room->dir) != 0)
                break;
        }
        const dir_slot *s = &room->dir[walk.slot++];
        if (s->name[0] == 0)
            return nullptr;
        // A long name's slots carry the volume bit too.
        if ((unsigned char)s->name[0] != 0xe5 && (s->attr & dos_attr_volume) == 0)
            return s;
    }
    walk.broken = 1;
    return nullptr;
}

// The slot's name as DOS writes it, NAME.EXT, at out.
static void slot_name(char *out, const dir_slot *s)
{
    for (int i = 0; i < 11; i++) {
        if (i == 8 && s->name[8] != ' ')
            *out++ = '.';
        if (s->name[i] != ' ')
            *out++ = s->name[i];
    }
    *out = 0;
}

// 1 when the path's part up to its next backslash is the name.
static int is_part(const char *path, const char *name)
{
    while (*name && *name == *path) {
        name++;
        path++;
    }
    return *name == 0 && (*path == 0 || *path == '\\');
}

// A slot's first cluster; the high word is FAT32's alone.
static unsigned long first_cluster(const dir_slot *s)
{
    return s->first | (disk.entry_nibbles == 8 ? (unsigned long)s->first_high << 16 : 0);
}

// Static, as the walk is: addressed directly, they take fewer bytes.
static unsigned long next, next_sector;   // the path's next directory, and its slot
static unsigned char found, next_slot_at;  // next holds the path's next directory
static unsigned short wanted;  // the chain to name, 0 for none
static unsigned char only_named;   // the path's last part alone, for what its del would free

// The FAT as chain_sound reads it when it judges: each cluster is taken
// into the run table, which refuses one a chain judged before holds.
static unsigned long judged_next(unsigned long cluster)
{
    return runs_add(cluster) ? next_cluster(cluster) : fat_unreadable;
}

// 1 when the chain is sound and shares no cluster with one judged before.
// With only_named, a chain is the clusters a DEL would free, as far as the
// FAT leads, and never fails here: one that meets a cluster met before
// links into it from a cluster not its own, which the whole drive's pass
// finds. A file's is taken however long it runs, as DEL frees it all; a
// loop ends at its own cluster met again. The chain wanted is not judged:
// it fails, so that bad names it.
static int judge(unsigned long first, unsigned long size, int is_dir)
{
    unsigned long last;
    return ++runs.chain != wanted &&
           (chain_sound(&fat, first, size | -(unsigned long)only_named, is_dir, &last) || only_named);
}

// Walks from the root along the full path (TRUENAME's, in upper case),
// judging the chain of every directory on the way before it is read, which
// bounds the walk, and every entry of the last directory and of the one
// that holds it. The path's next directory is judged when it is walked.
// bad holds the path up to the directory walked, then the entry's name.
static int check_path(const char *path, char *bad)
{
    fat.next = judged_next;
    runs.run = room->runs;
    runs.room = ((unsigned)__lent_end - (unsigned)room->runs) / sizeof(cluster_run);
    runs.count = runs.chain = 0;
    // FAT32's root has no slot: none in sector 0, the boot sector's, is its own.
    next_sector = 0;
    next_slot_at = 1;
    const char *last_part = path;
    for (const char *c = path; *c; c++)
        if (*c == '\\')
            last_part = c + 1;
    const char *part = path + 3;
    char *end = bad + 2;
    bad[0] = path[0];
    bad[1] = ':';
    bad[2] = '\\';
    bad[3] = 0;
    walk.broken = 0;
    // The root of FAT12 and 16 is sectors of its own, with no chain; FAT32's
    // is judged even when its boot sector names cluster 0 or 1.
    unsigned long dir = disk.root_cluster;
    int chained = disk.entry_nibbles == 8;
    for (;;) {
        runs.before = next_sector;
        runs.slot = next_slot_at;
        if (chained && !judge(dir, 0, 1))
            return dos_entries_damaged;
        chained = 1;
        start_walk(dir);
        const dir_slot *s;
        found = 0;
        int judged = part >= last_part;
        while ((s = next_slot()) != nullptr) {
            *end = '\\';
            slot_name(end + 1, s);
            int named = is_part(part, end + 1);
            // DOS takes the first slot of the name; a second is judged as any
            // other. Past the path's end no name is the part's.
            if (!found && (s->attr & dos_attr_directory) && named) {
                next = first_cluster(s);
                next_sector = walk.sector - 1;
                next_slot_at = walk.slot;
                found = 1;
                if (!judged)
                    break;
                continue;
            }
            runs.before = walk.sector - 1;
            runs.slot = walk.slot;
            if (judged && s->name[0] != '.' && (named || !only_named) &&
                !judge(first_cluster(s), s->size, s->attr & dos_attr_directory))
                return dos_entries_damaged;
        }
        *end = 0;
        if (walk.broken)
            return dos_entries_damaged;
        if (!found)
            return dos_entries_sound;
        *end++ = '\\';
        while (*part && *part != '\\')
            *end++ = *part++;
        if (*part)
            part++;
        *end = 0;
        dir = next;
    }
}

// The first of the chains judged that another chain of the drive shares.
static unsigned short shared;

static void note(unsigned short chain)
{
    // 0 is none, for chain as for shared: less one, it wraps to the most.
    if ((unsigned short)(chain - 1) < (unsigned short)(shared - 1))
        shared = chain;
}

// Every link of the FAT, in order, and every slot of every directory, each
// directory once and in the order of its first cluster, held to the chains
// judged: another chain that shares a cluster with one of them links into
// it from a cluster not its own, or starts inside it. Returns the first
// chain shared, 0 for none. Other files' own soundness is not ours to judge:
// a directory that breaks off only ends its walk.
static unsigned short drive_shares()
{
    shared = 0;
    for (unsigned long c = 2; c < fat.clusters; c++)
        note(runs_shared(next_cluster(c), c, 0));
    dirs.dir = (unsigned long *)(runs.run + runs.count);
    dirs.room = ((unsigned)__lent_end - (unsigned)dirs.dir) / sizeof(unsigned long);
    dirs.count = dirs.at = 0;
    unsigned long dir = disk.root_cluster;
    do {
        start_walk(dir);
        const dir_slot *s;
        while ((s = next_slot()) != nullptr) {
            if (s->name[0] == '.')
                continue;
            unsigned long first = first_cluster(s);
            note(runs_shared(first, walk.sector - 1, walk.slot));
            // A cluster past the drive ends its walk at once; 0 would end them all.
            if ((s->attr & dos_attr_directory) && first > 1 && !dirs_add(first)) {
                runs.full = 1;
                return 0;
            }
        }
    } while ((dir = dirs_next()) != 0);
    return shared;
}

// When a chain is shared, the path is walked again to name it. A room too
// small for the tables leaves the drive unchecked.
int dos_check_entries(const char *path, char *bad, int only)
{
    only_named = only;
    unsigned kept = (unsigned)__kept_paragraphs;
    if (int21_resize_block(kept + (unsigned)__lent_paragraphs) != 0)
        return dos_entries_unchecked;
    int21_flush_buffers();
    // A room filled by the check of a listing before says nothing of this one.
    runs.full = 0;
    // wanted is 0 still: only a sound check reads on, and its drive_shares()
    // was 0.
    int result = read_layout(path) ? check_path(path, bad) : dos_entries_unchecked;
    if (result == dos_entries_sound && (wanted = drive_shares()) != 0)
        result = check_path(path, bad);
    if (runs.full)
        result = dos_entries_unchecked;
    int21_resize_block(kept);
    return result;
}
