#!/usr/bin/env bash
# tools/busy-cores.sh COMMAND [ARG...]: runs COMMAND with every core this
# shell may use kept busy by a loop of its own, as on a loaded machine, and
# ends the loops once COMMAND ends, however it or this script ends. The
# status is COMMAND's.
#   tools/busy-cores.sh node --test tests/web/steps.test.mjs
set -euo pipefail
if (($# == 0)); then
    echo "usage: tools/busy-cores.sh COMMAND [ARG...]" >&2
    exit 2
fi

loops=()
stop_loops() {
    if ((${#loops[@]})); then
        kill "${loops[@]}" 2>/dev/null || true
        wait "${loops[@]}" 2>/dev/null || true
    fi
}
trap stop_loops EXIT
# A signal ends the script, so that the loops end with it.
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

for ((core = 0; core < $(nproc); ++core)); do
    while :; do :; done &
    loops+=("$!")
done
"$@"
