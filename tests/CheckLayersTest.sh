#!/usr/bin/env bash
# Runs tools/check-layers on a small hand-made tree with a file in every layer: it must
# pass the tree as made, then fail, naming the file and the header or the name used, once
# one added line crosses a layer, closes a circle, brings into the model or the tutor a
# header off their list or a name that reaches outside (the console, the environment, a
# shell, a clock, a seed), or touches the shared generator outside its own unit. Then the
# same with a row added to the checker's tables, and on copies of the real tree.
# Usage: CheckLayersTest.sh path/to/tools/check-layers
set -u
checker=$1
scratch=$(mktemp -d) || exit 1
trap 'rm -rf "$scratch"' EXIT
failures=0

# Makes in $1 a tree whose includes go down or stay within a layer; one row per file,
# with the headers it includes (<name> for a standard one), then lines of code that only
# look like offences: the generator in its own unit, the console, clocks, the environment
# and a seed where they belong, standard headers on the pure layers' list, names in
# comments and literals, members, names after another qualifier and longer names.
make_tree() {
    local file includes header line
    mkdir -p "$1"/src/{base,model,tutor,console,record,study,cli,web} || exit 1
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
src/model/Problem.h Expected.h <string> <string_view> <optional>
src/model/Problem.cpp Problem.h Draws.h <cstdlib> <algorithm> <numeric> <charconv>
src/model/Draws.h <cstdint> <array>
src/model/Draws.cpp Draws.h <cstdlib> <limits>
src/model/NumberKinds.h Problem.h <memory> <utility>
src/model/NumberKinds.cpp NumberKinds.h ../base/Expected.h <map> <cstring>
src/tutor/StepKinds.h <cstddef>
src/tutor/LessonSteps.h ../model/Problem.h StepKinds.h <vector> <functional>
src/tutor/LessonSteps.cpp LessonSteps.h NumberKinds.h <chrono> <random>
src/console/ConsoleInput.h Expected.h <istream>
src/console/ConsoleInput.cpp ConsoleInput.h <iostream> <cstdio>
src/record/RecordLine.h ../model/Problem.h
src/record/RecordLine.cpp RecordLine.h Expected.h <fstream> <ctime> <unistd.h>
src/LessonTexts.h
src/Rational.h Problem.h
src/Rational.cpp Rational.h LessonSteps.h ConsoleInput.h RecordLine.h
src/UxaTeacher.h Rational.h
src/UxaTeacher.cpp UxaTeacher.h LessonTexts.h console/ConsoleInput.h <iostream> <cstdlib>
src/cli/ExitStatus.h
src/cli/CommandLine.h Problem.h Expected.h ExitStatus.h
src/cli/CommandLine.cpp CommandLine.h ConsoleInput.h ../Rational.h RecordLine.h PracticeRun.h
src/study/FactSchedule.h
src/study/PracticeRun.h LessonSteps.h FactSchedule.h
src/study/PracticeRun.cpp PracticeRun.h record/RecordLine.h ../model/Problem.h
src/web/Server.h ../tutor/LessonSteps.h
src/web/Server.cpp Server.h ../study/FactSchedule.h RecordLine.h <thread> <mutex> <filesystem>
src/main.cpp cli/CommandLine.h study/PracticeRun.h web/Server.h Rational.h <random>
ROWS
    while IFS='|' read -r file line; do
        printf '%s\n' "$line" >>"$1/$file"
    done <<'ROWS'
src/model/Draws.cpp|int drawFrom(int n) { return std::rand() % n + 1; }
src/model/Draws.cpp|void seedDraws(unsigned seed) { std::srand(seed); ::srandom(seed); (void)random(); }
src/model/NumberKinds.cpp|// Never std::cout here: the caller prints. /* nor printf */
src/model/NumberKinds.cpp|const char* const said = "std::cin, printf(), time( \" std::cout";
src/model/NumberKinds.cpp|/* a note over two lines, std::cerr
src/model/NumberKinds.cpp|   and srand(1) */ constexpr long big = 1'000'000; const char quote = '"';
src/model/NumberKinds.cpp|const char* const asked = "getenv(\"HOME\"), system(\"ls\"), rand()"; // std::clock()
src/model/NumberKinds.cpp|/* std::random_device{}(), steady_clock::now(), random() */ int operand(int systemic);
src/tutor/LessonSteps.cpp|int runtime(int t) { return t; } int printfLike = 0; Clock::time_point at;
src/tutor/LessonSteps.cpp|int asked = step.time() + clock->time(); auto waited = std::chrono::milliseconds(1500);
src/tutor/LessonSteps.cpp|std::mt19937 order(seed); int n = draws.rand() + draws->random() + env.getenv("A");
src/tutor/LessonSteps.cpp|int at = other::time(0) + mine::rand() + fake::steady_clock::now() + shell.system(1);
src/tutor/LessonSteps.cpp|int timer = 0, srandomly = 0, getenvironment = 0; bool randomised = false;
src/console/ConsoleInput.cpp|void say() { std::cout << "hi"; std::printf("hi"); }
src/record/RecordLine.cpp|auto now = std::chrono::system_clock::now(); auto then = std::time(nullptr);
src/UxaTeacher.cpp|void seed(Draws& draws, unsigned s) { draws.srand(s); std::cerr << draws.rand(); }
src/UxaTeacher.cpp|int shell() { return std::getenv("HOME") ? std::system("ls") : 0; }
src/main.cpp|unsigned seedOf() { return std::random_device{}() ^ std::chrono::steady_clock::now(); }
ROWS
}

