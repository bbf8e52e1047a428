#!/usr/bin/env bash
# ./run figures [native] [web] [load] [windows] [dos] [ci [LOG...]]: measures
# the figures the README points to and writes them into docs/figures.md,
# each section stamped with its date, commit, machine and cores. The
# sections named are measured afresh (none named: native, web, windows and
# dos); the others stay as the file has them. load runs the browser tests
# with every core busy. ci runs .ci/run itself, or reads the phase times
# from the .ci/run logs given after it.
#
#   FIGURES_RUNS  how many times each costly measurement runs (default 3;
#                 the cheap ones run more)
#   FIGURES_CPUS  the cores every measurement is pinned to, as taskset -c
#                 takes them (0,1 or 0-2); default: not pinned
#
# Linux only (it reads /proc), and bash 4.4 or later.
set -euo pipefail
# A measurement that fails inside $(...) fails the run too.
shopt -s inherit_errexit
cd "$(dirname "${BASH_SOURCE[0]}")/.."
# shellcheck source=tools/setup.sh
source tools/setup.sh

if [[ -n ${FIGURES_CPUS:-} && -z ${FIGURES_PINNED:-} ]]; then
    FIGURES_PINNED=1 exec taskset -c "$FIGURES_CPUS" "$0" "$@"
fi

runs=${FIGURES_RUNS:-3}
if [[ ! $runs =~ ^[1-9][0-9]*$ ]]; then
    say "figures: FIGURES_RUNS must be a count, not '$runs'"
    exit 2
fi
table=docs/figures.md
scratch=build-figures # logs and scratch files; kept for a look after a failure
mkdir -p "$scratch"

# Microseconds and milliseconds since the epoch.
now_us() { echo "${EPOCHREALTIME/[.,]/}"; }
now_ms() { echo $(($(now_us) / 1000)); }

# A count of thousandths as a decimal: microseconds as milliseconds,
# milliseconds as seconds.
thousandths() { printf '%d.%03d' $(($1 / 1000)) $(($1 % 1000)); }

# plural COUNT WORD: "1 run", "3 runs".
plural() { if (($1 == 1)); then echo "$1 $2"; else echo "$1 ${2}s"; fi; }

# record FIGURE UNIT VALUE [BASELINE BASELINE_IS [GOAL]]: one sample, as
# bench/record.hpp prints it.
record() { printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$1" "$2" "$3" "${4:-}" "${5:-}" "${6:-}"; }

# quietly COMMAND...: runs it with its output in quiet_log, shown if it fails.
quiet_log=$scratch/last.log
quietly() {
    if ! "$@" >"$quiet_log" 2>&1; then
        cat "$quiet_log" >&2
        say "figures: $* failed"
        exit 1
    fi
}

# subtable TITLE NOTE COMMAND...: a heading, a line on how it was measured,
# and the table of the records COMMAND prints.
subtable() {
    local title=$1 note=$2
    shift 2
    say "figures: $title..."
    local records
    records=$("$@")
    printf '### %s\n\n%s\n\n' "$title" "$note"
    awk -f tools/figures/table.awk <<<"$records"
    echo
}

# The line under a section's heading: when, what, where, on how many cores.
stamp() {
    local cpu cores used pinning commit
    cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)
    cores=$(nproc --all)
    used=$(nproc)
    pinning="not pinned: all $cores cores"
    [[ -n ${FIGURES_CPUS:-} ]] && pinning="pinned to $used of the $cores cores (taskset -c $FIGURES_CPUS)"
    commit=$(git rev-parse --short HEAD)
    [[ -n $(git status --porcelain --untracked-files=no -- . ":!$table") ]] &&
        commit="$commit with changes not committed"
    echo "Measured $(date -u '+%Y-%m-%d %H:%M UTC') at commit $commit, on ${cpu:-an unknown CPU}" \
        "($cores cores, $(uname -sr)), $pinning; the load average was" \
        "$(cut -d' ' -f1 /proc/loadavg) as it started."
}

sections=(native web load windows dos ci)
# shellcheck source=tools/figures/native.sh
source tools/figures/native.sh
# shellcheck source=tools/figures/web.sh
source tools/figures/web.sh
# shellcheck source=tools/figures/load.sh
source tools/figures/load.sh
# shellcheck source=tools/figures/windows.sh
source tools/figures/windows.sh
# shellcheck source=tools/figures/dos.sh
source tools/figures/dos.sh
# shellcheck source=tools/figures/ci.sh
source tools/figures/ci.sh

wanted=()
ci_logs=()
for argument in "$@"; do
    if [[ " ${sections[*]} " == *" $argument "* ]]; then
        wanted+=("$argument")
    elif [[ " ${wanted[*]:-} " == *" ci "* && -f $argument ]]; then
        ci_logs+=("$argument")
    else
        echo "usage: ./run figures [native] [web] [load] [windows] [dos] [ci [LOG...]]" >&2
        exit 2
    fi
done
((${#wanted[@]})) || wanted=(native web windows dos)
if [[ " ${wanted[*]} " == *" ci "* ]] && ((${#ci_logs[@]} == 0)); then
    ci_can_run
fi

# Each section measured into a file of its own; the table is written only
# once all are done, so that a failed run leaves it as it was.
for section in "${wanted[@]}"; do
    {
        echo "<!-- section $section -->"
        echo "## $(title_"$section")"
        echo
        if [[ $section == ci ]]; then
            measure_ci "${ci_logs[@]}"
        else
            stamp
            echo
            measure_"$section"
        fi
    } >"$scratch/$section.md"
done

# The part of the existing table that holds a section, marker included.
kept_section() {
    [[ -f $table ]] || return 0
    awk -v marker="<!-- section $1 -->" '
        /^<!-- section / { inside = ($0 == marker) }
        inside' "$table"
}

{
    cat tools/figures/header.md
    for section in "${sections[@]}"; do
        echo
        if [[ " ${wanted[*]} " == *" $section "* ]]; then
            sed -e '$ { /^$/d; }' "$scratch/$section.md"
        elif [[ -n $(kept_section "$section") ]]; then
            kept_section "$section" | sed -e '$ { /^$/d; }'
        else
            # shellcheck disable=SC2016 # the backquotes are Markdown's
            printf '<!-- section %s -->\n## %s\n\nNot measured yet: `./run figures %s`.\n' \
                "$section" "$(title_"$section")" "$section"
        fi
    done
} >"$scratch/figures.md"
mv "$scratch/figures.md" "$table"
say "figures: ${wanted[*]} written into $table"
