// What makes a DOS 8.3 file name the program can hand to a command. Upper
// case only, as DOS keeps names: under Windows 95 a copy to a lower-case
// name gets a long-name entry too, two directory slots instead of one.
#include "names.h"

int is_short_name(const char *name)
{
    int base = 0, ext = -1;
    for (; *name != 0; name++) {
        if (*name == '.') {
            if (ext >= 0)
                return 0;
            ext = 0;
        } else if (*name == '\\' || *name == ':' || (*name >= 'a' && *name <= 'z') ||
                   !is_command_safe_char(*name)) {
            return 0;
        } else if (ext >= 0) {
            ext++;
        } else {
            base++;
        }
    }
    return base >= 1 && base <= 8 && ext != 0 && ext <= 3;
}
