#!/usr/bin/env bash
# Peak memory of the report and the review on records made to cost memory: 1,000,000
# operation-and-level groups, and 5,000,000 different problems answered wrong. Both must
# stay at or below 256 MiB. Prints the figures of /usr/bin/time -v.
#   bench/memory-on-crafted-records.sh [BUILD_DIR]    (default: build; needs its uxa)
set -euo pipefail
cd "$(dirname "$0")/.."
uxa=${1:-build}/uxa
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
header=time,round,question,attempt,operation,terms,level,hints,problem,answer,given,result,seconds

# Each line its own operation and level, with a right answer a minute long.
awk -v header="$header" 'BEGIN {
    print header
    split("addition subtraction multiplication division", names, " ")
    split("1 + 1,2|1 - 1,0|1 X 1,1|1 / 1,1 0", cells, "|")
    for (i = 0; i < 1000000; ++i) {
        op = i % 4 + 1
        split(cells[op], c, ",")
        printf "2026-01-01T10:00:00Z,1,1,1,%s,2,%d,0,%s,%s,%s,right,59.9\n",
               names[op], int(i / 4) + 1, c[1], c[2], c[2]
    }
}' > "$work/groups.csv"

# Five million different additions, each answered wrong once, days ago.
awk -v header="$header" 'BEGIN {
    print header
    for (i = 0; i < 5000000; ++i) {
        a = i % 32768 + 1
        b = int(i / 32768) + 1
        printf "2026-01-01T10:00:00Z,1,1,1,addition,2,5,0,%d + %d,%d,%d,wrong,1.0\n",
               a, b, a + b, a + b + 1
    }
}' > "$work/missed.csv"

peak() {
    local label=$1
    shift
    /usr/bin/time -v "$@" < <(printf -- '-1000000\n') > /dev/null 2> "$work/time.txt" || true
    local kb
    kb=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time.txt")
    local seconds
    seconds=$(awk -F': ' '/Elapsed \(wall clock\)/ {print $2}' "$work/time.txt")
    printf '%-44s %8d KB  %s\n' "$label" "$kb" "$seconds"
    if [ "$kb" -gt $((256 * 1024)) ]; then
        echo "over 256 MiB" >&2
        return 1
    fi
}
peak "report, 1,000,000 groups:" "$uxa" --report="$work/groups.csv"
peak "report, 5,000,000 problems missed:" "$uxa" --report="$work/missed.csv"
peak "review, 5,000,000 problems missed:" "$uxa" --review="$work/missed.csv" --hints=0
