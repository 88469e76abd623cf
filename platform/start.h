// The entry that the DOS build's startup stub (int21/start.S) calls once the
// stack, BSS and memory block are set up; its result is the exit status.
// Whichever program links the stub defines it: ours in reorder/entry.cpp,
// each DOS test tool in its own file. The host tests call ours.
#ifndef PLATFORM_START_H
#define PLATFORM_START_H

extern "C" int com_main();

#endif
