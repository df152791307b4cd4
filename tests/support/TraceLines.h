#pragma once
// Reading the captured trace in tests: the lines of one kind, without their time stamps.

#include <string>
#include <vector>

#include "engine/base/Trace.h"

namespace enginetest {

// The captured lines of kind ("log", "effect", ...), each without its stamp and kind.
inline std::vector<std::string> tracedLines(const std::string& kind) {
    std::vector<std::string> result;
    for (const std::string& line : engine::Trace::instance().captured()) {
        const auto space = line.find(' ');
        if (space == std::string::npos) continue;
        const std::string rest = line.substr(space + 1);
        if (rest.rfind(kind + " ", 0) == 0)
            result.push_back(rest.substr(kind.size() + 1));
        else if (rest == kind)
            result.push_back("");
    }
    return result;
}

}  // namespace enginetest
