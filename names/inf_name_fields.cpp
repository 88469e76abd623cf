// The program's two INF names in their tagged fields; the code reaches them
// only through the pointers of reorder/state.h, never as constants.
#include "names.h"

inf_name_fields inf_names = {
    tagged_field(source_name, "NETINF.INF"),
    tagged_field(target_name, "QUILMARK.INF"),
};
