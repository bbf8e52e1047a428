# CI's figures for tools/figures.sh: the time of each phase of .ci/run and
# of all of it, from the lines it ends its phases with ("ci: PHASE took N s;
# now NEXT"): from runs of its own, or from the logs of earlier runs.
# shellcheck shell=bash
# shellcheck disable=SC2154 # runs, scratch and quiet_log are tools/figures.sh's

title_ci() { echo "CI (\`.ci/run\`)"; }

# A log's phases as records; only a run that got to its end counts.
ci_records() {
    local log
    for log in "$@"; do
        if ! grep -q '^ci: .* took [0-9]* s; now done$' "$log"; then
            say "figures: $log is not the log of a .ci/run that ended"
            exit 1
        fi
        sed -n 's/^ci: \(.*\) took \([0-9]*\) s; now .*/\1\t\2/p' "$log" |
            awk -F'\t' -v OFS='\t' '
                $1 != "start" { print $1, "s", $2, "", "", ""; total += $2 }
                END { print "all of .ci/run", "s", total, "", "", "" }'
    done
}

# .ci/run's release is made from the commits alone: said before anything
# is measured.
ci_can_run() {
    if [[ -n $(git status --porcelain --untracked-files=no) ]]; then
        say "figures: ci needs every change committed, as .ci/run's release does"
        exit 1
    fi
}

# Where a failed run stopped: its phase, and the tests that failed in it.
ci_failure() {
    local phase tests
    phase=$(sed -n 's/^ci: .* now \(.*\)$/\1/p' "$1" | tail -n 1)
    tests=$(sed -n 's/^[[:space:]]*[0-9]* - \([^ ]*\) (Failed)$/\1/p' "$1" | tr '\n' ' ')
    echo "${phase:-its start}${tests:+ (${tests% })}"
}

# measure_ci [LOG...]: with no log, .ci/run runs here until `runs` runs have
# ended well. A run that fails gives no figure: its log is kept and the table
# says where it stopped; after three times as many failures as runs wanted,
# it gives up.
measure_ci() {
    local logs=("$@") failed=() newest log how
    if ((${#logs[@]})); then
        how="one a log"
        newest=$1
        for log in "${logs[@]}"; do
            [[ $log -nt $newest ]] && newest=$log
        done
        echo "Read from the logs ${logs[*]}, the last written $(date -u -r "$newest" '+%Y-%m-%d %H:%M UTC');" \
            "a log does not say on what machine or on how many cores its run was."
    else
        how="in this tree, one after the other"
        stamp
        rm -f "$scratch"/ci-*.log
        while ((${#logs[@]} < runs)); do
            log=$scratch/ci-$((${#logs[@]} + ${#failed[@]} + 1)).log
            say "figures: .ci/run, run ${#logs[@]} of $runs done (this one's log: $log)..."
            if .ci/run >"$log" 2>&1; then
                logs+=("$log")
                continue
            fi
            failed+=("$log")
            say "figures: .ci/run failed in $(ci_failure "$log"); its log is $log"
            if ((${#failed[@]} >= 3 * runs)); then
                say "figures: too many runs of .ci/run failed"
                exit 1
            fi
        done
        for log in "${failed[@]}"; do
            how="$how; $log failed in $(ci_failure "$log") and gives no figure"
        done
    fi
    echo
    subtable "The phases of \`.ci/run\`" \
        "$(plural ${#logs[@]} run), $how. Installing is what the machine still lacked." \
        ci_records "${logs[@]}"
}
