# The tallies of the progress report, in awk, for bench/report-vs-awk.sh to time the
# report against: per row of the table (kind, operation, terms, places, level) the
# questions, the right first attempts, the skips and the median time of the right
# answers; the questions and right first attempts of each day practised; and the count
# of each problem missed. Prints the rows sorted, the days in order and the problems
# missed most often. It trusts every line of 13 cells and checks nothing else.
#   mawk -f bench/report-tallies.awk RECORD
BEGIN {
    FS = ","
    split("addition subtraction multiplication division", names, " ")
    for (i = 1; i <= 4; ++i) operationOf[names[i]] = i
    header = "time,round,question,attempt,operation,terms,level,hints,problem,answer," \
             "given,result,seconds"
}

$0 == header || NF != 13 { next }

{
    problem = $9
    operation = operationOf[$5]
    # A fraction has a bar inside an operand (1/4); a decimal has a point; else whole.
    places = 0
    if (problem ~ /[0-9]\/[0-9]/) {
        kind = 3
    } else if (index(problem, ".")) {
        kind = 2
        # The lesson's places are those of the first number, or a division's first divisor.
        split(problem, words, " ")
        operand = words[operation == 4 ? 3 : 1]
        point = index(operand, ".")
        if (point) places = length(operand) - point
    } else {
        kind = 1
    }
    row = kind SUBSEP operation SUBSEP $6 SUBSEP places SUBSEP $7
    r = rowNumber[row]
    if (!r) {
        r = rowNumber[row] = ++rows
        rowKey[r] = row
    }

    result = $12
    if (result == "right") {
        ++rights[r]
        ++timeCount[r, $13]
    } else if (result == "wrong") {
        ++missed[problem]
    } else if (result == "skip") {
        ++skips[r]
        ++missed[problem]
    }
    if ($4 == 1 && (result == "right" || result == "wrong")) {
        ++questions[r]
        day = substr($1, 1, 10)
        ++dayQuestions[day]
        if (result == "right") {
            ++rightFirst[r]
            ++dayRight[day]
        }
    }
}

# Sorts list[1..n] in place: numbers by value, or else strings, with a heap sort, which
# mawk lacks.
function sift(list, at, n, numeric,    child, swap) {
    while ((child = 2 * at) <= n) {
        if (child < n && before(list[child], list[child + 1], numeric)) ++child
        if (!before(list[at], list[child], numeric)) return
        swap = list[at]; list[at] = list[child]; list[child] = swap
        at = child
    }
}
function before(a, b, numeric) { return numeric ? a + 0 < b + 0 : a < b }
function heapSort(list, n, numeric,    i, swap) {
    for (i = int(n / 2); i >= 1; --i) sift(list, i, n, numeric)
    for (i = n; i > 1; --i) {
        swap = list[1]; list[1] = list[i]; list[i] = swap
        sift(list, 1, i - 1, numeric)
    }
}

# Rows sort by their five numbers: a key of fixed-width fields sorts as text.
function sortKey(row,    f, key, n, i) {
    n = split(row, f, SUBSEP)
    key = ""
    for (i = 1; i <= n; ++i) key = key sprintf("%08d", f[i])
    return key
}

# The time of the right answer at rank (from 0) in order, of row r.
function timeAt(r, rank,    i) {
    for (i = 1; i <= distinct[r]; ++i) {
        if (rank < timeTally[r, i]) return timeSorted[r, i]
        rank -= timeTally[r, i]
    }
    return 0
}

END {
    # Each row's different times, sorted, with their counts.
    for (k in timeCount) {
        split(k, f, SUBSEP)
        timeList[f[1], ++distinct[f[1]]] = f[2]
    }
    for (r = 1; r <= rows; ++r) {
        n = 0
        for (i = 1; i <= distinct[r]; ++i) one[++n] = timeList[r, i]
        heapSort(one, n, 1)
        for (i = 1; i <= n; ++i) {
            timeSorted[r, i] = one[i]
            timeTally[r, i] = timeCount[r, one[i]]
        }
    }

    for (r = 1; r <= rows; ++r) order[r] = sortKey(rowKey[r]) " " r
    heapSort(order, rows, 0)
    print "kind operation terms places level questions right-first skips median"
    for (i = 1; i <= rows; ++i) {
        split(order[i], o, " ")
        r = o[2]
        split(rowKey[r], f, SUBSEP)
        median = "-"
        if (rights[r] > 0) {
            half = int(rights[r] / 2)
            tenths = int(timeAt(r, half) * 10 + 0.5)
            # Halfway between the middle two, rounded up, when their number is even.
            if (rights[r] % 2 == 0) tenths = int((int(timeAt(r, half - 1) * 10 + 0.5) + tenths + 1) / 2)
            median = sprintf("%d.%d", int(tenths / 10), tenths % 10)
        }
        printf "%d %s %d %d %d %d %d %d %s\n", f[1], names[f[2]], f[3], f[4], f[5],
               questions[r], rightFirst[r], skips[r], median
    }

    days = 0
    for (day in dayQuestions) dayList[++days] = day
    heapSort(dayList, days, 0)
    printf "\n%d days practised\n", days
    for (i = 1; i <= days; ++i) {
        printf "%s %d of %d\n", dayList[i], dayRight[dayList[i]], dayQuestions[dayList[i]]
    }

    # The ten missed most often, most first, then by the problem.
    print "\nmissed most often:"
    for (shown = 0; shown < 10; ++shown) {
        best = ""
        for (p in missed) {
            if (p in taken) continue
            if (best == "" || missed[p] > missed[best] || (missed[p] == missed[best] && p < best))
                best = p
        }
        if (best == "") break
        taken[best] = 1
        printf "%6d  %s\n", missed[best], best
    }
}
