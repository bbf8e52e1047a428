# Set-up for ./run and .ci/run: installs what a step needs and lacks, and
# configures and builds a preset so that a failed or interrupted attempt is
# simply retried by the next one. Messages go to standard error. Written for
# bash 3.2 as well, the one macOS ships.
# shellcheck shell=bash
# shellcheck source=tools/packages.sh
source "$(dirname "${BASH_SOURCE[0]}")/packages.sh"

say() { echo "./run: $*" >&2; }

# A program's name on DOS, 8.3: its first eight letters, upper case.
dos_file_name() {
    echo "$(printf '%.8s' "$1" | tr '[:lower:]' '[:upper:]').COM"
}

# The project's one version, which every artifact reads: the CMake project's.
project_version() {
    sed -n 's/^project([a-z_]* VERSION \([0-9][0-9.]*\).*/\1/p' CMakeLists.txt
}

# debian, fedora, arch, alpine, brew, or "" when the system is none of these.
package_system() {
    if [[ $(uname -s) == Darwin ]]; then
        echo brew
        return
    fi
    local id="" id_like=""
    if [[ -r /etc/os-release ]]; then
        id=$(. /etc/os-release && echo "${ID:-}")
        id_like=$(. /etc/os-release && echo "${ID_LIKE:-}")
    fi
    local system
    for system in $id $id_like; do
        case $system in
        debian | ubuntu) echo debian && return ;;
        fedora | rhel | centos) echo fedora && return ;;
        arch) echo arch && return ;;
        alpine) echo alpine && return ;;
        esac
    done
    echo ""
}

# The command that installs the given packages on the given system.
install_command() {
    local system=$1
    shift
    case $system in
    debian) echo "sudo apt-get install $*" ;;
    fedora) echo "sudo dnf install $*" ;;
    arch) echo "sudo pacman -S --needed $*" ;;
    alpine) echo "sudo apk add $*" ;;
    brew) echo "brew install $*" ;;
    esac
}

# The packages of the given groups (build, test, ci, ci_arm64) on a system.
packages_of() {
    local system=$1 group
    shift
    for group in "$@"; do
        if declare -p "${system}_${group}" >/dev/null 2>&1; then
            eval "printf '%s\\n' \"\${${system}_${group}[@]}\""
        fi
    done
}

# Says what to install by hand, and ends.
give_up() {
    local system=$1
    shift
    local packages
    packages=$(packages_of "${system:-debian}" "$@" | tr '\n' ' ')
    if [[ -n $system ]]; then
        # shellcheck disable=SC2086 # the packages are words
        say "install them with: $(install_command "$system" $packages)"
    else
        say "the packages it needs, by their Debian names: $packages(the README names them on other systems)"
    fi
    exit 1
}

