// Whether the run did what it is for: our INF file the first of W\INF, whole.
#include "reorder.h"
#include "state.h"
#include "../console/console.h"
#include "packed_texts.h"   // reorder/texts.h, packed by the build

int ours_first()
{
    dos_find_record first;
    if (find_first_at(TEXT_INF_FILES, nullptr, &first) != 0 || !same_name(first.name, target_inf_name))
        return 0;
    return compare_files_at(SOURCE_INF, TEXT_OURS_IN_INF_DIR, nullptr) == bytes_same;
}
