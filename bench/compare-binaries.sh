#!/usr/bin/env bash
# Runs two builds of uxa on the same 300 made-up inputs and says where they differ: the
# dialogue, the exit status, standard error, the record (less its time and seconds
# cells, which follow the clock), then its report and a review of it, and a worksheet.
# Input by input the lessons and worksheets go round whole numbers, fractions and
# decimals with one to three places.
# Every fourth input also practises over two days under faketime (the faketime
# package): a session on a new record, one on the same record 1 to 20 days later, then,
# up to 16 days after that, the record's report and a practice worksheet. The answers
# are right (what the old build shows when the question is skipped instead), wrong,
# skips and words, and a day ends with a stop or the end of the input. The dialogues,
# exit statuses, whole record, report and worksheet must agree. Practice goes round
# whole-number facts with and without --type, fractions and decimals.
# For a change that must keep behaviour: run the build before it and the one after.
#   bench/compare-binaries.sh OLD_UXA NEW_UXA [COUNT]
set -euo pipefail
old=$1
# shellcheck disable=SC2034  # read as ${!side}
new=$2
count=${3:-300}
if ! command -v faketime > /dev/null; then
    echo "$0: faketime not found (apt-get install faketime)" >&2
    exit 2
fi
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

# Runs a command on a day (YYYY-MM-DD) with the clock stopped at 10:00 UTC: every
# answer then takes 0.0 seconds, so the record and its report follow the dates alone.
on_day() {
    local day=$1
    shift
    TZ=UTC0 faketime -f "$day 10:00:00" "$@"
}

# The day n days after day.
days_after() { date -u -d "$1 + $2 days" +%F; }

# The plans of two days of practice drawn from seed, in plan.1 and plan.2: one answer
# line a line, "?" where the answer is to be right, then wrong answers of the kind of
# numbers, skips and words; each day ends with a stop or with the end of the input.
make_plans() {
    awk -v seed="$1" -v kind="$2" -v plans="$work/plan" 'BEGIN {
        srand(seed)
        right = 0.3 + rand() * 0.7
        for (day = 1; day <= 2; ++day) {
            file = plans "." day
            printf "" > file
            lines = 5 + int(rand() * 25)
            for (i = 0; i < lines; ++i) {
                r = rand()
                if (r < right) print "?" > file
                else if (r < right + (1 - right) * 0.6) {
                    wrong = int(rand() * 100)
                    if (kind == "fractions" && rand() < 0.5) wrong = wrong "/" (2 + int(rand() * 9))
                    else if (kind == "decimals") wrong = wrong "." int(rand() * 100)
                    print wrong > file
                } else if (r < right + (1 - right) * 0.9) print "-100000" > file
                else print "abc" > file
            }
            if (rand() < 0.5) print "-1000000" > file
            close(file)
        }
    }'
}

