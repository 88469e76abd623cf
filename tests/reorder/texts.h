// The program's own texts, as the tests expect them before the console's CRs.
#ifndef TESTS_REORDER_TEXTS_H
#define TESTS_REORDER_TEXTS_H

#include <string>

inline const std::string not_found_text =
    "\nWe can not find the Windows 95 system directory.\nPlease make sure you execute this program under\n"
    "Windows 95 system.\n";

inline const std::string unusable_text =
    "\nWe found the Windows 95 system directory, but its name is empty,\n"
    "too long, or holds characters that DOS commands can not take.\nNothing has been changed.\n";

inline std::string announcement_text(const std::string &w)
{
    return "\nWe found the Windows 95 system directory is\n" + w +
           "\n\nThe following process will be done.\n\n1. Move all the .INF files in " + w + "\\INF to " + w +
           "\\INF\\TEMP.\n2. Copy our INF file to " + w + "\\INF.\n3. Move all the files back to " + w +
           "\\INF.\n\n"
           "The action will make the currently installed INF file being\n"
           "the first one in this directory. And this will not affect the\n"
           "system's normal operation. If you skip this action, Windows 95\n"
           "may not be able to find the currently installed device.\n\n"
           "Press any key to continue, or ESC to skip.\n";
}

inline std::string missing_text(const std::string &name)
{
    return "\nThe " + name + " file must be placed in the same directory as this\nprogram file.\n\n";
}

inline const std::string completed_text =
    "\nCompleted successfully!\n\nYou should now click Start\\Settings\\Control Panel\\Network icon\n"
    "Remove all the existing adapters, and add our Adapter.\nThen reboot your system.\n\n";

#endif
