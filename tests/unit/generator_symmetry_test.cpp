#include <gtest/gtest.h>

#include <string>

#include "generator/symmetry.h"

namespace kelvarin::generator {
namespace {

// A 6 x 6 puzzle and the copy of it turned a quarter turn counterclockwise:
// the marked large box open E opens N once turned, the small one open N
// opens W.
constexpr const char* kPuzzle = "######\n#----#\n#-#--#\n#--#-#\n#-HA@#\n######\n";
constexpr const char* kTurned = "######\n#---@#\n#--#D#\n#-#-G#\n#----#\n######\n";

TEST(GeneratorSymmetry, TurnedAndMirroredCopiesShareOneForm) {
    const std::string canonical = CanonicalText(kPuzzle);
    const struct {
        const char* name;
        const char* text;
    } copies[] = {
        {"the puzzle itself", kPuzzle},
        {"quarter turn counterclockwise", kTurned},
        {"half turn", "######\n#@CF-#\n#-#--#\n#--#-#\n#----#\n######\n"},
        {"mirror left to right", "######\n#----#\n#--#-#\n#-#--#\n#@CH-#\n######\n"},
        {"mirror in the main diagonal", "######\n#----#\n#-#-G#\n#--#B#\n#---@#\n######\n"},
    };
    for (const auto& copy : copies) EXPECT_EQ(CanonicalText(copy.text), canonical) << copy.name;
}

TEST(GeneratorSymmetry, OtherPuzzlesKeepTheirOwnForm) {
    const std::string canonical = CanonicalText(kPuzzle);
    const char* others[] = {
        // Mirrored in the diagonal without turning the boxes' open sides.
        "######\n#----#\n#-#-H#\n#--#A#\n#---@#\n######\n",
        // One wall more.
        "######\n#----#\n#-##-#\n#--#-#\n#-HA@#\n######\n",
    };
    for (const char* other : others) EXPECT_NE(CanonicalText(other), canonical) << other;
}

// A board wider than high has no quarter turn that keeps its size, so its
// copy standing on end is a puzzle of another size.
TEST(GeneratorSymmetry, QuarterTurnsOnlyForSquares) {
    const std::string wide = "#####\n#@A-#\n#####\n";
    const std::string mirrored = "#####\n#-C@#\n#####\n";
    const std::string upright = "###\n#@#\n#B#\n#-#\n###\n";
    EXPECT_EQ(CanonicalText(mirrored), CanonicalText(wide));
    EXPECT_NE(CanonicalText(upright), CanonicalText(wide));
    EXPECT_EQ(CanonicalText(upright).size(), upright.size());
}

}  // namespace
}  // namespace kelvarin::generator
