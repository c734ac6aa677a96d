#!/usr/bin/env bash
# Runs tools/check-layers on a small hand-made tree with a file in every layer: it must
# pass the tree as made, then fail, naming the file and the header or the name used, once
# one added line crosses a layer, closes a circle or brings a stream, the console, the
# clock or the generator into the model or the tutor.
# Usage: CheckLayersTest.sh path/to/tools/check-layers
set -u
checker=$1
scratch=$(mktemp -d) || exit 1
trap 'rm -rf "$scratch"' EXIT
failures=0

# Makes in $1 a tree whose includes go down or stay within a layer; one row per file,
# with the headers it includes (<name> for a standard one), then lines of code that only
# look like offences: the generator in its owner, the console where it belongs, names in
# comments and literals, members and longer names.
make_tree() {
    local file includes header line
    mkdir -p "$1"/src/{base,model,tutor,console,record,edge,practice,web} || exit 1
    while read -r file includes; do
        : >"$1/$file"
        for header in $includes; do
            if [[ $header == \<* ]]; then
                printf '#include %s\n' "$header" >>"$1/$file"
            else
                printf '#include "%s"\n' "$header" >>"$1/$file"
            fi
        done
    done <<'ROWS'
src/base/Expected.h
src/model/Problem.h Expected.h <string>
src/model/Problem.cpp Problem.h
src/model/Draws.h
src/model/Draws.cpp Draws.h <cstdlib>
src/model/NumberKinds.h Problem.h
src/model/NumberKinds.cpp NumberKinds.h ../base/Expected.h
src/tutor/StepKinds.h
src/tutor/LessonSteps.h ../model/Problem.h StepKinds.h <vector>
src/tutor/LessonSteps.cpp LessonSteps.h NumberKinds.h <chrono>
src/console/ConsoleInput.h Expected.h <istream>
src/console/ConsoleInput.cpp ConsoleInput.h <iostream> <cstdio>
src/record/RecordLine.h ../model/Problem.h
src/record/RecordLine.cpp RecordLine.h Expected.h <fstream> <ctime>
src/LessonTexts.h
src/Rational.h Problem.h
src/Rational.cpp Rational.h LessonSteps.h ConsoleInput.h RecordLine.h
src/UxaTeacher.h Rational.h
src/UxaTeacher.cpp UxaTeacher.h LessonTexts.h console/ConsoleInput.h <iostream>
src/edge/ExitStatus.h
src/edge/CommandLine.h Problem.h Expected.h ExitStatus.h
src/edge/CommandLine.cpp CommandLine.h ConsoleInput.h ../Rational.h RecordLine.h
src/practice/FactSchedule.h
src/practice/PracticeRun.h LessonSteps.h FactSchedule.h
src/practice/PracticeRun.cpp PracticeRun.h record/RecordLine.h UxaTeacher.h
src/web/Server.h ../tutor/LessonSteps.h
src/web/Server.cpp Server.h ../UxaTeacher.h RecordLine.h
src/main.cpp edge/CommandLine.h practice/PracticeRun.h web/Server.h Rational.h
ROWS
    while IFS='|' read -r file line; do
        printf '%s\n' "$line" >>"$1/$file"
    done <<'ROWS'
src/model/Draws.cpp|int drawFrom(int n) { return std::rand() % n + 1; }
src/model/Draws.cpp|void seedDraws(unsigned seed) { std::srand(seed); }
src/model/NumberKinds.cpp|// Never std::cout here: the caller prints. /* nor printf */
src/model/NumberKinds.cpp|const char* const said = "std::cin, printf(), time( \" std::cout";
src/model/NumberKinds.cpp|/* a note over two lines, std::cerr
src/model/NumberKinds.cpp|   and srand(1) */ constexpr long big = 1'000'000; const char quote = '"';
src/tutor/LessonSteps.cpp|int runtime(int t) { return t; } int printfLike = 0; Clock::time_point at;
src/tutor/LessonSteps.cpp|int asked = step.time() + clock->time(); auto start = std::chrono::steady_clock::now();
src/console/ConsoleInput.cpp|void say() { std::cout << "hi"; std::printf("hi"); }
src/record/RecordLine.cpp|auto now = std::chrono::system_clock::now(); auto then = std::time(nullptr);
src/UxaTeacher.cpp|void seed(unsigned s) { std::srand(s); std::cerr << std::rand(); }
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

# One added line per row, and the one line the checker must print for it.
row=0
while IFS='|' read -r file line expected; do
    tree=$scratch/row$((++row))
    make_tree "$tree"
    mkdir -p "$(dirname "$tree/$file")" && printf '%s\n' "$line" >>"$tree/$file"
    output=$("$checker" "$tree" 2>&1)
    status=$?
    if ((status == 0)) || [[ $output != "tools/check-layers: $expected" ]]; then
        echo "FAIL: $file with $line added: status $status, said: $output"
        failures=1
    fi
done <<'ROWS'
src/model/Problem.cpp|#include "../LessonTexts.h"|src/model/Problem.cpp includes ../LessonTexts.h, a header of the lesson layer above the model
src/model/NumberKinds.cpp|#include "LessonTexts.h"|src/model/NumberKinds.cpp includes LessonTexts.h, a header of the lesson layer above the model
src/model/NumberKinds.h|#include "../tutor/StepKinds.h"|src/model/NumberKinds.h includes ../tutor/StepKinds.h, a header of the tutor layer above the model
src/model/Problem.cpp|#include "edge/ExitStatus.h"|src/model/Problem.cpp includes edge/ExitStatus.h, a header of the edge layer above the model
src/tutor/LessonSteps.cpp|#include "ConsoleInput.h"|src/tutor/LessonSteps.cpp includes ConsoleInput.h, a header of the console layer above the tutor
src/tutor/LessonSteps.h|#include "../record/RecordLine.h"|src/tutor/LessonSteps.h includes ../record/RecordLine.h, a header of the record layer above the tutor
src/record/RecordLine.cpp|#include "ConsoleInput.h"|src/record/RecordLine.cpp includes ConsoleInput.h, a header of the console layer beside the record
src/console/ConsoleInput.cpp|#include "../LessonTexts.h"|src/console/ConsoleInput.cpp includes ../LessonTexts.h, a header of the lesson layer above the console
src/Rational.cpp|#include "edge/ExitStatus.h"|src/Rational.cpp includes edge/ExitStatus.h, a header of the edge layer above the lesson
src/record/RecordLine.cpp|#include "../practice/FactSchedule.h"|src/record/RecordLine.cpp includes ../practice/FactSchedule.h, a header of the practice layer above the record
src/edge/CommandLine.cpp|#include "PracticeRun.h"|src/edge/CommandLine.cpp includes PracticeRun.h, a header of the practice layer beside the edge
src/practice/PracticeRun.cpp|#include "web/Server.h"|src/practice/PracticeRun.cpp includes web/Server.h, a header of the web layer above the practice
src/web/Server.cpp|#include "main.cpp"|src/web/Server.cpp includes main.cpp, a header of the main layer above the web
src/Rational.cpp|#include "UxaTeacher.h"|src/Rational, src/UxaTeacher include each other in a circle (src/Rational.cpp includes UxaTeacher.h, src/UxaTeacher.h includes Rational.h)
src/model/Problem.h|#include "NumberKinds.h"|src/model/NumberKinds, src/model/Problem include each other in a circle (src/model/NumberKinds.h includes Problem.h, src/model/Problem.h includes NumberKinds.h)
src/util/Helper.h|#include "Expected.h"|src/util/Helper.h lies in src/util/, a folder of no layer
src/tutor/LessonSteps.cpp|#include <iostream>|src/tutor/LessonSteps.cpp uses <iostream>, a stream header the tutor layer may not use
src/tutor/LessonSteps.h|#  include <ostream>|src/tutor/LessonSteps.h uses <ostream>, a stream header the tutor layer may not use
src/model/Problem.h|#include <istream>|src/model/Problem.h uses <istream>, a stream header the model layer may not use
src/model/NumberKinds.cpp|#include <fstream>|src/model/NumberKinds.cpp uses <fstream>, a stream header the model layer may not use
src/model/Problem.cpp|#include <cstdio>|src/model/Problem.cpp uses <cstdio>, a stream header the model layer may not use
src/tutor/LessonSteps.cpp|#include "stdio.h"|src/tutor/LessonSteps.cpp uses "stdio.h", a stream header the tutor layer may not use
src/model/NumberKinds.cpp|void show(int n) { std::cout << n; }|src/model/NumberKinds.cpp uses std::cout, console output the model layer may not use
src/model/NumberKinds.cpp|char q = '"'; long m = 1'000; /* "std::cout" */ cout << q;|src/model/NumberKinds.cpp uses std::cout, console output the model layer may not use
src/tutor/LessonSteps.cpp|int n; ::std::cin >> n;|src/tutor/LessonSteps.cpp uses std::cin, console input the tutor layer may not use
src/tutor/LessonSteps.cpp|void warn() { std::cerr << "late\n"; }|src/tutor/LessonSteps.cpp uses std::cerr, console output the tutor layer may not use
src/model/Problem.h|inline void show() { std::printf("x"); }|src/model/Problem.h uses printf, console output the model layer may not use
src/tutor/LessonSteps.cpp|auto now = std::time (nullptr);|src/tutor/LessonSteps.cpp uses time(, a clock the tutor layer may not use
src/model/NumberKinds.cpp|auto t = std::chrono::system_clock::now();|src/model/NumberKinds.cpp uses system_clock, a clock the model layer may not use
src/model/NumberKinds.cpp|int n = std::rand();|src/model/NumberKinds.cpp uses std::rand, the shared generator the model layer may not use outside src/model/Draws.cpp
src/model/Problem.h|inline void reseed() { srand(2); }|src/model/Problem.h uses srand, the shared generator the model layer may not use outside src/model/Draws.cpp
src/tutor/LessonSteps.cpp|void reseed() { std::srand(2); }|src/tutor/LessonSteps.cpp uses srand, the shared generator the tutor layer may not use outside src/model/Draws.cpp
ROWS

# A copy of the real tree, which passes as it is, with one upward include added at a time.
repository=$(cd "$(dirname "$checker")/.." && pwd)
while IFS='|' read -r file header expected; do
    tree=$scratch/real$((++row))
    mkdir -p "$tree" && cp -R "$repository/src" "$tree/" || exit 1
    printf '#include "%s"\n' "$header" >>"$tree/$file"
    output=$("$checker" "$tree" 2>&1)
    status=$?
    if ((status == 0)) || [[ $output != "tools/check-layers: $expected" ]]; then
        echo "FAIL: the real tree with $file including $header: status $status, said: $output"
        failures=1
    fi
done <<'ROWS'
src/model/LevelSteps.cpp|UxaTeachingParameters.h|src/model/LevelSteps.cpp includes UxaTeachingParameters.h, a header of the lesson layer above the model
src/tutor/LessonRound.cpp|RecordLine.h|src/tutor/LessonRound.cpp includes RecordLine.h, a header of the record layer above the tutor
src/tutor/PracticeSession.h|ConsoleDialogue.h|src/tutor/PracticeSession.h includes ConsoleDialogue.h, a header of the console layer above the tutor
ROWS
exit "$failures"
