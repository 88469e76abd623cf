// Whether a name is an INF file's, by its extension.
#include "names.h"

int has_inf_extension(const char *name)
{
    const char *dot = nullptr;
    for (; *name != 0; name++)
        if (*name == '.')
            dot = name;
    return dot != nullptr && same_name(dot, ".INF");
}
