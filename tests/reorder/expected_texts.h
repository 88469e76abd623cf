// The program's own texts, as the tests expect them before the console's CRs:
// the templates of reorder/texts.h with W and the names filled in.
#ifndef TESTS_REORDER_EXPECTED_TEXTS_H
#define TESTS_REORDER_EXPECTED_TEXTS_H

#include <string>

#include "reorder/texts.h"

// The template with its placeholders filled in; NAME is the name given.
inline std::string program_text(const std::string &text, const std::string &name = "",
                                const std::string &w = "C:\\WINDOWS", const std::string &source = "NETINF.INF",
                                const std::string &target = "QUILMARK.INF")
{
    std::string out;
    for (char c : text) {
        if (c == W_DIR[0])
            out += w;
        else if (c == NAME[0])
            out += name;
        else if (c == SOURCE_INF[0])
            out += source;
        else if (c == TARGET_INF[0])
            out += target;
        else
            out += c;
    }
    return out;
}

inline const std::string not_found_text = TEXT_NO_WINDOWS_DIR;

inline const std::string unusable_text = TEXT_UNUSABLE_WINDOWS_DIR;

// The check's line comes first: the announcement follows a sound check.
inline std::string announcement_text(const std::string &w)
{
    return TEXT_CHECKING_DISK + program_text(TEXT_ANNOUNCE, "", w);
}

inline std::string missing_text(const std::string &name)
{
    return program_text(TEXT_MISSING_SOURCE, "", "", name);
}

inline const std::string completed_text = TEXT_COMPLETED;

#endif
