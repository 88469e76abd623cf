// The program's own texts, as the tests expect them before the console's CRs:
// put together from the program's pieces in reorder/texts.h.
#ifndef TESTS_REORDER_TEXTS_H
#define TESTS_REORDER_TEXTS_H

#include <string>

#include "reorder/texts.h"

inline const std::string not_found_text = TEXT_NO_WINDOWS_DIR;

inline const std::string unusable_text = TEXT_UNUSABLE_WINDOWS_DIR;

inline std::string announcement_text(const std::string &w)
{
    return TEXT_ANNOUNCE_FOUND + w + TEXT_ANNOUNCE_STEPS + w + TEXT_ANNOUNCE_TO + w + TEXT_ANNOUNCE_COPY + w +
           TEXT_ANNOUNCE_BACK + w + TEXT_ANNOUNCE_END TEXT_ANNOUNCE_ASK;
}

inline std::string missing_text(const std::string &name)
{
    return TEXT_MISSING_BEFORE + name + TEXT_MISSING_AFTER;
}

inline const std::string completed_text = TEXT_COMPLETED;

#endif
