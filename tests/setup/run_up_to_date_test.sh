#!/usr/bin/env bash
# ./run PROGRAM in a copy of the source tree: an up-to-date program starts
# with no build step; any change it depends on builds it again first.
# Usage: run_up_to_date_test.sh SOURCE_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/tree_copy.sh" "$1"

# ./run fibonacci runs the example, and builds first exactly when built is
# "yes".
check_run() {
    local what=$1 built=$2
    check_fibonacci_runs "$what"
    local said=no
    grep -q 'building fibonacci' "$work/err" && said=yes
    [[ $said == "$built" ]] || fail "$what: built: $said, expected $built: $(cat "$work/err")"
}

check_run "the first run" yes
check_run "up to date" no

# Each change, then the run that must build, then one that must not.
changes=(
    "touch console/core/page.cpp"
    "touch programs/fibonacci/main.cpp"
    "touch CMakeLists.txt"
    "touch console/posix/new_file.hpp"
    "rm console/posix/new_file.hpp"
    "rm build/Makefile"
    "rm build/bin/fibonacci"
)
for change in "${changes[@]}"; do
    (cd "$tree" && $change)
    check_run "after $change" yes
    check_run "up to date after $change" no
done

finish
