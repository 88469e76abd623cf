// The Ctrl-C note, shared by the INT 23h handler and EXEC.
#ifndef PLATFORM_INT21_BREAK_H
#define PLATFORM_INT21_BREAK_H

extern "C" volatile unsigned char break_seen;

#endif
