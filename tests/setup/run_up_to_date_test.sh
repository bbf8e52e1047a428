#!/usr/bin/env bash
# ./run PROGRAM in a copy of the source tree: an up-to-date program starts
# with no build step; any change it depends on builds it again first.
# Usage: run_up_to_date_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tree=$work/tree
mkdir "$tree"
tar -C "$source_dir" --exclude='./build*' --exclude=./.git -cf - . | tar -C "$tree" -xf -

failures=0
fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}

examples=$source_dir/tests/examples
expected=$(od -c <"$examples/fibonacci.out")
# ./run fibonacci with the example's keys on a pipe gives its bytes and 0,
# and builds first exactly when built is "yes".
check_run() {
    local what=$1 built=$2 rc=0
    printf '%s' "$(<"$examples/fibonacci.keys")" | "$tree/run" fibonacci >"$work/out" 2>"$work/err" || rc=$?
    if [[ $rc != 0 || $(od -c <"$work/out") != "$expected" ]]; then
        fail "$what: ./run fibonacci gave $rc"
        cat "$work/err" >&2
    fi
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

((failures == 0)) || exit 1
echo "passed"
