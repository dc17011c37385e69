/*
 * Formats the load failure message into the caller's buffer, which must outlive the returned
 * message because that only points into it.
 */
#include "app/notices.h"

#include <algorithm>
#include <cstdio>

namespace kelvarin {

Message LoadFailureMessage(const std::array<char, PuzzlePathCapacity>& path,
                           PuzzleFileResult result, LoadFailureText& text) {
    // Without a terminator the length is the whole array, and the precision keeps snprintf within
    // it.
    const auto pathLength = std::find(path.begin(), path.end(), '\0') - path.begin();
    const std::string_view reason = PuzzleFileResultText(result);
    std::snprintf(text.data(), text.size(), LoadFailureFormat, static_cast<int>(pathLength),
                  path.data(), static_cast<int>(reason.size()), reason.data());
    return {text.data(), LoadFailureCaption, MessageIcon::Warning};
}

}  // namespace kelvarin