# Runs the checker $1 on tree $2 and says what went wrong, named by $5, unless it ends
# with status $3 and prints exactly the lines of $4 (\n between lines; empty for none).
expect() {
    local run=$1 tree=$2 status=$3 expected=$4 what=$5 output ran
    output=$(bash "$run" "$tree" 2>&1)
    ran=$?
    expected=${expected//\\n/$'\n'tools/check-layers: }
    [[ -n $expected ]] && expected="tools/check-layers: $expected"
    if ((ran != status)) || [[ $output != "$expected" ]]; then
        echo "FAIL: $what: status $ran, said: $output"
        failures=1
    fi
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

# One added line per row, and the lines the checker must print for it.
row=0
while IFS='|' read -r file line expected; do
    tree=$scratch/row$((++row))
    make_tree "$tree"
    mkdir -p "$(dirname "$tree/$file")" && printf '%s\n' "$line" >>"$tree/$file"
    expect "$checker" "$tree" 1 "$expected" "$file with $line added"
done <<'ROWS'
src/model/Problem.cpp|#include "../LessonTexts.h"|src/model/Problem.cpp includes ../LessonTexts.h, a header of the console layer above the model
src/model/NumberKinds.cpp|#include "LessonTexts.h"|src/model/NumberKinds.cpp includes LessonTexts.h, a header of the console layer above the model
src/model/NumberKinds.h|#include "../tutor/StepKinds.h"|src/model/NumberKinds.h includes ../tutor/StepKinds.h, a header of the tutor layer above the model
src/model/Problem.cpp|#include "cli/ExitStatus.h"|src/model/Problem.cpp includes cli/ExitStatus.h, a header of the console layer above the model
src/tutor/LessonSteps.cpp|#include "ConsoleInput.h"|src/tutor/LessonSteps.cpp includes ConsoleInput.h, a header of the console layer above the tutor
src/tutor/LessonSteps.h|#include "../record/RecordLine.h"|src/tutor/LessonSteps.h includes ../record/RecordLine.h, a header of the record layer above the tutor
src/record/RecordLine.cpp|#include "ConsoleInput.h"|src/record/RecordLine.cpp includes ConsoleInput.h, a header of the console layer above the record
src/console/ConsoleInput.cpp|#include "../web/Server.h"|src/console/ConsoleInput.cpp includes ../web/Server.h, a header of the web layer beside the console
src/Rational.cpp|#include "web/Server.h"|src/Rational.cpp includes web/Server.h, a header of the web layer beside the console
src/web/Server.cpp|#include "../UxaTeacher.h"|src/web/Server.cpp includes ../UxaTeacher.h, a header of the console layer beside the web
src/web/Server.h|#include "cli/ExitStatus.h"|src/web/Server.h includes cli/ExitStatus.h, a header of the console layer beside the web
src/record/RecordLine.cpp|#include "../study/FactSchedule.h"|src/record/RecordLine.cpp includes ../study/FactSchedule.h, a header of the study layer above the record
src/cli/CommandLine.cpp|#include "Server.h"|src/cli/CommandLine.cpp includes Server.h, a header of the web layer beside the console
src/study/PracticeRun.cpp|#include "web/Server.h"|src/study/PracticeRun.cpp includes web/Server.h, a header of the web layer above the study
src/study/PracticeRun.h|#include "console/ConsoleInput.h"|src/study/PracticeRun.h includes console/ConsoleInput.h, a header of the console layer above the study
src/web/Server.cpp|#include "main.cpp"|src/web/Server.cpp includes main.cpp, a header of the main layer above the web
src/Rational.cpp|#include "UxaTeacher.h"|src/Rational, src/UxaTeacher include each other in a circle (src/Rational.cpp includes UxaTeacher.h, src/UxaTeacher.h includes Rational.h)
src/model/Problem.h|#include "NumberKinds.h"|src/model/NumberKinds, src/model/Problem include each other in a circle (src/model/NumberKinds.h includes Problem.h, src/model/Problem.h includes NumberKinds.h)
src/util/Helper.h|#include "Expected.h"|src/util/Helper.h lies in src/util/, a folder of no layer
src/tutor/LessonSteps.cpp|#include <iostream>|src/tutor/LessonSteps.cpp uses <iostream>, a header the tutor layer may not use
src/tutor/LessonSteps.h|#  include <ostream>|src/tutor/LessonSteps.h uses <ostream>, a header the tutor layer may not use
src/model/Problem.h|#include <istream>|src/model/Problem.h uses <istream>, a header the model layer may not use
src/model/NumberKinds.cpp|#include <fstream>|src/model/NumberKinds.cpp uses <fstream>, a header the model layer may not use
src/tutor/LessonSteps.cpp|#include <fstream>|src/tutor/LessonSteps.cpp uses <fstream>, a header the tutor layer may not use
src/model/Problem.cpp|#include <cstdio>|src/model/Problem.cpp uses <cstdio>, a header the model layer may not use
src/tutor/LessonSteps.cpp|#include "stdio.h"|src/tutor/LessonSteps.cpp uses "stdio.h", a header the tutor layer may not use
src/model/Problem.h|#include <filesystem>|src/model/Problem.h uses <filesystem>, a header the model layer may not use
src/tutor/LessonSteps.cpp|#include <filesystem>|src/tutor/LessonSteps.cpp uses <filesystem>, a header the tutor layer may not use
src/model/NumberKinds.cpp|#include <thread>|src/model/NumberKinds.cpp uses <thread>, a header the model layer may not use
src/tutor/LessonSteps.h|#include <thread>|src/tutor/LessonSteps.h uses <thread>, a header the tutor layer may not use
src/model/Problem.cpp|#include <unistd.h>|src/model/Problem.cpp uses <unistd.h>, a header the model layer may not use
src/tutor/StepKinds.h|#include <unistd.h>|src/tutor/StepKinds.h uses <unistd.h>, a header the tutor layer may not use
src/model/Draws.cpp|#include "unistd.h"|src/model/Draws.cpp uses "unistd.h", a header the model layer may not use
src/tutor/LessonSteps.cpp|#include <fcntl.h>|src/tutor/LessonSteps.cpp uses <fcntl.h>, a header the tutor layer may not use
src/model/NumberKinds.h|#include <sstream>|src/model/NumberKinds.h uses <sstream>, a header the model layer may not use
src/model/Problem.cpp|#include <ctime>|src/model/Problem.cpp uses <ctime>, a header the model layer may not use
src/tutor/LessonSteps.cpp|#include <mutex>|src/tutor/LessonSteps.cpp uses <mutex>, a header the tutor layer may not use
src/tutor/StepKinds.h|#include <atomic>|src/tutor/StepKinds.h uses <atomic>, a header the tutor layer may not use
src/model/NumberKinds.cpp|#include <future>|src/model/NumberKinds.cpp uses <future>, a header the model layer may not use
src/model/Problem.h|#include <cmath>|src/model/Problem.h uses <cmath>, a header the model layer may not use
src/model/NumberKinds.cpp|#include <Problem.h>|src/model/NumberKinds.cpp uses <Problem.h>, a header the model layer may not use
src/model/NumberKinds.cpp|void show(int n) { std::cout << n; }|src/model/NumberKinds.cpp uses std::cout, console output the model layer may not use
src/model/NumberKinds.cpp|char q = '"'; long m = 1'000; /* "std::cout" */ cout << q;|src/model/NumberKinds.cpp uses std::cout, console output the model layer may not use
src/tutor/LessonSteps.cpp|int n; ::std::cin >> n;|src/tutor/LessonSteps.cpp uses std::cin, console input the tutor layer may not use
src/tutor/LessonSteps.cpp|void warn() { std::cerr << "late\n"; }|src/tutor/LessonSteps.cpp uses std::cerr, console output the tutor layer may not use
src/model/Problem.h|inline void show() { std::printf("x"); }|src/model/Problem.h uses printf, console output the model layer may not use
src/tutor/LessonSteps.cpp|auto now = std::time (nullptr);|src/tutor/LessonSteps.cpp uses std::time(), a clock the tutor layer may not use
src/model/NumberKinds.cpp|long t = std::time(nullptr);|src/model/NumberKinds.cpp uses std::time(), a clock the model layer may not use
src/model/Problem.cpp|auto ticks = clock();|src/model/Problem.cpp uses std::clock(), a clock the model layer may not use
src/model/NumberKinds.cpp|auto t = std::chrono::system_clock::now();|src/model/NumberKinds.cpp uses std::chrono::system_clock, a clock the model layer may not use\nsrc/model/NumberKinds.cpp uses std::chrono::*_clock::now, a clock the model layer may not use
src/tutor/LessonSteps.cpp|auto start = std::chrono::steady_clock::now();|src/tutor/LessonSteps.cpp uses std::chrono::*_clock::now, a clock the tutor layer may not use
src/model/Problem.h|using namespace std::chrono; inline auto t() { return high_resolution_clock::now(); }|src/model/Problem.h uses std::chrono::*_clock::now, a clock the model layer may not use
src/tutor/LessonSteps.cpp|unsigned seed = std::random_device{}();|src/tutor/LessonSteps.cpp uses std::random_device, a seed source the tutor layer may not use
src/model/Draws.cpp|std::random_device device;|src/model/Draws.cpp uses std::random_device, a seed source the model layer may not use
src/model/Problem.cpp|const char* home = std::getenv("HOME");|src/model/Problem.cpp uses std::getenv, the environment the model layer may not use
src/tutor/LessonSteps.cpp|auto look = &getenv;|src/tutor/LessonSteps.cpp uses std::getenv, the environment the tutor layer may not use
src/tutor/LessonSteps.cpp|void clear() { std::system("clear"); }|src/tutor/LessonSteps.cpp uses std::system(), a shell the tutor layer may not use
src/model/Problem.h|inline int list() { return ::system ("ls"); }|src/model/Problem.h uses std::system(), a shell the model layer may not use
src/model/NumberKinds.cpp|int n = std::rand();|src/model/NumberKinds.cpp uses std::rand, the shared generator no file but src/model/Draws.cpp may use
src/model/Problem.h|inline void reseed() { srand(2); }|src/model/Problem.h uses std::srand, the shared generator no file but src/model/Draws.cpp may use
src/tutor/LessonSteps.cpp|void reseed() { std::srand(2); }|src/tutor/LessonSteps.cpp uses std::srand, the shared generator no file but src/model/Draws.cpp may use
src/record/RecordLine.cpp|int pick() { return rand() % 6; }|src/record/RecordLine.cpp uses std::rand, the shared generator no file but src/model/Draws.cpp may use
src/UxaTeacher.cpp|void reseed(unsigned s) { std::srand(s); }|src/UxaTeacher.cpp uses std::srand, the shared generator no file but src/model/Draws.cpp may use
src/console/ConsoleInput.cpp|long pick() { return random(); }|src/console/ConsoleInput.cpp uses random(), the shared generator no file but src/model/Draws.cpp may use
src/web/Server.cpp|void reseed() { ::srandom(7); }|src/web/Server.cpp uses srandom, the shared generator no file but src/model/Draws.cpp may use
src/main.cpp|int (*pick)() = ::std::rand;|src/main.cpp uses std::rand, the shared generator no file but src/model/Draws.cpp may use
src/model/Draws.h|#include "../tutor/StepKinds.h"|src/model/Draws.h includes ../tutor/StepKinds.h, a header of the tutor layer above the model
ROWS

# One row added to a table of the checker's own copy (TABLE, HEADERS or NAMES) and a line
# to a file of the tree, which here also holds src/console/screens/Menu.h; then the status
# and what the checker prints: a folder's own row outranks that of the folder around it,
# a new layer takes its place, and a row that means nothing clear stops the check.
while IFS='@' read -r table added file line status expected; do
    tree=$scratch/row$((++row))
    make_tree "$tree"
    mkdir -p "$tree/src/console/screens" "$tree/tools" &&
        printf '#include <string>\n' >"$tree/src/console/screens/Menu.h" &&
        mkdir -p "$(dirname "$tree/$file")" && printf '%s\n' "$line" >>"$tree/$file" &&
        sed "/^export CHECK_LAYERS_$table='\$/a\\
$added" "$checker" >"$tree/tools/check-layers" || exit 1
    if cmp -s "$checker" "$tree/tools/check-layers"; then
        echo "FAIL: the checker has no table CHECK_LAYERS_$table to add $added to"
        failures=1
    fi
    expect "$tree/tools/check-layers" "$tree" "$status" "$expected" \
        "$added in CHECK_LAYERS_$table, $file with $line added"
done <<'ROWS'
TABLE@src/console/screens 0 screens@src/console/ConsoleInput.cpp@#include "screens/Menu.h"@0@
TABLE@src/console/screens 0 screens@src/console/screens/Menu.h@#include "../ConsoleInput.h"@1@src/console/screens/Menu.h includes ../ConsoleInput.h, a header of the console layer above the screens
TABLE@src/console/screens 0 screens pure@src/console/screens/Menu.h@#include <iostream>@1@src/console/screens/Menu.h uses <iostream>, a header the screens layer may not use
TABLE@src/atlas 1 atlas@src/atlas/Map.h@#include <thread>@0@
TABLE@src/atlas 1 atlas@src/atlas/Map.h@#include "../web/Server.h"@1@src/atlas/Map.h includes ../web/Server.h, a header of the web layer above the atlas
TABLE@# src/atlas 1 atlas@src/atlas/Map.h@#include <string>@1@src/atlas/Map.h lies in src/atlas/, a folder of no layer
TABLE@src/atlas five atlas@src/atlas/Map.h@#include <string>@2@the layer table row "src/atlas five atlas" is not PATH RANK NAME [pure] for a path under src
TABLE@atlas 1 atlas@src/atlas/Map.h@#include <string>@2@the layer table row "atlas 1 atlas" is not PATH RANK NAME [pure] for a path under src
TABLE@src/atlas 1 atlas clean@src/atlas/Map.h@#include <string>@2@the layer table row "src/atlas 1 atlas clean" is not PATH RANK NAME [pure] for a path under src
TABLE@src/model 1 model pure@src/model/Problem.h@@2@the layer table rows "src/model 1 model pure" and "src/model 1 model pure" both name src/model
TABLE@src/atlas 1 model@src/atlas/Map.h@#include <string>@2@the layer table rows "src/atlas 1 model" and "src/model 1 model pure" give the model layer two ranks
HEADERS@filesystem@src/model/Problem.h@#include <filesystem>@0@
HEADERS@filesystem@src/model/Problem.h@#include <thread>@1@src/model/Problem.h uses <thread>, a header the model layer may not use
NAMES@std::abs|the size of a number|pure@src/model/Problem.h@inline int size(int n) { return std::abs(n); }@1@src/model/Problem.h uses std::abs, the size of a number the model layer may not use
NAMES@std::abs|the size of a number|src|src/model/Problem.h@src/record/RecordLine.cpp@int size(int n) { return abs(n); }@1@src/record/RecordLine.cpp uses std::abs, the size of a number no file but src/model/Problem.h may use
NAMES@std::abs|the size of a number|src|src/model/Problem.h@src/model/Problem.h@inline int size(int n) { return std::abs(n); }@0@
NAMES@std::abs@src/model/Problem.h@@2@the name table row "std::abs" is not NAME|WHAT IT IS|pure or src|OWNERS
NAMES@std::abs|the size of a number|everywhere@src/model/Problem.h@@2@the name table row "std::abs|the size of a number|everywhere" is not NAME|WHAT IT IS|pure or src|OWNERS
ROWS

# A copy of the real tree with one line added at a time says what it says as it is, and
# one line more.
repository=$(cd "$(dirname "$checker")/.." && pwd)
tree=$scratch/real
mkdir -p "$tree" && cp -R "$repository/src" "$tree/" || exit 1
before=$("$checker" "$tree" 2>&1)
while IFS='|' read -r file line expected; do
    tree=$scratch/real$((++row))
    mkdir -p "$tree" && cp -R "$repository/src" "$tree/" || exit 1
    printf '%s\n' "$line" >>"$tree/$file"
    output=$("$checker" "$tree" 2>&1)
    status=$?
    wanted=$(printf '%s\n%s\n' "$before" "tools/check-layers: $expected" | sed '/^$/d' | sort)
    if ((status != 1)) || [[ $(sort <<<"$output") != "$wanted" ]]; then
        echo "FAIL: the real tree with $line added to $file: status $status, said: $output"
        failures=1
    fi
done <<'ROWS'
src/model/LevelSteps.cpp|#include "UxaTeachingParameters.h"|src/model/LevelSteps.cpp includes UxaTeachingParameters.h, a header of the console layer above the model
src/tutor/LessonRound.cpp|#include "RecordLine.h"|src/tutor/LessonRound.cpp includes RecordLine.h, a header of the record layer above the tutor
src/tutor/PracticeSession.h|#include "ConsoleDialogue.h"|src/tutor/PracticeSession.h includes ConsoleDialogue.h, a header of the console layer above the tutor
src/study/RecordedSession.cpp|#include "ConsoleDialogue.h"|src/study/RecordedSession.cpp includes ConsoleDialogue.h, a header of the console layer above the study
src/web/WebApi.cpp|#include "UxaArithClassroom.h"|src/web/WebApi.cpp includes UxaArithClassroom.h, a header of the console layer beside the web
src/web/PupilSession.h|#include "PracticeRun.h"|src/web/PupilSession.h includes PracticeRun.h, a header of the console layer beside the web
src/cli/ConsoleRuns.cpp|#include "WebApi.h"|src/cli/ConsoleRuns.cpp includes WebApi.h, a header of the web layer beside the console
src/tutor/LessonSession.cpp|#include <thread>|src/tutor/LessonSession.cpp uses <thread>, a header the tutor layer may not use
src/model/Problem.h|#include <filesystem>|src/model/Problem.h uses <filesystem>, a header the model layer may not use
src/tutor/PracticeSession.cpp|static const unsigned seed = std::random_device{}();|src/tutor/PracticeSession.cpp uses std::random_device, a seed source the tutor layer may not use
ROWS
exit "$failures"
