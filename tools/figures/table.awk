# Records in (bench/record.hpp: figure, unit, value, baseline, what the
# baseline is, goal; one a sample), a Markdown table out: each figure in the
# order first met, the median of its samples and their range, the same for
# its baseline and for the ratio of each sample to its baseline, the goal
# for that ratio, and the number of samples.
BEGIN { FS = "\t" }

NF != 6 || $3 == "" {
    print "table.awk: not a record: " $0 > "/dev/stderr"
    failed = 1
    exit 1
}

{
    if (!($1 in count)) {
        order[++figures] = $1
        unit[$1] = $2
        baseline_is[$1] = $5
        goal[$1] = $6
        if ($4 != "") with_baseline[$1] = 1
    }
    if (($4 != "") != ($1 in with_baseline)) {
        print "table.awk: " $1 " has samples with a baseline and samples without" > "/dev/stderr"
        failed = 1
        exit 1
    }
    n = ++count[$1]
    value[$1, n] = $3 + 0
    if ($4 != "") {
        baseline[$1, n] = $4 + 0
        ratio[$1, n] = $3 / $4
    }
}

# Three significant digits at least, and whole numbers as they are.
function number(x, magnitude) {
    if (x == int(x)) return sprintf("%d", x)
    magnitude = x < 0 ? -x : x
    if (magnitude >= 1000) return sprintf("%.0f", x)
    if (magnitude >= 10) return sprintf("%.1f", x)
    if (magnitude >= 1) return sprintf("%.2f", x)
    return sprintf("%.3g", x)
}

# The samples of one figure's column (value, baseline or ratio), sorted into
# sorted[1..n].
function sort_column(figure, column, n, i, j, x) {
    for (i = 1; i <= n; i++) {
        x = column == "value" ? value[figure, i] : column == "baseline" ? baseline[figure, i] : ratio[figure, i]
        for (j = i - 1; j >= 1 && sorted[j] > x; j--) sorted[j + 1] = sorted[j]
        sorted[j + 1] = x
    }
}

# "median unit (smallest-largest)", the range left out when there is none.
function summary(figure, column, unit_text, n, middle, text) {
    sort_column(figure, column, n)
    middle = n % 2 ? sorted[(n + 1) / 2] : (sorted[n / 2] + sorted[n / 2 + 1]) / 2
    text = number(middle) (unit_text == "" ? "" : " " unit_text)
    if (sorted[1] != sorted[n]) text = text " (" number(sorted[1]) "-" number(sorted[n]) ")"
    last_median = middle
    return text
}

# "<= 2.00: met", judged by the median ratio.
function judged(goal_text, median_ratio, parts, met) {
    if (goal_text == "") return ""
    split(goal_text, parts, " ")
    met = parts[1] == "<=" ? median_ratio <= parts[2] + 0 : median_ratio >= parts[2] + 0
    return goal_text ": " (met ? "met" : "missed")
}

END {
    if (failed) exit 1
    print "| figure | median (range) | n | baseline: median (range) | ratio: median (range) | goal |"
    print "|---|---|---|---|---|---|"
    for (i = 1; i <= figures; i++) {
        f = order[i]
        n = count[f]
        row = "| " f " | " summary(f, "value", unit[f], n) " | " n " | "
        if (f in with_baseline) {
            row = row baseline_is[f] ": " summary(f, "baseline", unit[f], n) " | "
            row = row summary(f, "ratio", "", n) " | " judged(goal[f], last_median) " |"
        } else {
            row = row " | | |"
        }
        print row
    }
}
