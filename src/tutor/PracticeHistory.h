#ifndef UXA_PRACTICE_HISTORY_H
#define UXA_PRACTICE_HISTORY_H

#include <cstdint>
#include <map>
#include <optional>

#include "AnswerLine.h"
#include "FactFluency.h"
#include "PracticeGroup.h"

// What a record tells practice: how fluent each fact is, and the level each group's last
// round earned. Rounds are told apart as the report tells them (RoundStarts).
class PracticeHistory {
  public:
    explicit PracticeHistory(int fluentSeconds = DEFAULT_FLUENT_SECONDS);

    // Takes the next line of the record, written on the local day given.
    void add(const AnswerLine& line, std::int64_t day);
    // Ends the round of the last line taken; the record has no more.
    void endOfRecord();

    FactFluency& facts() { return facts_; }
    const FactFluency& facts() const { return facts_; }
    // Whether the last line taken was written on day: the day's first session is past.
    bool answeredOn(std::int64_t day) const { return anyLine_ && lastLineDay_ == day; }
    // The typing time of the last line taken, if it was written on day; else 0.
    int typingOn(std::int64_t day) const { return answeredOn(day) ? lastTyping_ : 0; }
    // The level the group's last whole round earned: a step up or down from its level
    // (that of its last question), by its share right at the first attempt. A round cut
    // short earns nothing, so the group stays at that round's level. 1 for a group never
    // practised.
    int startLevel(const PracticeGroup& group) const;

    // A round that practised one group: the group, and the level of its last answer.
    struct Practised {
        PracticeGroup group;
        int level = 0;
    };
    // The last round of one group with an answer (right, wrong or skip) in it; none
    // before any. A review round of several kinds, terms or places is passed over.
    std::optional<Practised> lastPractised() const;

  private:
    // The round being read.
    struct Round {
        bool open = false;
        bool stopped = false;
        bool oneGroup = true;  // every line of one kind, terms and places
        PracticeGroup group;
        int level = 0;          // of its last first attempt
        int answeredLevel = 0;  // of its last answer; 0 while it has none
        int questions = 0;      // first attempts, stops aside
        int right = 0;          // of them
        bool practisedOneGroup() const { return open && oneGroup && answeredLevel > 0; }
    };
    void closeRound();

    FactFluency facts_;
    bool anyLine_ = false;
    std::int64_t lastLineDay_ = 0;
    int lastTyping_ = 0;
    RoundStarts starts_;
    Round round_;
    std::map<PracticeGroup, int> earned_;
    std::optional<Practised> lastClosed_;  // of the rounds closed
};

#endif
