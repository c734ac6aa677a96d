#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "ClassFolder.h"
#include "InjectedFolderFiles.h"
#include "TempDir.h"

namespace {

bool exists(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

// A change of the class as the teacher's page makes it.
struct Step {
    enum Kind { Add, Rename, Pin, Remove, Direct, DirectClass } kind;
    std::string name;
    std::string to;  // the new name, the PIN, or the questions of a session directed
    bool answers;    // an added pupil answers at once, so that the record is a file
};

// A pupil as the changes so far leave them: the name, the mark of the pupil's answers in
// the record (0: the pupil never answered), and the questions of a session directed.
struct Kid {
    std::string name;
    int mark;
    std::string questions;
};

// The class as the changes so far leave it, the class's own direction too.
struct Pupils {
    std::vector<Kid> list;
    std::string questions;  // the class's

    void apply(const Step& step, int mark) {
        const auto at = std::find_if(list.begin(), list.end(),
                                     [&step](const Kid& pupil) { return pupil.name == step.name; });
        switch (step.kind) {
            case Step::Add:
                list.push_back({step.name, step.answers ? mark : 0, ""});
                break;
            case Step::Rename:
                at->name = step.to;
                break;
            case Step::Pin:
                break;
            case Step::Remove:
                list.erase(at);
                break;
            case Step::Direct:
                at->questions = step.to;
                break;
            case Step::DirectClass:
                questions = step.to;
                break;
        }
    }
    // Each pupil's name and direction, then the class's.
    std::vector<std::string> state() const {
        std::vector<std::string> shown;
        for (const Kid& pupil : list) shown.push_back(pupil.name + "/" + pupil.questions);
        shown.push_back("the class/" + questions);
        return shown;
    }
};

// The questions of a session drawn: the class's (""), any, or 10 to 100.
std::string drawQuestions(std::mt19937& draw) {
    const unsigned roll = draw() % 4;
    if (roll == 0) return "";
    if (roll == 1) return "any";
    return std::to_string(10 + draw() % 91);
}

Direction questionsDirection(const std::string& questions) {
    Direction direction;
    EXPECT_EQ(readQuestions(questions, direction), std::nullopt) << questions;
    return direction;
}

std::string answersOf(int mark) { return "the answers of pupil " + std::to_string(mark) + "\n"; }

// 200 adds, renames, PIN changes, directions and removes drawn from seed, over a class of
// 3 to 30.
std::vector<Step> drawSteps(unsigned seed) {
    std::mt19937 draw(seed);
    std::vector<Step> steps;
    std::vector<std::string> names;
    int made = 0;
    const auto fresh = [&made] { return "Kid " + std::to_string(++made); };
    while (steps.size() < 200) {
        const unsigned roll = draw() % 100;
        const std::size_t pick = names.empty() ? 0 : draw() % names.size();
        if (names.size() < 3 || (roll < 35 && names.size() < 30)) {
            steps.push_back({Step::Add, fresh(), "", draw() % 3 != 0});
            names.push_back(steps.back().name);
        } else if (roll < 60) {
            steps.push_back({Step::Rename, names[pick], fresh(), false});
            names[pick] = steps.back().to;
        } else if (roll < 67) {
            steps.push_back({Step::Pin, names[pick], draw() % 2 == 0 ? "" : "0427", false});
        } else if (roll < 77) {
            steps.push_back({Step::Direct, names[pick], drawQuestions(draw), false});
        } else if (roll < 82) {
            steps.push_back({Step::DirectClass, "", drawQuestions(draw), false});
        } else {
            steps.push_back({Step::Remove, names[pick], "", false});
            names.erase(names.begin() + static_cast<long>(pick));
        }
    }
    return steps;
}

Status take(ClassFolder& folder, const Step& step) {
    switch (step.kind) {
        case Step::Add:
            return folder.add(step.name, "");
        case Step::Rename:
            return folder.change(step.name, step.to, std::nullopt);
        case Step::Pin:
            return folder.change(step.name, "", step.to);
        case Step::Remove:
            return folder.remove(step.name);
        case Step::Direct:
            return folder.setDirection(step.name, questionsDirection(step.to));
        case Step::DirectClass:
            return folder.setClassDirection(questionsDirection(step.to));
    }
    return Done{};
}

// What a run of the steps left: the class before the step it died in, and that step.
struct StepsRun {
    Pupils before;
    std::optional<std::size_t> diedIn;  // none: every step was done
    std::vector<std::string> calls;
};

// Takes the steps on a folder whose writer dies at call killAt (never, when negative). An
// added pupil who answers gets a record at once, marked with the step's number.
StepsRun runSteps(const std::string& dir, const std::vector<Step>& steps, long killAt) {
    InjectedFolderFiles files(
        dir, killAt < 0 ? InjectedFolderFiles::At::Nothing : InjectedFolderFiles::At::Dies, killAt);
    files.skipSyncs();
    StepsRun run;
    run.diedIn = 0;  // a writer dead in the start died before the first step
    Expected<ClassFolder> folder = ClassFolder::open(dir, {randomHex, nullptr, &files});
    if (folder) {
        run.diedIn.reset();
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const Status done = take(*folder, steps[i]);
            if (!done) {
                EXPECT_TRUE(files.dead()) << "step " << i << ": " << done.reason();
                run.diedIn = i;
                break;
            }
            const int mark = static_cast<int>(i) + 1;
            if (steps[i].kind == Step::Add && steps[i].answers) {
                writeFile(folder->recordPath(*folder->find(steps[i].name)), answersOf(mark));
            }
            run.before.apply(steps[i], mark);
        }
    } else {
        EXPECT_TRUE(files.dead()) << folder.reason();
    }
    run.calls = files.calls();
    return run;
}

// The bytes of every file in folder, by name.
std::map<std::string, std::string> filesIn(const std::string& folder) {
    std::map<std::string, std::string> found;
    if (!exists(folder)) return found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        found[entry.path().filename().string()] = readFile(entry.path().string());
    }
    return found;
}

