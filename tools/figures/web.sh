# The browser edition's figures for tools/figures.sh: ./run bench-web's,
# with marquee's steps in the page beside its steps on the terminal host,
# measured just before.
# shellcheck shell=bash
# shellcheck disable=SC2154 # runs, scratch and quiet_log are tools/figures.sh's

title_web() { echo "The browser edition"; }

web_records() {
    local i host
    for ((i = 0; i < runs; ++i)); do
        host=$(build-test/bin/marquee_throughput_bench --tsv 1 |
            awk -F'\t' '$1 == "marquee on the host, terminal attached" { print $3 }')
        ./run bench-web --tsv |
            awk -F'\t' -v OFS='\t' -v host="$host" '
                $1 == "marquee'"'"'s steps in the page" { $4 = host; $5 = "on the terminal host" }
                { print }'
    done
}

measure_web() {
    ensure_packages "for the benchmarks" build test
    build test "build test" marquee_throughput_bench
    subtable "In headless Chromium and Firefox ESR: \`./run bench-web\`" \
        "$(plural "$runs" run), the site served from 127.0.0.1; the load, key and Ctrl-C delays are several samples a run; a frame interval is the median of a run's. Firefox's figures are named so; the rest are Chromium's. The terminal host's steps are \`marquee_throughput_bench\`'s with a terminal attached, run just before each. The renderer's CPU is its processes' threads' time on a core over 3 s, from 1 s after the case's page is set up (hidden: behind an empty page), against an empty page just before it; each in a browser of its own." \
        web_records
}
