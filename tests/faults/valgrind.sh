#!/usr/bin/env bash
# valgrind memcheck over the in-process suites: the console operations, each
# program on the scripted machine, the example runs and the in-process fault tests. Any error
# or leak fails the run.
# Usage: tests/faults/valgrind.sh [BUILD_DIR]   (default: build-test)
set -euo pipefail
build=${1:-build-test}
suites=(console_tests faults_tests example_runs_tests)
while read -r program; do
    suites+=("${program}_tests")
done <"$(dirname "${BASH_SOURCE[0]}")/../../programs/list"
status=0
for suite in "${suites[@]}"; do
    echo "memcheck $suite"
    valgrind --tool=memcheck --error-exitcode=99 --leak-check=full \
        --errors-for-leak-kinds=definite,indirect --track-origins=yes -q \
        "$build/bin/$suite" --gtest_brief=1 || status=1
done
exit "$status"
