/*
 * A finished ReportTally is turned into one JSON object for the teacher's page. reportJson copies
 * the totals and has rowJson and factsJson write the parts for the tally's rows and facts, while
 * the small name functions turn enum values into fixed words. A figure that has no meaning yet is
 * written as null, so the page can tell it from a real 0. Nothing is kept between calls and the
 * tally is only read.
 */
#include "ReportJson.h"

#include "EventJson.h"
#include "NumberKinds.h"
#include "PupilSummary.h"

using nlohmann::json;

namespace {

// The words are what the page receives, so changing one changes the format. AnswerMore leaves the
// switch and shares the last return with any value outside the enum.
std::string_view adviceName(ReportTally::Advice advice) {
    switch (advice) {
        case ReportTally::Advice::MoveUp:
            return "moveUp";
        case ReportTally::Advice::Practise:
            return "practise";
        case ReportTally::Advice::AnswerMore:
            break;
    }
    return "answerMore";
}

json rowJson(const ReportTally::Row& row) {
    const ProblemKind& kind = kindOf(row.group.kind);
    // Types count from 1 and the names from 0, so type 1 takes the entry at 0.
    const std::string_view type = TYPE_NAMES.at(static_cast<std::size_t>(row.group.type - 1));
    // nlohmann::json makes an object of a braced list only when each element is a pair starting
    // with a string; one entry of another shape would turn the whole into an array or an error.
    return {{"name", row.group.name()},
            {"numbers", std::string(kind.name())},
            {"type", std::string(type)},
            {"terms", row.group.terms},
            {"places", kind.hasPlaces() ? json(row.group.places) : json(nullptr)},
            {"level", row.level},
            {"questions", row.questions},
            {"rightFirst", row.rightFirst},
            {"skips", row.skips},
            {"rightAny", row.rightAny},
            {"medianTenths", row.rightAny > 0 ? json(row.medianTenths) : json(nullptr)}};
}

// Makes a square table of FACT_SIDE rows by FACT_SIDE columns: the standing of the fact with a = 3
// and b = 7 is at rows[2][6].
json factsJson(const ReportTally::Facts& facts) {
    const ProblemKind& kind = kindOf(facts.kind);
    json rows = json::array();
    for (int a = 1; a <= FACT_SIDE; ++a) {
        json row = json::array();
        for (int b = 1; b <= FACT_SIDE; ++b) {
            // The standings are a flat list in the order Fact::index() sets, so the place is asked
            // of Fact and not worked out here.
            const auto at = static_cast<std::size_t>(Fact{facts.operation, a, b}.index());
            row.push_back(std::string(standingName(facts.standings[at])));
        }
        rows.push_back(std::move(row));
    }
    return {{"name", PracticeGroup{facts.kind, facts.operation, MIN_TERMS, 0}.name()},
            {"type", std::string(operationName(facts.operation))},
            {"form", factForm(kind, facts.operation)},
            {"fluent", facts.fluent},
            {"facts", FACTS_PER_OPERATION},
            {"rows", std::move(rows)}};
}

}  // namespace

// Every fact's cell in the table of factsJson is one of these four words; a value outside the enum
// reads as "never".
std::string_view standingName(FactStanding standing) {
    switch (standing) {
        case FactStanding::Fluent:
            return "fluent";
        case FactStanding::Right:
            return "right";
        case FactStanding::Missed:
            return "missed";
        case FactStanding::NeverAsked:
            break;
    }
    return "never";
}

json reportJson(const ReportTally& tally) {
    // Without a line there is no first or last day, and both are written as null.
    const bool any = tally.lines > 0;
    json days = jsonArray(tally.days, [](const ReportTally::Day& day) {
        return json{{"day", isoDate(day.day)},
                    {"questions", day.questions},
                    {"rightFirst", day.rightFirst}};
    });
    json missed = jsonArray(tally.missed, [](const ReportTally::Miss& miss) {
        return json{{"problem", miss.problem}, {"times", miss.times}};
    });
    // Only MoveUp and Practise speak of a row; for AnswerMore adviceRow is not passed on and the
    // page gets null.
    const bool weighed = tally.advice != ReportTally::Advice::AnswerMore;
    return {{"lines", tally.lines},
            {"rounds", tally.rounds},
            {"questions", tally.questions},
            {"tenthsAnswering", tally.tenths},
            {"firstDay", any ? json(isoDate(tally.firstDay)) : json(nullptr)},
            {"lastDay", any ? json(isoDate(tally.lastDay)) : json(nullptr)},
            {"rows", jsonArray(tally.rows, rowJson)},
            {"fluentSeconds", tally.fluentSeconds},
            {"facts", jsonArray(tally.facts, factsJson)},
            {"days", std::move(days)},
            {"missed", std::move(missed)},
            {"advice",
             {{"code", std::string(adviceName(tally.advice))},
              {"row", weighed ? json(tally.adviceRow) : json(nullptr)},
              {"questionsNeeded", ReportTally::QUESTIONS_FOR_ADVICE},
              {"passPercent", PASS_TO_NEXT_LEVEL_PERCENT}}},
            {"linesPastGroups", tally.linesPastGroups},
            {"missesPastMissed", tally.missesPastMissed},
            {"linesSkipped", tally.linesSkipped}};
}
