// The summary of a run that did not complete: which INF files are stuck
// where, and what the user can do about them.
#include "reorder.h"
#include "state.h"
#include "../console/console.h"
#include "packed_texts.h"   // reorder/texts.h, packed by the build

// Lists the INF files left in TEMP, naming the different file that W\INF
// holds under the same name; returns 1 when there was such a pair.
static int list_held()
{
    dos_find_record held;
    int pairs = 0;
    int r = find_first_at(TEXT_HELD_FILES, nullptr, &held);
    if (r == 0)
        print_text(TEXT_HELD_HEAD);
    for (; r == 0; r = dos_find_next(&held)) {
        int differs = size_of(TEXT_IN_INF_DIR, held.name) >= 0 &&
                      compare_files_at(TEXT_IN_HOLDING_DIR, TEXT_IN_INF_DIR, held.name) != bytes_same;
        print_text(differs ? TEXT_HELD_DIFFERS : TEXT_HELD, held.name);
        pairs |= differs;
    }
    return pairs;
}

// Lists the INF files that stand before ours in W\INF; returns 1 when one of
// them has a name no command can carry, which no run can move.
static int list_before_ours()
{
    dos_find_record before;
    int unusable = 0;
    const char *head = TEXT_BEFORE_OURS_HEAD;   // before the first, then nothing
    for (int r = find_first_at(TEXT_INF_FILES, nullptr, &before);
         r == 0 && !same_name(before.name, target_inf_name); r = dos_find_next(&before)) {
        print_text(head);
        head = "";
        int odd = !is_command_safe(before.name);
        print_text(odd ? TEXT_NAME_UNUSABLE : TEXT_BEFORE_OURS, before.name);
        unusable |= odd;
    }
    return unusable;
}

// The drive that reported a critical error, as a text of one letter; a
// static's second byte is NUL without a store.
static void print_drive_error(int drive)
{
    static char letter[2];
    letter[0] = (char)drive;
    print_text(drive == '?' ? TEXT_DEVICE_ERROR : TEXT_DRIVE_ERROR, letter);
}

void print_incomplete(int stopped, int drive)
{
    print_text(stopped ? TEXT_STOPPED : TEXT_INCOMPLETE);
    int pairs = list_held();
    int unusable = 0;
    if (!ours_first()) {
        print_text(TEXT_NOT_FIRST);
        if (size_of(TEXT_OURS_IN_INF_DIR, nullptr) >= 0)
            unusable = list_before_ours();
    }
    print_text(TEXT_DELETED);
    if (drive)
        print_drive_error(drive);
    if (disk_too_full)
        print_text(TEXT_DISK_FULL);
    if (pairs)
        print_text(TEXT_KEEP_ONE_FIRST);
    if (unusable)
        print_text(TEXT_RENAME_FIRST);
    print_text(pairs | unusable | disk_too_full ? TEXT_THEN_RUN_AGAIN : TEXT_RUN_AGAIN);
}
