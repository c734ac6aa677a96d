#!/usr/bin/env bash
# Peak memory of the report, the review and practice on records made to cost memory: 1,000,000
# groups of the report's table; 5,000,000 different whole-number problems answered
# wrong; 600,000 different decimal and fraction problems of ten terms answered wrong,
# the longest problems a lesson writes; and, for the report, 25,000 groups that each
# count their times in an array and keep many different slow times, beside those
# 600,000 decimal problems. Every figure must stay at or below 256 MiB. Prints the
# figures of /usr/bin/time -v.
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

# Five million different additions at level 1000000, each answered wrong once, days ago.
awk -v header="$header" 'BEGIN {
    print header
    for (i = 0; i < 5000000; ++i) {
        a = i % 32768 + 1
        b = int(i / 32768) + 1
        printf "2026-01-01T10:00:00Z,1,1,1,addition,2,1000000,0,%d + %d,%d,%d,wrong,1.0\n",
               a, b, a + b, a + b + 1
    }
}' > "$work/missed.csv"

# 600,000 different sums of ten decimals with thousandths at level 1000000, each
# answered wrong once, days ago: operands of 10000.000 to 32768.000, as long as a
# lesson draws them.
awk -v header="$header" 'BEGIN {
    print header
    for (i = 0; i < 600000; ++i) {
        text = ""
        sum = 0
        for (t = 0; t < 10; ++t) {
            u = 10000000 + (i * 7919 + t * 104729 + int(i / (t + 1)) * 31) % 22768001
            sum += u
            text = text (t ? " + " : "") sprintf("%d.%03d", int(u / 1000), u % 1000)
        }
        answer = int(sum / 1000)
        if (sum % 1000) {
            tail = sprintf("%03d", sum % 1000)
            sub(/0+$/, "", tail)
            answer = answer "." tail
        }
        printf "2026-01-01T10:00:00Z,1,1,1,addition,10,1000000,0,%s,%s,0,wrong,1.0\n",
               text, answer
    }
}' > "$work/decimals.csv"

# The same with fractions at level 1000: ten numerators of 100 to 1000 over 1001.
awk -v header="$header" '
function gcd(a, b,    t) { while (b) { t = a % b; a = b; b = t } return a }
BEGIN {
    print header
    n = 0
    for (k = 100; k <= 1000; ++k) if (gcd(k, 1001) == 1) numerators[n++] = k
    for (i = 0; i < 600000; ++i) {
        text = ""
        sum = 0
        for (t = 0; t < 10; ++t) {
            k = numerators[(i * 7919 + t * 104729 + int(i / (t + 1)) * 31) % n]
            sum += k
            text = text (t ? " + " : "") k "/1001"
        }
        g = gcd(sum, 1001)
        answer = (sum / g) ((1001 / g) == 1 ? "" : "/" (1001 / g))
        printf "2026-01-01T10:00:00Z,1,1,1,addition,10,1000,0,%s,%s,0,wrong,1.0\n",
               text, answer
    }
}' > "$work/fractions.csv"

# 25,000 decimal groups of 100 different right times from a minute up: each counts its
# times in an array and fills its list, up to the bound of all lists; then the 600,000
# decimal problems above.
awk -v header="$header" 'BEGIN {
    print header
    for (t = 0; t < 100; ++t)
        for (level = 1; level <= 25000; ++level)
            printf "2026-01-01T10:00:00Z,1,1,1,addition,2,%d,0,1.0 + 1.0,2,2,right,%d.%d\n",
                   level, 60 + int(t * 7 / 10), t * 7 % 10
}' > "$work/worst.csv"
tail -n +2 "$work/decimals.csv" >> "$work/worst.csv"

peak() {
    local label=$1
    shift
    /usr/bin/time -v "$@" < <(printf -- '-1000000\n') > "$work/out.txt" 2> "$work/time.txt" || true
    # A record the tutor refuses, or a line it skips, would measure nothing.
    if grep -q 'skipped' "$work/out.txt" || grep -q '^uxa:' "$work/time.txt"; then
        echo "$label the record does not read as it should" >&2
        return 1
    fi
    local kb
    kb=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time.txt")
    local seconds
    seconds=$(awk -F': ' '/Elapsed \(wall clock\)/ {print $2}' "$work/time.txt")
    printf '%-52s %8d KB  %s\n' "$label" "$kb" "$seconds"
    if [ "$kb" -gt $((256 * 1024)) ]; then
        echo "over 256 MiB" >&2
        return 1
    fi
}
# The review appends its stop to the record: each review reads a copy.
review() {
    cp "$work/$2" "$work/copy.csv"
    peak "$1" "$uxa" --review="$work/copy.csv" --hints=0
}
# Practice appends its stop too, and reads the whole record before its first question.
practice() {
    cp "$work/$2" "$work/copy.csv"
    peak "$1" "$uxa" --practice="$work/copy.csv" --type=multiplication
}
peak "report, 1,000,000 groups:" "$uxa" --report="$work/groups.csv"
practice "practice, 1,000,000 groups:" groups.csv
practice "practice, 5,000,000 problems missed:" missed.csv
peak "report, 5,000,000 problems missed:" "$uxa" --report="$work/missed.csv"
review "review, 5,000,000 problems missed:" missed.csv
peak "report, 600,000 decimal problems missed:" "$uxa" --report="$work/decimals.csv"
review "review, 600,000 decimal problems missed:" decimals.csv
peak "report, 600,000 fraction problems missed:" "$uxa" --report="$work/fractions.csv"
review "review, 600,000 fraction problems missed:" fractions.csv
peak "report, 25,000 groups of slow times, decimals missed:" "$uxa" --report="$work/worst.csv"