// Opens the folder after a run that died, and checks that the class, the directions
// included, is the one before the step or after it, that every pupil has their own record, that the
// records of those removed are set aside, and that the next pupil gets a record of their own.
void checkAfterDeath(const std::string& dir, const std::vector<Step>& steps, const StepsRun& run,
                     long killAt) {
    const std::string where = "killed at call " + std::to_string(killAt) + " (" +
                              run.calls[static_cast<std::size_t>(killAt)] + ")";
    std::vector<std::string> warnings;
    Expected<ClassFolder> folder = ClassFolder::open(
        dir, {randomHex, [&warnings](const std::string& w) { warnings.push_back(w); }, nullptr});
    ASSERT_TRUE(folder) << where << ": " << folder.reason();

    Pupils after = run.before;
    if (run.diedIn) after.apply(steps[*run.diedIn], static_cast<int>(*run.diedIn) + 1);
    std::vector<std::string> state;
    for (const Pupil& pupil : folder->pupils()) {
        state.push_back(pupil.name + "/" + questionsText(pupil.direction));
    }
    state.push_back("the class/" + questionsText(folder->direction()));
    const bool isBefore = state == run.before.state();
    ASSERT_TRUE(isBefore || state == after.state()) << where;
    const Pupils& now = isBefore ? run.before : after;

    std::set<int> marksInClass;
    for (const auto& [name, mark, questions] : now.list) {
        const Pupil* pupil = folder->find(name);
        ASSERT_NE(pupil, nullptr) << where << ": " << name;
        const std::string path = folder->recordPath(*pupil);
        if (mark == 0) {
            EXPECT_FALSE(exists(path)) << where << ": " << name << " never answered";
        } else {
            EXPECT_EQ(readFile(path), answersOf(mark)) << where << ": " << name;
            marksInClass.insert(mark);
        }
    }
    // Every record the run wrote is its pupil's, or set aside with the pupils removed.
    std::set<std::string> allRecords;
    int marks = 0;
    for (std::size_t i = 0; i < steps.size() && (!run.diedIn || i < *run.diedIn); ++i) {
        if (steps[i].kind == Step::Add && steps[i].answers) ++marks;
    }
    const std::map<std::string, std::string> records = filesIn(dir + "/records");
    const std::map<std::string, std::string> removed = filesIn(dir + "/removed");
    int found = 0;
    for (std::size_t i = 0; i < steps.size() && (!run.diedIn || i < *run.diedIn); ++i) {
        if (steps[i].kind != Step::Add || !steps[i].answers) continue;
        const int mark = static_cast<int>(i) + 1;
        const auto isMine = [&mark](const auto& file) { return file.second == answersOf(mark); };
        const bool inRecords = std::any_of(records.begin(), records.end(), isMine);
        const bool setAside = std::any_of(removed.begin(), removed.end(), isMine);
        EXPECT_EQ(inRecords, marksInClass.count(mark) == 1) << where << ": the answers of " << mark;
        EXPECT_EQ(setAside, marksInClass.count(mark) == 0) << where << ": the answers of " << mark;
        found += inRecords || setAside ? 1 : 0;
    }
    EXPECT_EQ(found, marks) << where;

    // Only a pupil removed before the record could move leaves a record to set aside.
    for (const std::string& warning : warnings) {
        const bool removing = run.diedIn && steps[*run.diedIn].kind == Step::Remove;
        EXPECT_TRUE(removing && !isBefore) << where << ": " << warning;
        if (!removing) continue;
        EXPECT_NE(warning.find(steps[*run.diedIn].name + " is not in class.csv: set aside as"),
                  std::string::npos)
            << where << ": " << warning;
    }

    ASSERT_EQ(folder->add("Newcomer", "").reason(), "") << where;
    const std::string record = folder->find("Newcomer")->record;
    EXPECT_EQ(records.count(record) + removed.count(record), 0u) << where << ": " << record;
}

