# console_bench's JSON (--benchmark_format=json, one field a line) in,
# records out (bench/record.hpp): one for each repetition of a benchmark,
# named for what it measures, with its baseline's same repetition where it
# has one. A benchmark not named here keeps its own name.
BEGIN {
    FS = "\t"
    describe["BM_PagePutAndReadCell"] = "page model: set the cursor, put a cell, read it back"
    describe["BM_PageTeletype"] = "page model: one character by teletype"
    describe["BM_BreakTestPerCharacter"] = "break test per character (the keys already read)"
    describe["BM_PollTerminal"] = "a look at the terminal for a typed Ctrl-C (a poll)"
    describe["BM_WriteCharRedirected"] = "write_char through the operations, output redirected, per character"
    describe["BM_KeyAndCharacter/traced:0"] = "a key and a character through the operations (read_key, write_char; scripted machine, output redirected), untraced"
    describe["BM_KeyAndCharacter/traced:1"] = "the same with the trace kept"
    describe["BM_FrameWithOneChangedCell"] = "one frame for one changed cell: CPU through ncursesw"
    describe["BM_FrameWithOneChangedCell bytes"] = "the bytes that frame sends to the terminal"
    describe["BM_MarqueeStepOnPage"] = "marquee's step on the page model alone"
    baseline_of["BM_BreakTestPerCharacter"] = "BM_PollTerminal"
    baseline_is["BM_BreakTestPerCharacter"] = "a poll"
    baseline_of["BM_KeyAndCharacter/traced:1"] = "BM_KeyAndCharacter/traced:0"
    baseline_is["BM_KeyAndCharacter/traced:1"] = "untraced"
    nanoseconds["ns"] = 1
    nanoseconds["us"] = 1e3
    nanoseconds["ms"] = 1e6
    nanoseconds["s"] = 1e9
}

# "key": value, -> value, its quotes and comma gone.
function field_value(line) {
    sub(/^[^:]*: */, "", line)
    sub(/,$/, "", line)
    gsub(/"/, "", line)
    return line
}

/^ *\{$/ { name = ""; run_type = ""; time = ""; unit = ""; items = ""; frame_bytes = "" }
/^ *"name":/ { name = field_value($0) }
/^ *"run_type":/ { run_type = field_value($0) }
/^ *"cpu_time":/ { time = field_value($0) }
/^ *"time_unit":/ { unit = field_value($0) }
/^ *"items_per_second":/ { items = field_value($0) }
/^ *"bytes_per_frame":/ { frame_bytes = field_value($0) }

# A benchmark's repetition ends: kept as the figure it gives.
/^ *\},?$/ && name != "" && run_type == "iteration" {
    n = ++repetitions[name]
    if (!(name in seen)) {
        seen[name] = 1
        order[++benchmarks] = name
    }
    if (name == "BM_MarqueeStepOnPage") {
        figure_unit[name] = "M steps/s"
        figure[name, n] = items / 1e6
    } else if (items != "") {
        figure_unit[name] = "ns"
        figure[name, n] = 1e9 / items
    } else if (name == "BM_FrameWithOneChangedCell") {
        figure_unit[name] = "µs"
        figure[name, n] = time * nanoseconds[unit] / 1e3
    } else {
        figure_unit[name] = "ns"
        figure[name, n] = time * nanoseconds[unit]
    }
    if (frame_bytes != "") {
        bytes_name = name " bytes"
        if (!(bytes_name in seen)) {
            seen[bytes_name] = 1
            order[++benchmarks] = bytes_name
        }
        repetitions[bytes_name] = n
        figure_unit[bytes_name] = "B"
        figure[bytes_name, n] = frame_bytes
    }
    name = ""
}

END {
    for (i = 1; i <= benchmarks; i++) {
        name = order[i]
        base = baseline_of[name]
        for (n = 1; n <= repetitions[name]; n++) {
            printf "%s\t%s\t%.6g\t", (name in describe ? describe[name] : name), figure_unit[name], figure[name, n]
            if (base != "" && (base, n) in figure) {
                printf "%.6g\t%s\t\n", figure[base, n], baseline_is[name]
            } else {
                printf "\t\t\n"
            }
        }
    }
}
