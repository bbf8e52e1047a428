// A measured figure as one line of tab-separated fields, for the figures
// table (tools/figures.sh): figure, unit, value, baseline, what the baseline
// is, goal for the ratio of value to baseline. A figure without a baseline
// leaves the last three empty; one without a goal, the last.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

namespace bench {

struct Record {
    std::string figure;
    std::string unit;
    double value = 0;
    std::optional<double> baseline = std::nullopt; // measured in the same run
    std::string baseline_is = "";
    std::string goal = ""; // "<= 2", ">= 0.33"
};

inline void print_record(const Record& record) {
    std::printf("%s\t%s\t%.6g\t", record.figure.c_str(), record.unit.c_str(), record.value);
    if (record.baseline) {
        std::printf("%.6g", *record.baseline);
    }
    std::printf("\t%s\t%s\n", record.baseline_is.c_str(), record.goal.c_str());
}

} // namespace bench