# Installed for this machine's architecture, unless the name gives another
# (libncurses-dev:arm64): another architecture's copy builds nothing here.
debian_installed() {
    local package=$1 wanted
    wanted=$(dpkg --print-architecture)
    if [[ $package == *:* ]]; then
        wanted=${package#*:}
    fi
    dpkg-query -W -f='${Status} ${Architecture}\n' "$package" 2>/dev/null |
        grep -qE "^install ok installed ($wanted|all)\$"
}

# ensure_packages WHY GROUP...: installs what the groups need and the machine
# lacks. With apt, what is missing is known exactly and installed (as root, or
# through sudo); elsewhere the tools are looked for and the libraries are left
# to CMake, whose failure then names them.
ensure_packages() {
    local why=$1
    shift
    local system
    system=$(package_system)
    if command -v apt-get >/dev/null && command -v dpkg-query >/dev/null; then
        local missing=() package
        while read -r package; do
            debian_installed "$package" || missing+=("$package")
        done < <(packages_of debian "$@")
        ((${#missing[@]})) || return 0
        local sudo=""
        if ((EUID != 0)); then
            if ! command -v sudo >/dev/null; then
                say "missing ${missing[*]} (needed $why), and no right to install them"
                give_up debian "$@"
            fi
            sudo=sudo
        fi
        say "installing ${missing[*]} (needed $why) with apt-get..."
        local log
        log=$(mktemp)
        if ! { $sudo apt-get update -qq &&
            $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
                --no-install-recommends "${missing[@]}"; } </dev/null >"$log" 2>&1; then
            cat "$log" >&2
            rm -f "$log"
            say "could not install ${missing[*]}"
            give_up debian "$@"
        fi
        rm -f "$log"
        return 0
    fi
    local tools="" tool
    [[ " $* " == *" build "* ]] && tools="cmake make"
    [[ " $* " == *" test "* ]] && tools="$tools pkg-config"
    for tool in $tools; do
        command -v "$tool" >/dev/null || {
            say "$tool is missing (needed $why)"
            give_up "$system" "$@"
        }
    done
    if ! command -v c++ >/dev/null && ! command -v g++ >/dev/null && ! command -v clang++ >/dev/null; then
        say "no C++ compiler found (needed $why)"
        give_up "$system" "$@"
    fi
}

binary_dir() { # of a preset, as CMakePresets.json names it
    if [[ $1 == default ]]; then echo build; else echo "build-$1"; fi
}

# build PRESET GROUPS [TARGET]: configures when the tree has no complete
# configuration (none yet, or one that failed or was cut short), then builds
# TARGET, or everything. Quiet unless something fails; then the log is shown.
build() {
    local preset=$1 groups=$2 target=${3:-} dir log
    dir=$(binary_dir "$preset")
    mkdir -p "$dir"
    log=$dir/run.log # the last step's output, kept for a look after a failure
    local tty=false
    [[ -t 2 ]] && tty=true
    if [[ ! -f $dir/CMakeCache.txt || ! (-f $dir/Makefile || -f $dir/build.ninja) ]]; then
        # What a failed or interrupted configure left would steer the next one.
        rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
        say "configuring $dir..."
        if ! cmake --preset "$preset" </dev/null >"$log" 2>&1; then
            cat "$log" >&2
            say "configuring failed; the next ./run starts it afresh"
            # shellcheck disable=SC2086 # the groups are words
            [[ $(package_system) == debian ]] || give_up "$(package_system)" $groups
            exit 1
        fi
    fi
    local what=${target:-everything} args=""
    [[ -n $target ]] && args="--target $target"
    if $tty; then printf './run: building %s...' "$what" >&2; else say "building $what..."; fi
    # shellcheck disable=SC2086 # the arguments are words
    if ! cmake --build --preset "$preset" -j "$(jobs_to_use)" $args </dev/null >"$log" 2>&1; then
        $tty && echo >&2
        cat "$log" >&2
        say "building $what failed"
        exit 1
    fi
    # On a terminal the line goes again, so that the program starts on a clean one.
    if $tty; then printf '\r\033[K' >&2; fi
}

# What a program's build reads: a change to any of these builds it again.
program_sources=(CMakeLists.txt CMakePresets.json cmake console programs tools run)

# up_to_date PROGRAM: build/bin/PROGRAM came from a build that ./run began
# after the last change to its sources, and the configuration it left is
# whole; then it starts with no package check and no build step.
up_to_date() {
    local stamp=build/run-stamps/$1
    [[ -x build/bin/$1 && -f $stamp && -f build/CMakeCache.txt && -f build/Makefile ]] &&
        [[ -z $(find "${program_sources[@]}" -newer "$stamp" -print -quit 2>/dev/null) ]]
}

# build_program PROGRAM: builds it, its stamp taken before the build starts,
# so that a source changed meanwhile builds it again the next time.
build_program() {
    mkdir -p build/run-stamps
    local started=build/run-stamps/$1.started
    touch "$started"
    build default build "$1"
    mv "$started" "build/run-stamps/$1"
}

# The build's jobs: CMAKE_BUILD_PARALLEL_LEVEL, CMake's own variable, when it
# gives a number; else every core.
jobs_to_use() {
    if [[ ${CMAKE_BUILD_PARALLEL_LEVEL:-} =~ ^[1-9][0-9]*$ ]]; then
        echo "$CMAKE_BUILD_PARALLEL_LEVEL"
        return
    fi
    nproc 2>/dev/null || sysctl -n hw.ncpu 2>/dev/null || echo 2
}
