// Finding the Windows directory in the interpreter's environment listing.
#ifndef DISCOVERY_DISCOVERY_H
#define DISCOVERY_DISCOVERY_H

// What the listing gave: W, a listing without winbootdir=, none at all (the
// capture file could not be written, or was cut short), or none because a
// capture file from before could not be deleted, or must not be.
enum { listing_found, listing_without_key, listing_not_written, listing_in_way, listing_damaged };

// The listing's file, in drive C:'s current directory.
#define CAPTURE_FILE "c:envtemp.txt"

// The program's own judging of a capture file left from before, which a cut
// inside its del can leave over clusters a file written since took, so that
// a second del would free them: 1 when it may be deleted, else 0, having
// said why.
int capture_file_sound();

// listing_found with the last winbootdir= value in dest (max + 2 bytes), one
// longer than max cut one character past it; else dest untouched.
int find_windows_dir(char *dest, int max);

enum { line_room = 256 };   // 255 characters and the NUL

// Reads the next line into buf (line_room bytes). 0 for a line ended by a line
// feed, -1 at end of data or on a read error. A line too long for buf is
// read to its line feed and comes back empty.
int read_line(int handle, char *buf);

#endif
