#!/usr/bin/env bash
# tools/dos_program.sh PROGRAM: starts build-dos/bin's PROGRAM in DOSBox, in a
# window of its own, and closes it when the program ends. build-dos/bin is
# its C: drive, as it would be a folder of a PC's disk. DOSBox keeps the
# program's return code to itself.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
# shellcheck source=tools/setup.sh
source tools/setup.sh

program=$1
if [[ " $(tr '\n' ' ' <programs/list) " != *" $program "* ]]; then
    say "no program '$program': one of $(tr '\n' ' ' <programs/list)"
    exit 2
fi
com=$(dos_file_name "$program")
if [[ -z ${DISPLAY:-}${WAYLAND_DISPLAY:-} ]]; then
    say "DOSBox needs a display to show $com in; it is in build-dos/bin/ for a PC or another emulator"
    exit 1
fi
ensure_packages "to start $com" dos_run

config=build-dos/dosbox.conf
cat >"$config" <<CONF
[sdl]
autolock=false
[dosbox]
machine=svga_s3
[cpu]
cycles=auto
[autoexec]
@echo off
mount c "$PWD/build-dos/bin" >NUL
c:
cls
$com
exit
CONF
# DOSBox talks of its sound and its settings on every start: that goes to a
# log, shown only when DOSBox fails.
log=build-dos/dosbox.log
if ! dosbox -conf "$config" -noconsole >"$log" 2>&1; then
    cat "$log" >&2
    say "DOSBox failed; its settings were $config"
    exit 1
fi
