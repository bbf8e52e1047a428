# What the tests of ./run share, sourced with the source tree's folder: a
# copy of the tree to run in ($tree, with $work beside it for files), a
# count of failures, and fibonacci's example run through ./run.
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
# fibonacci started through ./run, its example's keys on a pipe: the
# example's bytes and 0. What ./run said is left in $work/err.
check_fibonacci_runs() {
    local rc=0
    printf '%s' "$(<"$examples/fibonacci.keys")" | "$tree/run" fibonacci >"$work/out" 2>"$work/err" || rc=$?
    if [[ $rc != 0 || $(od -c <"$work/out") != "$expected" ]]; then
        fail "$1: ./run fibonacci gave $rc"
        cat "$work/err" >&2
        od -c "$work/out" >&2
    fi
}

finish() {
    ((failures == 0)) || exit 1
    echo "passed"
}
