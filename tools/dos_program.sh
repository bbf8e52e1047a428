#!/usr/bin/env bash
# tools/dos_program.sh PROGRAM: starts build-dos/bin's PROGRAM in DOSBox, in a
# window of its own, and closes it when the program ends. build-dos/bin is
# its C: drive, as it would be a folder of a PC's disk.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
# shellcheck source=tools/setup.sh
source tools/setup.sh

program=$1
if [[ " $(tr '\n' ' ' <programs/list) " != *" $program "* ]]; then
    say "no program '$program': one of $(tr '\n' ' ' <programs/list)"
    exit 2
fi
com=$(printf '%.8s' "$program" | tr '[:lower:]' '[:upper:]').COM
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
exec dosbox -conf "$config" -noconsole
