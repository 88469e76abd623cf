// Primitives each backend gives the portable command runner.
#ifndef PLATFORM_BACKEND_H
#define PLATFORM_BACKEND_H

// Byte at the offset in the environment block: NUL-separated NAME=value
// strings, ended by an empty one.
unsigned char backend_env_byte(unsigned offset);

// Runs the program with the tail (count byte, text, CR) and the inherited
// environment. Returns 0 when the program ran, 1 when it could not be
// found, opened or loaded.
int backend_exec(const char *program, const unsigned char *tail);

#endif
