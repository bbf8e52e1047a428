# shellcheck shell=bash disable=SC2034 # the lists are read by tools/setup.sh
# What each step needs, as package names; sourced by ./run and .ci/run.
# Debian and Ubuntu names first: those are installed for you. The others are
# named when something is missing, with the command that installs them.

# Building a program: compiler, CMake and its make, pkg-config, ncurses.
debian_build=(g++ make cmake pkg-config libncurses-dev)
# The tests and benchmarks: GoogleTest, Google Benchmark, libvterm; the
# locale sources a test makes its Latin-1 locale from.
debian_test=(libgtest-dev libgmock-dev libbenchmark-dev libvterm-dev locales)
# CI alone: clang with libc++ and the sanitizer runtime, the arm64 cross
# toolchain and qemu, valgrind, the Debian package check, the fresh-machine
# check.
debian_ci=(clang libclang-rt-14-dev libc++-dev libc++abi-dev g++-aarch64-linux-gnu qemu-user
           valgrind dpkg-dev file groff-base git debootstrap)
# The arm64 build's own libraries, through multiarch.
debian_ci_arm64=(libncurses-dev:arm64 libgtest-dev:arm64 libgmock-dev:arm64 libbenchmark-dev:arm64)
# The release (./run release): git for the source tarball, dpkg's tools for
# the Debian package.
debian_release=(git dpkg-dev file)
# The browser edition (./run web): emscripten, node for its build steps and
# the server, GNU Unifont for the glyphs. Its tests: Chromium and Firefox
# ESR, and npm for their packages (looked for as a command: some nodejs
# packages carry it).
debian_web=(emscripten nodejs unifont)
debian_web_test=(chromium firefox-esr)
debian_web_npm=(npm)
# The Windows edition (./run windows): the mingw-w64 cross compiler, Wine to
# run its tests, GoogleTest's sources to build them with it, and zip.
debian_windows=(g++-mingw-w64-x86-64-posix wine wine64 googletest zip)
# The DOS edition (./run dos): g++'s 32-bit headers, which -m16 builds on
# (g++-12-multilib: the meta-package g++-multilib would remove the arm64
# cross compilers), and zip for its release zip. DOSBox runs it (./run dos
# PROGRAM); its tests type into DOSBox's window on an Xvfb of their own with
# xdotool, and assemble their screen dump with nasm.
debian_dos=(g++-12-multilib zip)
debian_dos_run=(dosbox)
debian_dos_test=(dosbox nasm xvfb xdotool)

fedora_build=(gcc-c++ make cmake pkgconf-pkg-config ncurses-devel)
fedora_test=(gtest-devel gmock-devel google-benchmark-devel libvterm-devel glibc-locale-source)
arch_build=(gcc make cmake pkgconf ncurses)
arch_test=(gtest benchmark libvterm)
alpine_build=(g++ make cmake pkgconf ncurses-dev)
alpine_test=(gtest-dev benchmark-dev libvterm-dev)
# macOS: the compiler and make come with Xcode's command-line tools
# (xcode-select --install), curses with the system.
brew_build=(cmake pkg-config)
brew_test=(googletest google-benchmark libvterm)
