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

# measure_ci [LOG...]: with no log, .ci/run runs itself, `runs` times.
measure_ci() {
    local logs=("$@") i newest log how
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
        for ((i = 1; i <= runs; ++i)); do
            logs+=("$scratch/ci-$i.log")
            say "figures: .ci/run, run $i of $runs (its log: ${logs[-1]})..."
            if ! .ci/run >"${logs[-1]}" 2>&1; then
                tail -n 40 "${logs[-1]}" >&2
                say "figures: .ci/run failed; its log is ${logs[-1]}"
                exit 1
            fi
        done
    fi
    echo
    subtable "The phases of \`.ci/run\`" \
        "$(plural ${#logs[@]} run), $how; installing is what the machine still lacked." \
        ci_records "${logs[@]}"
}
