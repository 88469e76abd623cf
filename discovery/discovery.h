// Finding the Windows directory in the interpreter's environment listing.
#ifndef DISCOVERY_DISCOVERY_H
#define DISCOVERY_DISCOVERY_H

// 1 with the last winbootdir= value in dest (max + 2 bytes), one longer
// than max cut one character past it; 0 with dest untouched.
int find_windows_dir(char *dest, int max);

enum { line_room = 256 };   // 255 characters and the NUL

// Reads the next line into buf (line_room bytes). 0 for a line ended by a line
// feed, -1 at end of data or on a read error. A line too long for buf is
// read to its line feed and comes back empty.
int read_line(int handle, char *buf);

#endif
