# The Windows edition's figures for tools/figures.sh: the cross build from
# nothing, its in-process tests under Wine, and the .exe checks beside the
# Linux build, with the number of tests each ran, counted from its output.
# shellcheck shell=bash
# shellcheck disable=SC2154 # runs, scratch and quiet_log are tools/figures.sh's

title_windows() { echo "The Windows edition"; }

windows_records() {
    local i start built tested checked tests checks
    for ((i = 0; i < runs; ++i)); do
        rm -rf build-windows
        start=$(now_ms)
        quietly build windows "build windows"
        built=$(now_ms)
        quietly ctest --preset windows
        tested=$(now_ms)
        tests=$(sed -n 's/.* tests failed out of \([0-9]*\)$/\1/p' "$quiet_log")
        # None may be skipped, as in CI.
        quietly env CONSOLE_WINDOWS_REQUIRED=1 build-test/bin/windows_wine_tests --gtest_brief=1
        checked=$(now_ms)
        checks=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\{0,1\}\.$/\1/p' "$quiet_log")
        record "the cross build from nothing" s "$(thousandths $((built - start)))"
        record "its in-process tests under Wine (\`ctest --preset windows\`), the Wine prefix's first start included" \
            s "$(thousandths $((tested - built)))"
        record "the in-process tests run" tests "${tests:?no count in ctest\'s output}"
        record "the .exe checks beside the Linux build (\`windows_wine_tests\`)" \
            s "$(thousandths $((checked - tested)))"
        record "the .exe checks run" tests "${checks:?no count in the checks\' output}"
    done
}

measure_windows() {
    ensure_packages "for the Windows edition" build windows
    ensure_packages "for the tests" build test
    build test "build test" windows_wine_tests
    subtable "Cross-built with mingw-w64, run under Wine" \
        "$(plural "$runs" run), each from an empty \`build-windows/\`." \
        windows_records
}
