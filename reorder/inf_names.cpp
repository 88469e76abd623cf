// The two INF names. Each sits in a 13-byte field behind a five-byte tag, so
// a vendor can find and patch it in the binary; the code reaches them only
// through the pointers, never as constants.
#include "../console/console.h"

struct inf_name_field {
    unsigned char tag[5];
    char name[13];
};

// One object, so that each tag stays directly before its field.
static struct {
    inf_name_field source;
    inf_name_field target;
} inf_names = {
    {{0x50, 0x09, 0x22, 0x01, 0x00}, "NETINF.INF"},
    {{0x50, 0x09, 0x22, 0x02, 0x00}, "QUILMARK.INF"},
};

char *volatile source_inf_name = inf_names.source.name;
char *volatile target_inf_name = inf_names.target.name;
