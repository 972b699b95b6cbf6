// One line per figure that scripts/bench gathers into its table: name, value, the reference measured
// in the same run (or the goal, when the figure has no reference), and their ratio.
#pragma once

#include <cstdio>

namespace sp::bench {

/// Prints "FIGURE<TAB>name<TAB>value unit<TAB>reference unit<TAB>ratio<TAB>goal"; a reference <= 0
/// prints "-" for it and the ratio.
inline void printFigure(const char* name, double value, const char* unit, double reference, const char* goal) {
    if (reference > 0.0)
        std::printf("FIGURE\t%s\t%.1f %s\t%.1f %s\t%.2fx\t%s\n", name, value, unit, reference, unit, value / reference,
                    goal);
    else
        std::printf("FIGURE\t%s\t%.1f %s\t-\t-\t%s\n", name, value, unit, goal);
    std::fflush(stdout);
}

}  // namespace sp::bench
