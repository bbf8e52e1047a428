# The terminal host's figures for tools/figures.sh: ./run's start of a
# program, console_bench's hot paths, marquee on the host and its trace, and
# performance_bench.
# shellcheck shell=bash
# shellcheck disable=SC2154 # runs, scratch and quiet_log are tools/figures.sh's

title_native() { echo "The terminal host"; }

start_runs=20
bench_repetitions=10
trace_runs=5
trace_seconds=2
marquee_seconds=2

# ./run's own cost over an up-to-date program: its set-up and the build's
# up-to-date check.
run_start_records() {
    local i before between after
    for ((i = 0; i < start_runs; ++i)); do
        before=$(now_us)
        ./run fibonacci --version >/dev/null 2>&1
        between=$(now_us)
        build/bin/fibonacci --version >/dev/null
        after=$(now_us)
        record "\`./run fibonacci --version\`" ms "$(thousandths $((between - before)))" \
            "$(thousandths $((after - between)))" "build/bin/fibonacci alone"
    done
}

console_bench_records() {
    build-test/bin/console_bench --benchmark_repetitions="$bench_repetitions" \
        --benchmark_min_time=0.2 --benchmark_format=json | awk -f tools/figures/console_bench.awk
}

marquee_records() {
    local i
    for ((i = 0; i < runs; ++i)); do
        build-test/bin/marquee_throughput_bench --tsv "$marquee_seconds"
    done
}

# A over B to three decimals, both whole and positive.
rate() { thousandths $(($1 * 1000 / $2)); }

# The trace file's growth while marquee runs, against dd writing as many
# 4 KiB blocks (the trace's own) to the same file system.
trace_records() {
    local trace=$scratch/trace.txt i pid from_bytes from_us to_bytes to_us dd_us
    for ((i = 0; i < trace_runs; ++i)); do
        # Under timeout, so that a run cut short leaves no marquee writing on.
        printf b | CONSOLE_TRACE=$trace timeout $((trace_seconds + 10)) build-test/bin/marquee >/dev/null &
        pid=$!
        sleep 0.5
        from_bytes=$(stat -c %s "$trace")
        from_us=$(now_us)
        sleep "$trace_seconds"
        to_bytes=$(stat -c %s "$trace")
        to_us=$(now_us)
        kill "$pid"
        wait "$pid" || true
        rm -f "$trace"
        dd_us=$(now_us)
        dd if=/dev/zero of="$trace" bs=4096 count=$(((to_bytes - from_bytes) / 4096)) status=none
        dd_us=$(($(now_us) - dd_us))
        rm -f "$trace"
        # Bytes a microsecond are MB a second.
        record "marquee's trace written" MB/s "$(rate $((to_bytes - from_bytes)) $((to_us - from_us)))" \
            "$(rate $(((to_bytes - from_bytes) / 4096 * 4096)) "$dd_us")" "dd, 4 KiB blocks"
    done
}

performance_records() {
    local i
    for ((i = 0; i < runs; ++i)); do
        build-test/bin/performance_bench --tsv
    done
}

measure_native() {
    ensure_packages "for the benchmarks" build test
    build test "build test"
    quietly ./run fibonacci --version
    subtable "\`./run PROGRAM\` on an up-to-date tree" \
        "$start_runs starts of \`./run fibonacci --version\`, each beside the program started alone." \
        run_start_records
    subtable "The hot paths: \`console_bench\`" \
        "Google Benchmark, $bench_repetitions repetitions; CPU time of each operation." \
        console_bench_records
    subtable "marquee on the host: \`marquee_throughput_bench\`" \
        "$(plural "$runs" run), each measurement over $marquee_seconds s; the Ctrl-C delays are several samples a run. The bare step is marquee's on the scripted machine." \
        marquee_records
    subtable "marquee's trace" \
        "\`CONSOLE_TRACE\` to a file beside the build, output to /dev/null, marquee given b: the file's growth over $trace_seconds s while it runs, $trace_runs runs." \
        trace_records
    subtable "Against baselines: \`performance_bench\`" \
        "$(plural "$runs" run); each sample is one run's figure (a median where the name says so), on pseudo-terminals read raw." \
        performance_records
}
