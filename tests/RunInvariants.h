/*
 * Finds the question headers, judging words and reports in a transcript by their fixed text, then
 * replays them in order of offset to recount the rounds. A header decides whether the judgement
 * after it is a repeat, a judgement moves the two counters, and a report is compared with the
 * counters and clears them. Checking stops at the first broken rule, which is returned in the
 * fault string. A transcript that breaks off before a round's tenth counted question can still
 * pass.
 */
#ifndef UXA_TESTS_RUN_INVARIANTS_H
#define UXA_TESTS_RUN_INVARIANTS_H

// Reads a whole transcript of a run and checks the rules of the rounds from what the
// student saw: questions, praise, encouragement and reports.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "PraiseWords.h"

struct TranscriptVerdict {
    std::string fault;             // empty when every rule holds
    std::vector<bool> judgements;  // each judged answer: true for praise
    int reports = 0;
};

inline TranscriptVerdict checkTranscript(const std::string& text) {
    enum Kind { Header, Praise, Encouragement, Report };
    struct Mark {
        std::size_t at;
        Kind kind;
    };
    std::vector<Mark> marks;
    const auto collect = [&](const std::string& piece, Kind kind) {
        for (std::size_t at = text.find(piece); at != std::string::npos;
             at = text.find(piece, at + 1)) {
            marks.push_back({at, kind});
        }
    };
    collect("\nQuestion #: ", Header);
    // The newlines make a word match only as a whole line. Searching on from at + 1 lets two equal
    // lines in a row share the newline between them.
    for (const char* p : PRAISE) collect(std::string("\n") + p + "\n", Praise);
    for (const char* p : ENCOURAGEMENT) collect(std::string("\n") + p + "\n", Encouragement);
    const std::string label = "percentage correct= \n\n";
    collect(label, Report);
    std::sort(marks.begin(), marks.end(), [](const Mark& a, const Mark& b) { return a.at < b.at; });

    TranscriptVerdict verdict;
    int answered = 0;
    int correct = 0;
    bool repeat = false;
    const auto fail = [&](const std::string& why, std::size_t at) {
        verdict.fault = why + " near offset " + std::to_string(at);
        return verdict;
    };
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const Mark& m = marks[i];
        switch (m.kind) {
            case Header: {
                const std::size_t skip = text.find("to skip question: ", m.at);
                const std::size_t quit = text.find("to quit: ", m.at);
                // When no skip offer follows, find gives npos, the largest value, so this is
                // false.
                repeat = skip < quit;
                break;
            }
            case Praise:
            case Encouragement:
                verdict.judgements.push_back(m.kind == Praise);
                if (!repeat) ++answered;
                // A praise on a repeat still counts: a miss, then a praise for the same question,
                // gives 1 answered and 1 correct.
                if (m.kind == Praise) ++correct;
                break;
            case Report: {
                if (answered != 10) return fail("report after " + std::to_string(answered), m.at);
                char figure[64];
                // answered is 10 here, so nothing divides by zero; 7 correct gives "70.000000."
                // and a newline.
                std::snprintf(figure, sizeof figure, "%f.\n", 100.0 * correct / answered);
                if (text.compare(m.at + label.size(), std::string(figure).size(), figure) != 0) {
                    return fail("report does not match " + std::to_string(correct) + "/10", m.at);
                }
                ++verdict.reports;
                answered = 0;
                correct = 0;
                repeat = false;
                break;
            }
        }
        if (correct > answered) return fail("more correct than answered", m.at);
        // The size test comes first, to keep marks[i + 1] inside the vector.
        if (answered == 10 && m.kind != Report &&
            (i + 1 == marks.size() || marks[i + 1].kind != Report)) {
            return fail("no report after ten counted questions", m.at);
        }
        if (answered > 10) return fail("more than ten counted questions", m.at);
    }
    return verdict;
}

#endif
