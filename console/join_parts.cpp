// Builds a command line or path from up to four pieces.
#include "console.h"

void join_parts(char *dest, const char *piece1, const char *piece2, const char *piece3,
                const char *piece4)
{
    const char *pieces[] = {piece1, piece2, piece3, piece4};
    for (const char *piece : pieces)
        for (; piece != nullptr && *piece != 0; piece++)
            *dest++ = *piece;
    *dest = 0;
}
