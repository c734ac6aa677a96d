#!/usr/bin/env bash
# Runs tools/check-layers on a small hand-made tree with a file in every layer: it must
# pass the tree as made, then fail, naming the file and the header, once one include
# crosses a layer or closes a circle.
# Usage: CheckLayersTest.sh path/to/tools/check-layers
set -u
checker=$1
scratch=$(mktemp -d) || exit 1
trap 'rm -rf "$scratch"' EXIT
failures=0

# Makes in $1 a tree whose includes go down or stay within a layer; one row per file,
# with the headers it includes.
make_tree() {
    local file includes header
    mkdir -p "$1"/src/{base,console,record,edge} || exit 1
    while read -r file includes; do
        : >"$1/$file"
        for header in $includes; do printf '#include "%s"\n' "$header" >>"$1/$file"; done
    done <<'ROWS'
src/base/Expected.h
src/console/ConsoleInput.h Expected.h
src/console/ConsoleInput.cpp ConsoleInput.h
src/Problem.h Expected.h
src/Problem.cpp Problem.h
src/Rational.h
src/Rational.cpp Rational.h Problem.h
src/record/RecordLine.h ../Problem.h
src/record/RecordLine.cpp RecordLine.h Expected.h
src/edge/CommandLine.h Problem.h Expected.h
src/edge/CommandLine.cpp CommandLine.h ConsoleInput.h
src/main.cpp record/RecordLine.h edge/CommandLine.h Problem.h
ROWS
}

# Run from its own copy without an argument, the checker checks the tree it sits in.
make_tree "$scratch/clean"
mkdir "$scratch/clean/tools" && cp "$checker" "$scratch/clean/tools/check-layers" || exit 1
output=$("$scratch/clean/tools/check-layers" 2>&1)
status=$?
if ((status != 0)) || [[ -n $output ]]; then
    echo "FAIL: the tree as made: status $status, said: $output"
    failures=1
fi

# One added include per row, and the one line the checker must print for it.
row=0
while IFS='|' read -r file header expected; do
    tree=$scratch/row$((++row))
    make_tree "$tree"
    printf '#include "%s"\n' "$header" >>"$tree/$file"
    output=$("$checker" "$tree" 2>&1)
    status=$?
    if ((status == 0)) || [[ $output != "tools/check-layers: $expected" ]]; then
        echo "FAIL: $file including $header: status $status, said: $output"
        failures=1
    fi
done <<'ROWS'
src/Rational.cpp|record/RecordLine.h|src/Rational.cpp includes record/RecordLine.h, a header of the record layer above the lesson
src/record/RecordLine.cpp|edge/CommandLine.h|src/record/RecordLine.cpp includes edge/CommandLine.h, a header of the edge layer beside the record
src/edge/CommandLine.cpp|RecordLine.h|src/edge/CommandLine.cpp includes RecordLine.h, a header of the record layer beside the edge
src/console/ConsoleInput.cpp|../Rational.h|src/console/ConsoleInput.cpp includes ../Rational.h, a header of the lesson layer above the console
src/Problem.cpp|Rational.h|src/Problem, src/Rational include each other in a circle (src/Problem.cpp includes Rational.h, src/Rational.cpp includes Problem.h)
ROWS
exit "$failures"
