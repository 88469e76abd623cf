// The program's texts, in the one place the program and its tests take them
// from: templates, with W and the names as placeholders (console.h). Macros,
// so that each stays a string literal where the program prints it.
// tools/texts/pack_texts.py and tools/emu/fixtures.py parse this file and the
// project headers it includes: keep to a #define of string literals,
// placeholders and earlier TEXT_ names.
#ifndef REORDER_TEXTS_H
#define REORDER_TEXTS_H

#include "../console/console.h"
#include "../names/deleted_names.h"
// /?'s list of the exit statuses, which the build makes from exit_statuses.h.
#include "exit_status_list.h"

// The INF directory and its holding directory, as every path, search and
// command names them; NAME is a file's name. The commands that prepare the
// INF directory and copy ours in write it "\inf", as the program has always
// sent them; DOS takes either case.
#define TEXT_INF_DIR W_DIR "\\INF"
#define TEXT_INF_DIR_AS_PREPARED W_DIR "\\inf"
#define TEXT_HOLDING_DIR TEXT_INF_DIR "\\TEMP"
#define TEXT_INF_FILES TEXT_INF_DIR "\\*.inf"
#define TEXT_HELD_FILES TEXT_HOLDING_DIR "\\*.inf"
#define TEXT_INF_DIR_ALL TEXT_INF_DIR "\\*.*"
#define TEXT_HOLDING_DIR_ALL TEXT_HOLDING_DIR "\\*.*"
#define TEXT_IN_INF_DIR TEXT_INF_DIR "\\" NAME
#define TEXT_IN_HOLDING_DIR TEXT_HOLDING_DIR "\\" NAME
#define TEXT_OURS_IN_INF_DIR TEXT_INF_DIR "\\" TARGET_INF
#define TEXT_OLD_COPY TEXT_INF_DIR_AS_PREPARED "\\" TARGET_INF
#define TEXT_OLD_HELD_COPY TEXT_HOLDING_DIR "\\" TARGET_INF
#define TEXT_SOURCE_IN_INF_DIR TEXT_INF_DIR "\\" SOURCE_INF
#define TEXT_SOURCE_IN_HOLDING_DIR TEXT_HOLDING_DIR "\\" SOURCE_INF

// The commands.
#define TEXT_CMD_MAKE_HOLDING_DIR "md " TEXT_HOLDING_DIR
#define TEXT_CMD_REMOVE_HOLDING_DIR "rd " TEXT_HOLDING_DIR
#define TEXT_CMD_DELETE_OLD_COPY "del " TEXT_OLD_COPY
#define TEXT_CMD_DELETE_OLD_HELD_COPY "del " TEXT_OLD_HELD_COPY
#define TEXT_CMD_DELETE_STALE_INF "del " TEXT_INF_DIR_AS_PREPARED "\\" TEXT_DELETED_INF
#define TEXT_CMD_DELETE_INDEX "del " TEXT_INF_DIR_AS_PREPARED "\\" TEXT_DELETED_INDEX
#define TEXT_CMD_DELETE_DATA "del " TEXT_INF_DIR_AS_PREPARED "\\" TEXT_DELETED_DATA
#define TEXT_CMD_COPY_OURS_IN "copy " SOURCE_INF " " TEXT_OLD_COPY
// A pass's move of a file: a copy (a TYPE for an empty, hidden or system
// one) and a delete.
#define TEXT_CMD_COPY_OUT "copy " TEXT_IN_INF_DIR " " TEXT_HOLDING_DIR
#define TEXT_CMD_COPY_BACK "copy " TEXT_IN_HOLDING_DIR " " TEXT_INF_DIR
#define TEXT_CMD_TYPE_OUT "type " TEXT_IN_INF_DIR " > " TEXT_IN_HOLDING_DIR
#define TEXT_CMD_TYPE_BACK "type " TEXT_IN_HOLDING_DIR " > " TEXT_IN_INF_DIR
#define TEXT_CMD_DELETE_IN_INF_DIR "del " TEXT_IN_INF_DIR
#define TEXT_CMD_DELETE_IN_HOLDING_DIR "del " TEXT_IN_HOLDING_DIR

