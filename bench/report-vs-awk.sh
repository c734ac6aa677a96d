#!/usr/bin/env bash
# Times the progress report against awk on a made record of 1,000,000 lines: awk keeping
# the report's tallies (bench/report-tallies.awk) and a bare awk count by operation, the
# three taken in turn five times so that all see the same machine load; then the
# report's peak memory on that record and on a single 200 MB line. Fails unless the
# report's median takes at most 0.4 times the tallies' and no longer than the count's.
#   bench/report-vs-awk.sh [BUILD_DIR]      (default: build; needs its uxa and RecordTool)
set -euo pipefail
cd "$(dirname "$0")/.."
tool=${1:-build}/RecordTool
uxa=${1:-build}/uxa
awk=$(command -v mawk || command -v awk)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$tool" make "$work/record.csv" 1000000
echo "record: $(wc -l < "$work/record.csv") lines, $(du -m "$work/record.csv" | cut -f1) MB"

now() { date +%s%N; }
# Runs a command with its output to a file; prints the nanoseconds it took.
timed() {
    local out=$1
    shift
    local start
    start=$(now)
    "$@" > "$out"
    echo $(($(now) - start))
}
median() { printf '%s\n' "$@" | sort -n | sed -n 3p; }

report=()
tallies=()
count=()
for _ in 1 2 3 4 5; do
    report+=("$(LC_ALL=C.UTF-8 timed "$work/report.txt" "$uxa" --report="$work/record.csv")")
    tallies+=("$(timed "$work/tallies.txt" "$awk" -f bench/report-tallies.awk "$work/record.csv")")
    count+=("$(timed "$work/count.txt" "$awk" -F, 'NR>1{n[$5]++} END{for(k in n) print k, n[k]}' \
        "$work/record.csv")")
done
report_ns=$(median "${report[@]}")
tallies_ns=$(median "${tallies[@]}")
count_ns=$(median "${count[@]}")
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
printf 'report:            %5d ms (median of 5)\n' $((report_ns / 1000000))
printf 'awk, its tallies:  %5d ms (%s)\n' $((tallies_ns / 1000000)) "$awk"
printf 'awk, bare count:   %5d ms\n' $((count_ns / 1000000))
printf 'report / tallies:  %s (at most 0.40)\n' "$(ratio "$report_ns" "$tallies_ns")"
printf 'report / count:    %s (at most 1.00)\n' "$(ratio "$report_ns" "$count_ns")"

if [ -x /usr/bin/time ]; then
    /usr/bin/time -f 'report peak memory, 1,000,000 lines: %M KB' \
        "$uxa" --report="$work/record.csv" > /dev/null
    { head -1 "$work/record.csv"; head -c 200000000 /dev/zero | tr '\0' 'x'; } > "$work/long.csv"
    /usr/bin/time -f 'report peak memory, one 200 MB line:  %M KB' \
        "$uxa" --report="$work/long.csv" > /dev/null
fi

# In whole nanoseconds: 5 x report <= 2 x tallies is report <= 0.4 x tallies.
if [ $((5 * report_ns)) -gt $((2 * tallies_ns)) ] || [ "$report_ns" -gt "$count_ns" ]; then
    echo "too slow: the report must take at most 0.4 times awk's tallies and no longer" \
        "than its bare count" >&2
    exit 1
fi
