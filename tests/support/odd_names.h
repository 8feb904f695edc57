#pragma once

#include <climits>
#include <string>
#include <vector>

namespace pathmoor::test {

/// Names of files and folders, as the kernel holds them, that the file layer must carry unchanged:
/// those that differ only in case, those that Windows cannot hold, and those that are spelled as
/// the file layer spells another.
inline std::vector<std::string> OddNames()
{
    return {"same",
            "SAME",
            "Same",
            "é",
            "É",
            "a:b",
            "a\uF03Ab",
            "a\\b",
            "*",
            "*.*",
            "?",
            " ",
            "dot.",
            "dot",
            "...",
            "-l",
            "new\nline",
            "\xFF",
            "\xED\xA0\x80",
            "\U0001F600",
            "NUL",
            "not-a.lnk",
            "<&\">",
            std::string(NAME_MAX, 'n'),
            std::string(NAME_MAX, 'N')};
}

}  // namespace pathmoor::test