#define TEXT_BAD_ARGUMENT "\nThis program takes no argument but /? or /Y; /? tells what they do.\n"

#define TEXT_USAGE \
    "\nThis program makes our INF file, " SOURCE_INF ", the first INF file of the\n" \
    "INF directory of Windows 95, so that Windows 95 finds it first.\n\n" \
    "Run it at the DOS prompt from the directory that holds " SOURCE_INF ".\n" \
    "It moves every INF file of the INF directory into its TEMP directory,\n" \
    "copies " SOURCE_INF " in as " TARGET_INF ", and moves the others back.\n" \
    "With /Y it goes on without asking for a key.\n\n" \
    TEXT_EXIT_STATUS_LIST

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

// The environment listing goes to ENVTEMP.TXT in C:'s current directory.
#define TEXT_LISTING_NOT_WRITTEN \
    "\nWe can not write the environment listing to C:ENVTEMP.TXT (in the current\n" \
    "directory of drive C:): the disk may be full or write-protected.\n" \
    "Nothing has been changed.\n"
#define TEXT_LISTING_IN_WAY \
    "\nWe can not delete C:ENVTEMP.TXT (in the current directory of drive C:),\n" \
    "left from before, to write the environment listing there.\n" \
    "Please remove it and run this program again. Nothing has been changed.\n"

// NAME is the empty file's path, on a line of its own: W is a long one.
#define TEXT_EMPTY_UNMOVABLE \
    "\nThis INF file is empty:\n" NAME "\n" \
    "The command that moves an empty file is too long for DOS with this\n" \
    "Windows 95 system directory. Please remove the empty file and run\n" \
    "this program again. Nothing has been changed.\n"

#define TEXT_ANNOUNCE \
    "\nWe found the Windows 95 system directory is\n" W_DIR "\n\n" \
    "The following process will be done.\n\n" \
    "1. Move all the .INF files in " W_DIR "\\INF to " W_DIR "\\INF\\TEMP.\n" \
    "2. Copy our INF file to " W_DIR "\\INF.\n" \
    "3. Move all the files back to " W_DIR "\\INF.\n\n" \
    "The action will make the currently installed INF file being\n" \
    "the first one in this directory. And this will not affect the\n" \
    "system's normal operation. If you skip this action, Windows 95\n" \
    "may not be able to find the currently installed device.\n\n" \
    "Press any key to continue, or ESC to skip.\n"

#define TEXT_ANSWERED_BY_SWITCH "/Y was given, so we go on without a key.\n"

// Standard input was a file or a device with nothing left to read.
#define TEXT_NO_KEY "\nNo key could be read. Nothing has been changed.\n"

#define TEXT_MISSING_SOURCE \
    "\nThe " SOURCE_INF " file must be placed in the same directory as this\nprogram file.\n\n"

#define TEXT_SOURCE_AMONG_MOVED \
    "\nThis program moves the INF files of " W_DIR "\\INF, so it can not take\n" \
    "the " SOURCE_INF " file from there. Please put it in another directory\n" \
    "with this program, and run this program there.\nNothing has been changed.\n\n"

// The run's progress; a pass prints its files' pattern after the first.
#define TEXT_CREATE_HOLDING_DIR "Create temp diretory...\n"
#define TEXT_MOVING_OUT "Moving file " NAME "\n"
#define TEXT_COPY_OURS "Copy our INF file.\n"
#define TEXT_MOVING_BACK "moving file " NAME " back.\n"
#define TEXT_REMOVE_HOLDING_DIR "Remove temp directory.\n"

#define TEXT_NOTHING_MOVED "No INF file has been moved.\n\n"

#define TEXT_NO_INF_DIR "\nWe can not find the INF directory " W_DIR "\\INF.\n" TEXT_NOTHING_MOVED

