// The entry that the startup stub (start.S) calls once the stack, BSS and
// memory block are set up; its result is the exit status. Whichever program
// links the stub defines it: ours in reorder/entry.cpp, each test tool in its
// own file.
#ifndef PLATFORM_INT21_START_H
#define PLATFORM_INT21_START_H

extern "C" int com_main();

#endif
