// Whether the run did what it is for: our INF file the first of W\INF, whole.
#include "reorder.h"
#include "state.h"
#include "../console/console.h"

int ours_first()
{
    dos_find_record first;
    fill_text(cmd_line, W_DIR "\\INF\\*.inf");
    if (dos_find_first(cmd_line, dos_mask_all_files, &first) != 0 || !same_name(first.name, target_inf_name))
        return 0;
    return compare_files_at(SOURCE_INF, W_DIR "\\INF\\" TARGET_INF, nullptr) == bytes_same;
}
