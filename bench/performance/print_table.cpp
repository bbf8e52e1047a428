/*
 * Prints measured figures to standard output in two forms: an aligned table for reading, and
 * tab-separated lines written by bench::print_record. Both take the goal's wording from goal_text;
 * only the table adds the ratio and the verdict.
 */
#include <cstdio>

#include "figures.hpp"
#include "record.hpp"

namespace performance {

namespace {

std::string goal_text(const Figure& figure) {
    // The std::string returned copies this buffer before it goes out of scope.
    char text[32];
    switch (figure.goal) {
    case Goal::ratio_at_most:
        std::snprintf(text, sizeof text, "<= %.2f", figure.goal_ratio);
        return text;
    case Goal::ratio_at_least:
        std::snprintf(text, sizeof text, ">= %.2f", figure.goal_ratio);
        return text;
    case Goal::none:
        break;
    }
    return "";
}

std::string verdict(const Figure& figure) {
    if (figure.goal == Goal::none) {
        return "";
    }
    return figure.met() ? "met" : "MISSED";
}

} // namespace

void print_table(const std::vector<Figure>& figures) {
    std::printf("| %-40s | %12s | %12s | %-12s | %6s | %7s | %-6s |\n", "figure", "value",
                "baseline", "baseline is", "ratio", "goal", "");
    // A rule spans its column and the space on either side: 40 + 2 = 42 for the name.
    std::printf("|%s|%s|%s|%s|%s|%s|%s|\n", std::string(42, '-').c_str(),
                std::string(14, '-').c_str(), std::string(14, '-').c_str(),
                std::string(14, '-').c_str(), std::string(8, '-').c_str(),
                std::string(9, '-').c_str(), std::string(8, '-').c_str());
    for (const Figure& figure : figures) {
        // The number, a space and the unit fill 8 + 1 + 3 = 12 places, the heading's width.
        std::printf("| %-40s | %8.2f %-3s | %8.2f %-3s | %-12s | %6.2f | %7s | %-6s |\n",
                    figure.name.c_str(), figure.value, figure.unit.c_str(), figure.baseline,
                    figure.unit.c_str(), figure.baseline_name.c_str(), figure.ratio(),
                    figure.goal == Goal::none ? "-" : goal_text(figure).c_str(),
                    verdict(figure).c_str());
    }
}

void print_records(const std::vector<Figure>& figures) {
    for (const Figure& figure : figures) {
        // Filled by position, so the order here must follow the fields of bench::Record.
        bench::print_record({figure.name, figure.unit, figure.value, figure.baseline,
                             figure.baseline_name, goal_text(figure)});
    }
}

} // namespace performance