# Sets answer to what the last "Remember: ..." of the dialogue in file shows, as it is
# typed: the text after its last " = ", on the lines up to the next prompt when it is
# wrapped, and a remainder such as "7 r 3" as "7 3".
shown_answer() {
    local dialogue=() k text=""
    mapfile -t dialogue < "$1"
    for ((k = ${#dialogue[@]} - 1; k >= 0; --k)); do
        if [[ ${dialogue[k]} == *"Remember: "* ]]; then break; fi
    done
    for ((; k >= 0 && k < ${#dialogue[@]}; ++k)); do
        if [[ -n $text && ${dialogue[k]} == "Answer = :"* ]]; then break; fi
        text+=" ${dialogue[k]}"
    done
    answer=${text##* = }
    answer=${answer/ r / }
}

# Writes the input of one day's plan to file: each "?" becomes the answer that OLD shows
# when that question is skipped instead, on a copy of record as it stands before the
# day. Probes run often, so they use builtins where they can: an empty file is a new
# record.
answer_plan() {
    local plan=$1 record=$2 day=$3 file=$4 line lines=() before=""
    shift 4
    if [ -e "$record" ]; then before=$(< "$record")$'\n'; fi
    while IFS= read -r line; do
        if [ "$line" = "?" ]; then
            printf '%s' "$before" > "$work/probe.csv"
            printf '%s\n' "${lines[@]}" -100000 > "$work/probe.in"
            on_day "$day" "$old" --practice="$work/probe.csv" "$@" < "$work/probe.in" \
                > "$work/probe.out" 2>&1 || true
            shown_answer "$work/probe.out"
            line=$answer
        fi
        lines+=("$line")
    done < "$plan"
    printf '%s\n' "${lines[@]}" > "$file"
}

# Practice of input i over two days with both builds; counts the differences in differ.
practise() {
    local i=$1 j=$(($1 / 4)) kind side bin
    local practice=() fluent=()
    case $((j % 4)) in
        0) kind=whole practice=(--numbers=whole) ;;
        1) kind=whole practice=(--numbers=whole --type=$((1 + j / 4 % 5))) ;;
        2) kind=fractions practice=(--numbers=fractions) ;;
        *) kind=decimals practice=(--numbers=decimals --places=$((1 + j / 4 % 3))) ;;
    esac
    if [ "$kind" != whole ] && [ $((j % 3)) -ne 0 ]; then practice+=(--type=$((j % 5 + 1))); fi
    if [ $((j % 3)) -ne 0 ]; then practice+=(--hints=$((j % 3))); fi
    if [ $((j % 7)) -eq 0 ]; then practice+=(--terms=3); fi
    if [ $((j % 5)) -eq 0 ]; then fluent=(--fluent=$((1 + j % 4))); fi
    practice+=(--seed="$i" "${fluent[@]}")
    local day1 day2 day3
    day1=$(days_after 2024-02-20 $((j % 30)))
    day2=$(days_after "$day1" $((1 + j % 20)))
    day3=$(days_after "$day2" $((j % 17)))

    make_plans "$i" "$kind"
    rm -f "$work/plan.csv"
    answer_plan "$work/plan.1" "$work/plan.csv" "$day1" "$work/day1.in" "${practice[@]}"
    set +e
    on_day "$day1" "$old" --practice="$work/plan.csv" "${practice[@]}" < "$work/day1.in" \
        > /dev/null 2>&1
    set -e
    answer_plan "$work/plan.2" "$work/plan.csv" "$day2" "$work/day2.in" "${practice[@]}"

    for side in old new; do
        bin=${!side}
        rm -f "$work/$side.practice.csv"
        set +e
        on_day "$day1" "$bin" -P "$work/$side.practice.csv" "${practice[@]}" \
            < "$work/day1.in" > "$work/$side.day1" 2>&1
        echo $? > "$work/$side.pstatus"
        on_day "$day2" "$bin" --practice="$work/$side.practice.csv" "${practice[@]}" \
            < "$work/day2.in" > "$work/$side.day2" 2>&1
        echo $? >> "$work/$side.pstatus"
        LC_ALL=C on_day "$day3" "$bin" --report="$work/$side.practice.csv" "${fluent[@]}" \
            > "$work/$side.preport" 2>&1
        echo $? >> "$work/$side.pstatus"
        on_day "$day3" "$bin" -P "$work/$side.practice.csv" "${practice[@]}" \
            --worksheet=$((1 + j % 30)) > "$work/$side.psheet" 2>&1
        echo $? >> "$work/$side.pstatus"
        set -e
    done
    # With the clock stopped the record holds no cell that may differ.
    for part in day1 day2 pstatus practice.csv preport psheet; do
        if ! cmp -s "$work/old.$part" "$work/new.$part"; then
            echo "input $i: practice $part differs"
            differ=$((differ + 1))
        fi
    done
}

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
        # misses are due now, a second a line so that both builds see the same times (a
        # lesson may pass a second's turn in one run and not the other); it asks the
        # hint mode first.
        awk 'NR > 1 { sub(/^[^,]*/, sprintf("2000-01-01T%02d:%02d:%02dZ", int(NR / 3600) % 24,
                                             int(NR / 60) % 60, NR % 60)) } { print }' \
            "$work/$side.csv" > "$work/$side.review.csv" 2>/dev/null || true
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
    if [ $((i % 4)) -eq 0 ]; then practise "$i"; fi
done
echo "$count inputs, $differ differences"
[ "$differ" -eq 0 ]
