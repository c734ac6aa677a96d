#ifndef UXA_PRACTICE_HISTORY_H
#define UXA_PRACTICE_HISTORY_H

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "Expected.h"
#include "FactFluency.h"
#include "NumberKinds.h"
#include "RecordLine.h"

// What practice moves through by levels: a kind of number, an operation (or the mixed
// type), a number of terms and, for decimals, the places.
struct PracticeGroup {
    NumberKind kind = NumberKind::Whole;
    int type = 0;  // ADDITION to DIVISION, or the teaching parameters' mixed type
    int terms = 0;
    int places = 0;  // 0 where the kind has none
    bool operator<(const PracticeGroup& other) const {
        return std::tie(kind, type, terms, places) <
               std::tie(other.kind, other.type, other.terms, other.places);
    }
};

// What a record tells practice: how fluent each fact is, and the level each group's last
// round earned. Rounds are told apart as the report tells them: a run of lines with the
// same round number whose question numbers never go down and that no stop ends.
class PracticeHistory {
  public:
    explicit PracticeHistory(int fluentSeconds = DEFAULT_FLUENT_SECONDS);

    // Takes the next line of the record, written on the local day given.
    void add(const RecordLine& line, std::int64_t day);
    // Ends the round of the last line taken; the record has no more.
    void endOfRecord();

    FactFluency& facts() { return facts_; }
    const FactFluency& facts() const { return facts_; }
    // The level the group's last whole round earned: a step up or down from its level
    // (that of its last question), by its share right at the first attempt. A round cut
    // short earns nothing, so the group stays at that round's level. 1 for a group never
    // practised.
    int startLevel(const PracticeGroup& group) const;

  private:
    // The round being read.
    struct Round {
        bool open = false;
        int number = 0;
        int lastQuestion = 0;
        bool stopped = false;
        bool oneGroup = true;  // every line of one kind, terms and places
        PracticeGroup group;
        int level = 0;      // of its last first attempt
        int questions = 0;  // first attempts, stops aside
        int right = 0;      // of them
    };
    void closeRound();

    FactFluency facts_;
    Round round_;
    std::map<PracticeGroup, int> earned_;
};

// Reads the record at path into a history. The reason instead when the file can't be
// read or is not a record; a missing file is an empty history.
Expected<PracticeHistory> readPracticeHistory(const std::string& path, int fluentSeconds);

#endif
