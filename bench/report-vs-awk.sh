#!/usr/bin/env bash
# Times the progress report against awk totalling the same record by operation, side
# by side, on a made record of 1,000,000 lines; then the report's peak memory on that
# record and on a single 200 MB line. Fails unless the report takes no longer than awk
# and under a second.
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
# The best of five runs each, taken in turn so that both see the same machine load.
best_report=0
best_awk=0
for _ in 1 2 3 4 5; do
    start=$(now)
    LC_ALL=C.UTF-8 "$uxa" --report="$work/record.csv" > "$work/report.txt"
    took=$(( $(now) - start ))
    if [ "$best_report" -eq 0 ] || [ "$took" -lt "$best_report" ]; then best_report=$took; fi
    start=$(now)
    "$awk" -F, 'NR>1{n[$5]++} END{for(k in n) print k, n[k]}' "$work/record.csv" > "$work/awk.txt"
    took=$(( $(now) - start ))
    if [ "$best_awk" -eq 0 ] || [ "$took" -lt "$best_awk" ]; then best_awk=$took; fi
done
ratio=$(awk -v r="$best_report" -v a="$best_awk" 'BEGIN { printf "%.2f", r / a }')
printf 'report: %d ms\nawk:    %d ms (%s)\nratio:  %s\n' $((best_report / 1000000)) \
    $((best_awk / 1000000)) "$awk" "$ratio"

if [ -x /usr/bin/time ]; then
    /usr/bin/time -f 'report peak memory, 1,000,000 lines: %M KB' \
        "$uxa" --report="$work/record.csv" > /dev/null
    { head -1 "$work/record.csv"; head -c 200000000 /dev/zero | tr '\0' 'x'; } > "$work/long.csv"
    /usr/bin/time -f 'report peak memory, one 200 MB line:  %M KB' \
        "$uxa" --report="$work/long.csv" > /dev/null
fi

if [ "$best_report" -ge 1000000000 ] || [ "$best_report" -gt "$best_awk" ]; then
    echo "too slow: the report must take under 1 s and no longer than awk" >&2
    exit 1
fi
