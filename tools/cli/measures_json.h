#pragma once

#include <nlohmann/json.hpp>

#include "rating/rating.h"

namespace kelvarin::cli {

// The measures as `rate --json` and index.json give them: counts whole,
// shares and ratios rounded to four places, with the grade's name.
nlohmann::ordered_json MeasuresJson(const rating::Measures& measures);

}  // namespace kelvarin::cli
