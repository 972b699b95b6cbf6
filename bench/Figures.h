// One line per figure that scripts/bench gathers into its table: name, value, the reference measured
// in the same run (or the goal, when the figure has no reference), and their ratio.
#pragma once

#include <cstdio>

namespace sp::bench {

/// Prints "FIGURE<TAB>name<TAB>value unit<TAB>reference unit<TAB>ratio<TAB>goal"; a reference <= 0
/// prints "-" for it and the ratio.
inline void printFigure(const char* name, double value, const char* unit, double reference, const char* goal) {
    // A benchmark reporter may be mid-line on standard output: start a line of our own.
    std::fflush(stdout);
    std::fputc('\n', stdout);
    // Three significant figures without exponents: 1234, 12.3, 0.123.
    const auto digits = [](double v) { return v >= 100.0 ? 0 : v >= 10.0 ? 1 : v >= 1.0 ? 2 : 3; };
    if (reference > 0.0)
        std::printf("FIGURE\t%s\t%.*f %s\t%.*f %s\t%.2fx\t%s\n", name, digits(value), value, unit, digits(reference),
                    reference, unit, value / reference, goal);
    else
        std::printf("FIGURE\t%s\t%.*f %s\t-\t-\t%s\n", name, digits(value), value, unit, goal);
    std::fflush(stdout);
}

}  // namespace sp::bench
