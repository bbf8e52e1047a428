# The figures of the tests on a loaded machine for tools/figures.sh: the
# browser tests run with one busy loop a core (tools/busy-cores.sh), the
# step-mode test alone and the whole suite: how long a run takes, how many
# runs passed, and which tests failed.
# shellcheck shell=bash
# shellcheck disable=SC2154 # runs and scratch are tools/figures.sh's

title_load() { echo "The tests with every core busy"; }

# The step-mode test alone runs more: it costs a few seconds.
load_step_runs=10

# loaded_runs NAME COUNT COMMAND...: COMMAND run COUNT times in tests/web,
# every core busy; each run's log in $scratch/load-NAME-N.log, its seconds
# and exit status a line of $scratch/load-NAME.runs.
loaded_runs() {
    local name=$1 count=$2 i start status
    shift 2
    : >"$scratch/load-$name.runs"
    for ((i = 1; i <= count; ++i)); do
        say "figures: $name with every core busy, run $i of $count..."
        start=$(now_ms)
        status=0
        (cd tests/web && ../../tools/busy-cores.sh "$@") >"$scratch/load-$name-$i.log" 2>&1 || status=$?
        echo "$(thousandths $(($(now_ms) - start))) $status" >>"$scratch/load-$name.runs"
    done
}

# load_records NAME FIGURE: each run's time, and how many of them passed.
load_records() {
    local name=$1 figure=$2 seconds status passed=0 count=0
    while read -r seconds status; do
        record "$figure, a run" s "$seconds"
        ((status != 0)) || passed=$((passed + 1))
        count=$((count + 1))
    done <"$scratch/load-$name.runs"
    record "$figure, the runs that passed" "of $count" "$passed"
}

browser_load_records() {
    load_records steps "\`node --test steps.test.mjs\`"
    load_records suite "\`npm test\`, every browser test"
}

# The tests that failed in any run, each with how many times.
load_failures() {
    sed -n 's/^not ok [0-9]* - //p' "$scratch"/load-steps-*.log "$scratch"/load-suite-*.log |
        sort | uniq -c | sed 's/^ *\([0-9]*\) \(.*\)/"\2" (\1)/' | paste -sd ';' - | sed 's/;/; /g'
}

measure_load() {
    # The site, the scripted machine and the tests' packages, as CI has them.
    quietly ./run test-web
    rm -f "$scratch"/load-*
    loaded_runs steps "$load_step_runs" node --test steps.test.mjs
    loaded_runs suite "$runs" npm test --silent
    local failures
    failures=$(load_failures)
    subtable "The browser tests in headless Chromium: \`tools/busy-cores.sh\`" \
        "One busy loop a core ($(nproc) here) while each run lasts, the site built before; $load_step_runs runs of the step-mode test alone, $(plural "$runs" run) of the whole suite, one after the other. ${failures:+Failed: $failures.}${failures:-No test failed.}" \
        browser_load_records
}
