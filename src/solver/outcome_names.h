#pragma once

#include "solver/solver.h"

namespace kelvarin::solver {

// The names the CLI's JSON and the browser edition's worker give a
// search's outcome and the reason it stopped; one spelling for both.
constexpr const char* OutcomeName(Outcome outcome) {
    switch (outcome) {
        case Outcome::Solved:
            return "solved";
        case Outcome::Unsolvable:
            return "unsolvable";
        case Outcome::Limit:
            break;
    }
    return "limit";
}

constexpr const char* StopName(Stop stop) {
    switch (stop) {
        case Stop::States:
            return "states";
        case Stop::Memory:
            return "memory";
        case Stop::Time:
            return "time";
        case Stop::Cancelled:
            return "cancelled";
        case Stop::OutOfMemory:
            return "out-of-memory";
        case Stop::None:
            break;
    }
    return "none";
}

}  // namespace kelvarin::solver
