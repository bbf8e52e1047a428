#!/usr/bin/env bash
# ./run in a copy of the source tree: a configure that failed, or one cut
# short, is retried by the next ./run with nobody cleaning the build tree; a
# user who may not install what is missing is told what and how.
# Usage: run_script_test.sh SOURCE_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/tree_copy.sh" "$1"

# A configure that fails records what it found, here a compiler that is not
# there, as it would a package that was missing; the next ./run must not
# inherit it.
rc=0
CXX=/nonexistent/c++ "$tree/run" fibonacci </dev/null >"$work/out" 2>"$work/err" || rc=$?
[[ $rc == 1 ]] || fail "a failing configure ended with $rc, not 1"
grep -q 'configuring failed' "$work/err" || fail "a failing configure did not say so: $(cat "$work/err")"
check_fibonacci_runs "after a failed configure"

# A configure cut short leaves a cache and no build files.
rm -f "$tree/build/Makefile"
echo 'garbage left by an interrupted configure' >"$tree/build/CMakeCache.txt"
check_fibonacci_runs "after an interrupted configure"

# No right to install: a user who is not root, without sudo, is told what is
# missing and the command that installs it, and nothing is built.
if [[ $(id -u) == 0 ]] && command -v dpkg-query >/dev/null && command -v setpriv >/dev/null; then
    sed -i 's/^debian_build=(/debian_build=(console-programs-no-such-package /' "$tree/tools/packages.sh"
    chmod -R a+rwX "$work"
    rc=0
    env -i PATH=/usr/bin:/bin HOME="$work" \
        setpriv --reuid=nobody --regid=nogroup --clear-groups "$tree/run" fibonacci \
        </dev/null >"$work/out" 2>"$work/err" || rc=$?
    [[ $rc == 1 ]] || fail "a missing package with no right to install ended with $rc, not 1"
    # Without sudo it says so at once; with sudo and no terminal, sudo fails.
    grep -qE 'missing console-programs-no-such-package \(needed to build fibonacci\), and no right to install them|could not install console-programs-no-such-package' \
        "$work/err" || fail "the missing package was not named: $(cat "$work/err")"
    grep -q 'install them with: sudo apt-get install .*console-programs-no-such-package' "$work/err" ||
        fail "the command that installs it was not given: $(cat "$work/err")"
else
    echo "skipped the no-right-to-install case: needs root, dpkg and setpriv" >&2
fi

finish
