// The program's texts, in the one place the program and its tests take them
// from. Macros, so that each stays a string literal where the program prints
// it, run together with its neighbours as before; a text with names or W in
// it is split where they go. tests/e2e/fixtures.py parses this file: keep to
// a #define of string literals and earlier TEXT_ names.
#ifndef REORDER_TEXTS_H
#define REORDER_TEXTS_H

#define TEXT_BAD_ARGUMENT "\nThis program takes no argument but /?, which tells what it does.\n"

// Around the source name: its first line ends in the second text.
#define TEXT_USAGE_BEGIN "\nThis program makes our INF file, "
#define TEXT_USAGE_FIRST_LINE_END ", the first INF file of the\n"

#define TEXT_BAD_SOURCE_FIELD \
    "\nThe source INF name in this program is not a usable DOS file name.\n" \
    "Nothing has been changed.\n"
#define TEXT_BAD_TARGET_FIELD \
    "\nThe target INF name in this program is not a usable DOS file name\n" \
    "ending in .INF. Nothing has been changed.\n"

#define TEXT_NO_WINDOWS_DIR \
    "\nWe can not find the Windows 95 system directory.\n" \
    "Please make sure you execute this program under\nWindows 95 system.\n"
#define TEXT_UNUSABLE_WINDOWS_DIR \
    "\nWe found the Windows 95 system directory, but its name is empty,\n" \
    "too long, or holds characters that DOS commands can not take.\n" \
    "Nothing has been changed.\n"

// The announcement: W after the first five, then the question.
#define TEXT_ANNOUNCE_FOUND "\nWe found the Windows 95 system directory is\n"
#define TEXT_ANNOUNCE_STEPS "\n\nThe following process will be done.\n\n1. Move all the .INF files in "
#define TEXT_ANNOUNCE_TO "\\INF to "
#define TEXT_ANNOUNCE_COPY "\\INF\\TEMP.\n2. Copy our INF file to "
#define TEXT_ANNOUNCE_BACK "\\INF.\n3. Move all the files back to "
#define TEXT_ANNOUNCE_END "\\INF.\n\n"
#define TEXT_ANNOUNCE_ASK \
    "The action will make the currently installed INF file being\n" \
    "the first one in this directory. And this will not affect the\n" \
    "system's normal operation. If you skip this action, Windows 95\n" \
    "may not be able to find the currently installed device.\n\n" \
    "Press any key to continue, or ESC to skip.\n"

// Around the source name.
#define TEXT_MISSING_BEFORE "\nThe "
#define TEXT_MISSING_AFTER " file must be placed in the same directory as this\nprogram file.\n\n"

// W, then the source name, then the rest.
#define TEXT_AMONG_BEFORE_W "\nThis program moves the INF files of "
#define TEXT_AMONG_BEFORE_SOURCE "\\INF, so it can not take\nthe "
#define TEXT_AMONG_AFTER \
    " file from there. Please put it in another directory\n" \
    "with this program, and run this program there.\nNothing has been changed.\n\n"

#define TEXT_NOTHING_MOVED "No INF file has been moved.\n\n"

// W, then the rest; a file in the way adds the advice.
#define TEXT_NO_HOLDING_DIR_BEFORE_W "\nWe can not create the temp directory "
#define TEXT_NO_HOLDING_DIR_AFTER_W "\\INF\\TEMP.\n"
#define TEXT_FILE_IN_WAY "Please remove the file of that name and run this program again.\n"

// W, the directory and the target name, then the rest.
#define TEXT_OLD_COPY_BEFORE "\nWe can not delete the old "
#define TEXT_OLD_COPY_AFTER ".\nPlease remove it and run this program again.\n" TEXT_NOTHING_MOVED

#define TEXT_COMPLETED \
    "\nCompleted successfully!\n\nYou should now click Start\\Settings\\Control Panel\\Network icon\n" \
    "Remove all the existing adapters, and add our Adapter.\nThen reboot your system.\n\n"
#define TEXT_INCOMPLETE "\nThe process did not complete.\n"

#endif
