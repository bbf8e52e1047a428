#!/usr/bin/env bash
# ./run started from another folder, in a copy of the source tree: a
# relative CONSOLE_TRACE is a file in the caller's folder; ./run man PROGRAM
# shows the built manual page; CMAKE_BUILD_PARALLEL_LEVEL caps the build's
# jobs.
# Usage: run_from_elsewhere_test.sh SOURCE_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/tree_copy.sh" "$1"

# cmake as ./run calls it, each call's arguments noted.
mkdir "$work/bin"
cat >"$work/bin/cmake" <<SCRIPT
#!/usr/bin/env bash
echo "\$*" >>"$work/cmake-calls"
exec $(command -v cmake) "\$@"
SCRIPT
chmod +x "$work/bin/cmake"

rc=0
(cd "$work" && printf 8x | PATH="$work/bin:$PATH" CMAKE_BUILD_PARALLEL_LEVEL=3 \
    CONSOLE_TRACE=relative.trace "$tree/run" fibonacci >/dev/null 2>"$work/err") || rc=$?
[[ $rc == 0 ]] || fail "./run fibonacci from elsewhere ended with $rc: $(cat "$work/err")"
grep -q -- '--build --preset default -j 3 ' "$work/cmake-calls" ||
    fail "the build did not take CMAKE_BUILD_PARALLEL_LEVEL's 3 jobs: $(grep -- --build "$work/cmake-calls")"
if [[ -f $work/relative.trace ]]; then
    head -n 1 "$work/relative.trace" | grep -q '^# console operations of fibonacci' ||
        fail "the caller's trace is not fibonacci's: $(head -n 1 "$work/relative.trace")"
    tail -n 1 "$work/relative.trace" | grep -q 'ended with return code 0$' ||
        fail "the caller's trace does not end with the run: $(tail -n 1 "$work/relative.trace")"
else
    fail "no relative.trace in the caller's folder"
fi
[[ ! -e $tree/relative.trace ]] || fail "the trace went into the project's folder"

rc=0
(cd "$work" && "$tree/run" man fibonacci >"$work/page" 2>"$work/err") || rc=$?
if command -v man >/dev/null; then
    [[ $rc == 0 ]] || fail "./run man fibonacci ended with $rc: $(cat "$work/err")"
else
    # A machine without man (a minimal Debian) is told where the page is.
    [[ $rc == 1 ]] && grep -q 'the page is build/man/fibonacci.1' "$work/err" ||
        fail "./run man fibonacci without man ended with $rc: $(cat "$work/err")"
    cp "$tree/build/man/fibonacci.1" "$work/page"
fi
grep -q "console-programs $(cd "$tree" && source tools/setup.sh && project_version)" "$work/page" ||
    fail "the page does not name the version: $(tail -n 2 "$work/page")"
! grep -q '@' "$work/page" || fail "the page holds a placeholder: $(grep '@' "$work/page")"

rc=0
"$tree/run" man nosuchprogram >/dev/null 2>"$work/err" || rc=$?
[[ $rc == 2 ]] || fail "./run man of no program ended with $rc, not 2"
grep -q 'usage: ./run man {trail|' "$work/err" || fail "no usage for ./run man: $(cat "$work/err")"

finish
