#ifndef UXA_TESTS_SIMULATED_STUDENT_H
#define UXA_TESTS_SIMULATED_STUDENT_H

// A student who sits at an in-process console: reads what the tutor printed since
// the last answer, recognises the prompt, and types a reply chosen by a policy.

#include <cstdint>
#include <deque>
#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "ExactOracle.h"
#include "UxaArithClassroom.h"

// Output side: keeps everything the tutor wrote in one growing string.
class RecordingBuf : public std::streambuf {
  public:
    const std::string& text() const { return text_; }

  protected:
    int_type overflow(int_type ch) override {
        if (ch != traits_type::eof()) text_.push_back(static_cast<char>(ch));
        return ch;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        text_.append(s, static_cast<std::size_t>(n));
        return n;
    }

  private:
    std::string text_;
};

// Input side: whenever the tutor waits for input, asks reply() for the next chunk;
// no chunk means the end of input.
class ReplyingBuf : public std::streambuf {
  public:
    explicit ReplyingBuf(std::function<std::optional<std::string>()> reply)
        : reply_(std::move(reply)) {}

  protected:
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        std::optional<std::string> chunk = reply_();
        if (!chunk || chunk->empty()) return traits_type::eof();
        chunk_ = *chunk;
        setg(chunk_.data(), chunk_.data(), chunk_.data() + chunk_.size());
        return traits_type::to_int_type(*gptr());
    }

  private:
    std::function<std::optional<std::string>()> reply_;
    std::string chunk_;
};

// A problem as the student reads it from its question line.
struct SeenQuestion {
    int number = 0;       // from "Question #: "
    bool repeat = false;  // offered the skip value instead of the stop value
    std::string line;     // "# What is ... ? : "
    std::vector<std::int64_t> operands;
    char op = ' ';               // '+', '-', 'X' or '/'
    std::int64_t answer = 0;     // worked out exactly from the line
    std::int64_t remainder = 0;  // of a division
};

// Parses the last question line in text; operands joined by one operator.
inline SeenQuestion readQuestion(const std::string& text) {
    SeenQuestion q;
    const std::size_t at = text.rfind("# What is ");
    if (at == std::string::npos) return q;
    const std::size_t end = text.find("? : \n", at);
    q.line = text.substr(at, end - at + 4);
    std::istringstream words(text.substr(at + 10, end - at - 10));
    std::string word;
    while (words >> word) {
        if (word == "+" || word == "-" || word == "X" || word == "/") {
            q.op = word[0];
        } else {
            q.operands.push_back(std::stoll(word));
        }
    }
    const std::size_t header = text.rfind("Question #: ", at);
    if (header != std::string::npos) q.number = std::stoi(text.substr(header + 12));
    q.repeat = text.find("to skip question: ", header) < at;
    const WholeAnswer right = wholeAnswerOf(text.substr(at + 10, end - at - 10));
    q.answer = right.answer;
    q.remainder = right.remainder;
    return q;
}

// What the student does at an answer prompt.
enum class Act {
    Right,           // the answer, a division's two numbers on one line
    RightTwoLines,   // a division's remainder typed on a line of its own
    Wrong,           // the answer plus one
    WrongRemainder,  // right quotient, remainder plus one
    Skip,            // -100000
    Stop,            // -1000000
    NotANumber,      // "abc"
    HalfThenJunk,    // a division's quotient, then "x" where the remainder belongs
    End,             // closes the input
};

struct Settings {
    int level = 2;
    int type = 1;
    int terms = 2;
    int hints = 0;
};

// Given due problems, taken in order.
class DueList : public DueProblems {
  public:
    explicit DueList(std::vector<ReviewProblem> problems) : problems_(std::move(problems)) {}
    std::uint64_t left() const override { return problems_.size() - taken_; }
    std::optional<PosedProblem> take() override {
        if (taken_ == problems_.size()) return std::nullopt;
        return problems_[taken_++];
    }

  private:
    std::vector<ReviewProblem> problems_;
    std::size_t taken_ = 0;
};

// Plays a whole run: settings for each round, then acts at the answer prompts in
// order (Right once they run out), then the continue replies (quit once they run out).
class SimulatedStudent {
  public:
    std::deque<Settings> rounds{Settings{}};
    std::deque<Act> acts;
    std::deque<std::string> continueReplies;  // an empty reply closes the input
    std::vector<SeenQuestion> questions;      // every question as it was answered
    std::vector<std::string> unexpected;      // prompts the student did not recognise
    std::string typed;                        // everything the student typed, in order
    std::vector<bool> expected;               // how each judged answer should be judged
    std::size_t maxAnswers = 100000;          // then the student closes the input
    LessonPresets presets;                    // settings given on the command line
    LessonObserver* observer = nullptr;       // told of every problem and answer

