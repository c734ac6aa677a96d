#!/usr/bin/env bash
# Runs two builds of uxa on the same 300 made-up inputs and says where they differ: the
# dialogue, the exit status, standard error, the record (less its time and seconds
# cells, which follow the clock), then its report and a review of it, and a worksheet.
# Input by input the lessons and worksheets go round whole numbers, fractions and
# decimals with one to three places.
# For a change that must keep behaviour: run the build before it and the one after.
#   bench/compare-binaries.sh OLD_UXA NEW_UXA [COUNT]
set -euo pipefail
old=$1
new=$2
count=${3:-300}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# An input of settings and answers drawn from seed: right-looking numbers, wrong ones,
# skips, words, a stop now and then, and continue replies.
make_input() {
    awk -v seed="$1" 'BEGIN {
        srand(seed)
        for (round = 0; round < 1 + int(rand() * 3); ++round) {
            printf "%d\n%d\n%d\n%d\n", 1 + int(rand() * 60), 1 + int(rand() * 5),
                   2 + int(rand() * 9), int(rand() * 3)
            for (i = 0; i < 150; ++i) {
                r = rand()
                if (r < 0.6) printf "%d %d\n", int(rand() * 200) - 20, int(rand() * 10)
                else if (r < 0.75) print "-100000"
                else if (r < 0.8) print "abc"
                else if (r < 0.99) print int(rand() * 50)
                else print "-1000000"
            }
            print (rand() < 0.8 ? "1" : "-1000000")
        }
    }'
}

# The record less the cells that follow the clock: time (1) and seconds (13).
stable() { cut -d, -f2-12 "$1" 2>/dev/null || true; }

differ=0
for i in $(seq "$count"); do
    make_input "$i" > "$work/in"
    { echo 1; cat "$work/in"; } > "$work/review.in"
    case $((i % 3)) in
        0) numbers=(--numbers=whole) ;;
        1) numbers=(--numbers=fractions) ;;
        *) numbers=(--numbers=decimals --places=$((1 + i / 3 % 3))) ;;
    esac
    for side in old new; do
        bin=${!side}
        rm -f "$work/$side.csv"
        set +e
        "$bin" "${numbers[@]}" --seed="$i" --record="$work/$side.csv" < "$work/in" \
            > "$work/$side.out" 2> "$work/$side.err"
        echo $? > "$work/$side.status"
        TZ=UTC0 LC_ALL=C "$bin" --report="$work/$side.csv" > "$work/$side.report" 2>&1
        echo $? >> "$work/$side.status"
        # A review appends to its record, so it gets a copy, dated long ago so that its
        # misses are due now; it asks the hint mode first.
        sed -E 's/^[0-9]{4}-[0-9]{2}-[0-9]{2}T/2000-01-01T/' "$work/$side.csv" \
            > "$work/$side.review.csv" 2>/dev/null || true
        "$bin" --seed="$i" --review="$work/$side.review.csv" < "$work/review.in" \
            > "$work/$side.review" 2>&1
        echo $? >> "$work/$side.status"
        "$bin" "${numbers[@]}" --worksheet=$((1 + i % 20)) --seed="$i" --level=$((1 + i % 50)) \
            --terms=$((2 + i % 9)) --hints=$((i % 3)) > "$work/$side.sheet" 2>&1
        echo $? >> "$work/$side.status"
        set -e
        stable "$work/$side.csv" > "$work/$side.cells"
    done
    # Days and durations in the report follow the clock too; the rest must agree.
    for kind in out err status cells review sheet; do
        if ! cmp -s "$work/old.$kind" "$work/new.$kind"; then
            echo "input $i: $kind differs"
            differ=$((differ + 1))
        fi
    done
    if ! diff -q <(grep -v -e '^First day' -e '^Last day' -e '^Time answering' -e '^20' \
                       "$work/old.report") \
                 <(grep -v -e '^First day' -e '^Last day' -e '^Time answering' -e '^20' \
                       "$work/new.report") > /dev/null; then
        echo "input $i: report differs"
        differ=$((differ + 1))
    fi
done
echo "$count inputs, $differ differences"
[ "$differ" -eq 0 ]
