// The directories a walk of the whole drive has met, by first cluster, so
// that each is read once however many slots name it, and in ascending order,
// which keeps the FAT sectors their chains take in ascending order too.
// Portable: both backends' checks can use it.
#ifndef PLATFORM_DIR_LIST_H
#define PLATFORM_DIR_LIST_H

// In ascending order in a room the caller lends; the top bit marks one walked.
struct dir_list {
    unsigned long *dir;
    unsigned count, room;
    unsigned at;   // no directory below it is left to walk
};
extern dir_list dirs;

// Adds the directory of this first cluster once; 0 when the room is full.
int dirs_add(unsigned long cluster);

// The lowest directory not yet walked, now marked walked; 0 when none is left.
unsigned long dirs_next();

#endif