TEST(ClassFolderKill, EveryPupilKeepsTheirRecordWhereverTheWriterDies) {
    const std::vector<Step> steps = drawSteps(20240611);
    std::vector<std::string> calls;
    {
        TempDir temp;
        const StepsRun whole = runSteps(temp.file("class"), steps, -1);
        ASSERT_FALSE(whole.diedIn);
        calls = whole.calls;
    }
    // A kill at one call of each kind and file at least, then at calls drawn at random.
    std::mt19937 draw(7);
    std::map<std::string, std::vector<long>> byName;
    for (std::size_t i = 0; i < calls.size(); ++i) byName[calls[i]].push_back(static_cast<long>(i));
    std::vector<long> killAt;
    for (const auto& [name, numbers] : byName) killAt.push_back(numbers[draw() % numbers.size()]);
    for (int i = 0; i < 72; ++i) killAt.push_back(static_cast<long>(draw() % calls.size()));

    std::set<std::string> killed;
    for (const long at : killAt) {
        TempDir temp;
        const std::string dir = temp.file("class");
        const StepsRun run = runSteps(dir, steps, at);
        ASSERT_GT(run.calls.size(), static_cast<std::size_t>(at));
        killed.insert(run.calls[static_cast<std::size_t>(at)]);
        checkAfterDeath(dir, steps, run, at);
        if (::testing::Test::HasFatalFailure()) return;
    }
    // Every write, sync and rename the writer makes was a place it died at.
    std::set<std::string> kinds;
    for (const std::string& call : calls) kinds.insert(call);
    EXPECT_EQ(killed, kinds);
    for (const char* kind :
         {"write .class.csv.new", "fsync .class.csv.new", "rename .class.csv.new class.csv",
          "syncFolder .", "rename records/pupil-N.csv removed/pupil-N.csv",
          "write removed/.index.csv.new", "write .practice.csv.new",
          "rename .practice.csv.new practice.csv"}) {
        EXPECT_EQ(kinds.count(kind), 1u) << kind << " is not among the writer's calls";
    }
}

}  // namespace
