/*
 * Turns one set of measures into a JSON object whose keys keep the order of the assignments, as
 * ordered_json does not sort them.
 */
#include "measures_json.h"

#include <cmath>

namespace kelvarin::cli {
// Shares and ratios to four places, so that the text is the same everywhere.
namespace {

// Scales, rounds to a whole number and scales back: 0.66667 becomes 6666.7, then 6667, then
// 0.6667.
double Rounded(double value) { return std::round(value * 10000) / 10000; }

}  // namespace

nlohmann::ordered_json MeasuresJson(const rating::Measures& m) {
    nlohmann::ordered_json json;
    json["moves"] = m.moves;
    json["boxMoves"] = m.boxMoves;
    json["walkingShare"] = Rounded(m.walkingShare);
    json["configurations"] = m.configurations;
    json["solvableConfigurations"] = m.solvableConfigurations;
    json["branching"] = Rounded(m.branching);
    json["nonLosingPerDecision"] = Rounded(m.nonLosingPerDecision);
    json["oneOptionShare"] = Rounded(m.oneOptionShare);
    json["losingShare"] = Rounded(m.losingShare);
    // A negative value is written as null, while 0 counts as a value and stays 0.
    json["nearDeadEnd"] = m.nearDeadEnd >= 0 ? nlohmann::ordered_json(m.nearDeadEnd) : nullptr;
    json["plainBoxShare"] = Rounded(m.plainBoxShare);
    json["boxEntries"] = m.boxEntries;
    json["boxExits"] = m.boxExits;
    json["floorShare"] = Rounded(m.floorShare);
    json["corridorShare"] = Rounded(m.corridorShare);
    json["boxesPer10Floor"] = Rounded(m.boxesPer10Floor);
    json["wallLines"] = m.wallLines;
    json["score"] = Rounded(m.score);
    // Graded from the unrounded score, so rounding cannot carry it over a grade's boundary.
    json["grade"] = rating::GradeName(rating::GradeOf(m.score));
    return json;
}

}  // namespace kelvarin::cli
