# The DOS edition's figures for tools/figures.sh: each .COM's size, built by
# g++ with link-time optimisation and by clang++ without, and the checks in
# DOSBox (./run test-dos), with the number of tests they ran.
# shellcheck shell=bash
# shellcheck disable=SC2154 # runs, scratch and quiet_log are tools/figures.sh's

title_dos() { echo "The DOS edition"; }

dos_size_records() {
    local program com
    for program in $(cat programs/list); do
        com=$(dos_file_name "$program")
        record "$com, g++ 12 with link-time optimisation" B "$(wc -c <"build-dos/bin/$com")"
        record "$com, clang++ 14" B "$(wc -c <"build-dos-clang/bin/$com")"
    done
}

dos_check_records() {
    local i start tests
    for ((i = 0; i < runs; ++i)); do
        start=$(now_ms)
        quietly ctest --preset dos
        tests=$(sed -n 's/.* tests failed out of \([0-9]*\)$/\1/p' "$quiet_log")
        record "\`ctest --preset dos\`, every check in DOSBox" s "$(thousandths $(($(now_ms) - start)))"
        record "the checks run" tests "${tests:?no count in ctest\'s output}"
    done
}

measure_dos() {
    quietly ./run test-dos
    quietly build dos-clang "build dos"
    subtable "The .COM files" "Their bytes, each one 64 KB segment at the most with its stack." \
        dos_size_records
    subtable "Checked in DOSBox: \`./run test-dos\`" \
        "$(plural "$runs" run), the builds made before." dos_check_records
}