// A file in the way adds the advice.
#define TEXT_NO_HOLDING_DIR "\nWe can not create the temp directory " W_DIR "\\INF\\TEMP.\n"
#define TEXT_FILE_IN_WAY "Please remove the file of that name and run this program again.\n"

// Printed before the entry check, which reads the whole drive's FAT and
// directories: on a large drive it takes a while.
#define TEXT_CHECKING_DISK "Checking the disk...\n"

// What a damaged disk needs before a further run.
#define TEXT_CHECK_DISK "check the disk with SCANDISK\nor CHKDSK /F before you run this program again.\n"

// NAME is the full path of an entry that the FAT does not bear out.
#define TEXT_ENTRY_DAMAGED \
    "\nThe entry\n" NAME "\n" \
    "does not agree with the FAT: the disk is damaged. Nothing has been changed.\n" \
    "Please " TEXT_CHECK_DISK "\n"

// A TEMP from before that is damaged, or holds files of its own.
#define TEXT_HOLDING_DIR_DAMAGED \
    "\nWe can not use the temp directory " W_DIR "\\INF\\TEMP left from before: it\n" \
    "holds other files, or the disk is damaged. Nothing has been changed.\n" \
    "Please move out any files of yours, and " TEXT_CHECK_DISK "\n"

// NAME is the old copy's path.
#define TEXT_OLD_COPY_LEFT \
    "\nWe can not delete the old " NAME ".\nPlease remove it and run this program again.\n" \
    TEXT_NOTHING_MOVED

#define TEXT_COMPLETED \
    "\nCompleted successfully!\n\nYou should now click Start\\Settings\\Control Panel\\Network icon\n" \
    "Remove all the existing adapters, and add our Adapter.\nThen reboot your system.\n\n"

// The summary of a run that did not complete.
#define TEXT_INCOMPLETE "\nThe process did not complete.\n"
#define TEXT_STOPPED "\nThe process was stopped by Ctrl-C.\n"
#define TEXT_HELD_HEAD "These INF files are still in " W_DIR "\\INF\\TEMP:\n"
#define TEXT_HELD "  " NAME "\n"
#define TEXT_HELD_DIFFERS "  " NAME ", which differs from " W_DIR "\\INF\\" NAME "\n"
#define TEXT_NOT_FIRST "Our INF file is not the first whole INF file in " W_DIR "\\INF.\n"
#define TEXT_BEFORE_OURS_HEAD "These INF files stand before it:\n"
#define TEXT_BEFORE_OURS "  " NAME "\n"
// A name a command can not carry: no run moves the file.
#define TEXT_NAME_UNUSABLE "  " NAME " (DOS commands can not take its name)\n"
// A critical error the program failed; NAME is the drive's letter.
#define TEXT_DRIVE_ERROR "Drive " NAME ": reported an error. Please " TEXT_CHECK_DISK
#define TEXT_DEVICE_ERROR "A device reported an error.\n"
#define TEXT_DELETED \
    "No file was deleted but " TARGET_INF ", " TEXT_DELETED_INF ", " TEXT_DELETED_INDEX " and " TEXT_DELETED_DATA ".\n"
// A copy that the free space DOS reports could not hold was not tried.
#define TEXT_DISK_FULL "The disk is too full to copy every INF file: please make room on it.\n"
// What the user must do first, where running again alone can not help; then the advice.
#define TEXT_KEEP_ONE_FIRST "Of each file named twice, keep the one you need and delete the other.\n"
#define TEXT_RENAME_FIRST "Rename each file whose name DOS commands can not take.\n"
#define TEXT_THEN_RUN_AGAIN \
    "Then run this program again, and do not add our Adapter until it\n" \
    "has completed successfully.\n\n"
#define TEXT_RUN_AGAIN \
    "Run this program again to finish moving the files, and do not\n" \
    "add our Adapter until it has completed successfully.\n\n"

#endif