    // Runs a classroom with this seed against the student, a review of the given problems
    // if any; returns everything printed.
    std::string play(unsigned int seed, std::vector<ReviewProblem> review = {}) {
        RecordingBuf outBuf;
        std::ostream out(&outBuf);
        ReplyingBuf inBuf([&] {
            std::optional<std::string> chunk = reply(outBuf.text());
            if (chunk) typed += *chunk;
            return chunk;
        });
        std::istream in(&inBuf);
        UxaIntArithClassroom classroom(in, out);
        classroom.setSeed(seed);
        classroom.setUpClassroom();
        classroom.setPresets(presets);
        classroom.setObserver(observer);
        DueList due(std::move(review));
        if (due.left() > 0) classroom.setReview(&due);
        classroom.runClassroom();
        return outBuf.text();
    }

  private:
    static bool endsWith(const std::string& text, const std::string& tail) {
        return text.size() >= tail.size() &&
               text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
    }

    std::optional<std::string> reply(const std::string& text) {
        if (!pending_.empty()) return std::exchange(pending_, std::string());
        const Settings& now = rounds.empty() ? Settings{} : rounds.front();
        if (endsWith(text, "Please enter the Difficulty Level: ")) return line(now.level);
        if (endsWith(text, "Please enter the arithmetic problem type: ")) return line(now.type);
        if (endsWith(text, "Please enter the number of terms: ")) return line(now.terms);
        if (endsWith(text, "or 0 for no hints: ")) return line(now.hints);
        if (endsWith(text, " to quit.\n")) {
            std::string answer = "-1000000";
            if (!continueReplies.empty()) {
                answer = continueReplies.front();
                continueReplies.pop_front();
            }
            if (answer.empty()) return std::nullopt;  // the student closes the input here
            if (answer == "1" && !rounds.empty()) rounds.pop_front();
            return answer + "\n";
        }
        if (endsWith(text, "Answer = : ")) return answerQuestion(text);
        unexpected.push_back(text.substr(text.size() > 80 ? text.size() - 80 : 0));
        return std::nullopt;
    }

    std::optional<std::string> answerQuestion(const std::string& text) {
        // A tutor that never accepts a right answer would keep the student forever.
        if (questions.size() >= maxAnswers) {
            unexpected.push_back("gave up after " + std::to_string(maxAnswers) + " answers");
            return std::nullopt;
        }
        SeenQuestion q = readQuestion(text);
        questions.push_back(q);
        Act act = Act::Right;
        if (!acts.empty()) {
            act = acts.front();
            acts.pop_front();
        }
        const bool division = q.op == '/';
        const auto both = [&](std::int64_t a, std::int64_t r) {
            return std::to_string(a) + (division ? " " + std::to_string(r) : "") + "\n";
        };
        // Acts about a remainder are plain right answers where there is none.
        if (!division && (act == Act::RightTwoLines || act == Act::HalfThenJunk)) act = Act::Right;
        if (act == Act::Right || act == Act::RightTwoLines) expected.push_back(true);
        if (act == Act::Wrong) expected.push_back(false);
        if (act == Act::WrongRemainder) expected.push_back(!division);
        switch (act) {
            case Act::Right:
                return both(q.answer, q.remainder);
            case Act::RightTwoLines:
                pending_ = std::to_string(q.remainder) + "\n";
                return std::to_string(q.answer) + "\n";
            case Act::Wrong:
                return both(q.answer + 1, q.remainder);
            case Act::WrongRemainder:
                return both(q.answer, q.remainder + 1);
            case Act::Skip:
                return std::string("-100000\n");
            case Act::Stop:
                return std::string("-1000000\n");
            case Act::NotANumber:
                return std::string("abc\n");
            case Act::HalfThenJunk:
                return std::to_string(q.answer) + " x\n";
            case Act::End:
                break;
        }
        return std::nullopt;
    }

    static std::string line(int value) { return std::to_string(value) + "\n"; }

    std::string pending_;
};

// How often piece stands in text.
inline int count(const std::string& text, const std::string& piece) {
    int n = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos;
         at = text.find(piece, at + 1)) {
        ++n;
    }
    return n;
}

#endif
