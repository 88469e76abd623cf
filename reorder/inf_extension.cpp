// Whether a name is an INF file's, by its extension.
#include "reorder.h"

int is_inf_name(const char *name)
{
    const char *dot = nullptr;
    for (; *name != 0; name++)
        if (*name == '.')
            dot = name;
    return dot != nullptr && same_name(dot, ".INF");
}
