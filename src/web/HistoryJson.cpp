/*
 * Turns finished practice figures into the JSON objects a chart reads, one for a single pupil and
 * one for a class. Both paths work alike: jsonArray maps each week to an object, dates go through
 * isoDate, and byOperation keys the figures by operation name. Nothing is computed or checked
 * here, so the numbers go out as the series holds them.
 */
#include "HistoryJson.h"

#include "EventJson.h"
#include "PupilSummary.h"

using nlohmann::json;

namespace {

// Each operation's value as write gives it, by the operation's name.
template <class Values, class Write>
json byOperation(const Values& values, Write write) {
    // An operation's slot is its number less one, so values must reach slot DIVISION - 1. The
    // object sorts its keys by name, so readers can't rely on the loop's order.
    json made = json::object();
    for (int operation = ADDITION; operation <= DIVISION; ++operation) {
        made[std::string(operationName(operation))] =
            write(values[static_cast<std::size_t>(operation - 1)]);
    }
    return made;
}

}  // namespace

json pupilHistoryJson(const std::string& name, const PracticeSeries& series) {
    const json weeks = jsonArray(series.weeks, [](const PracticeSeries::Week& week) {
        return json{{"week", isoDate(week.monday)},
                    {"known", byOperation(week.known, [](int known) { return known; })},
                    {"questions", week.questions},
                    {"rightFirst", week.rightFirst}};
    });
    const json days = jsonArray(series.days, [](const PracticeSeries::Day& day) {
        return json{{"day", isoDate(day.day)}, {"answers", day.answers}, {"tenths", day.tenths}};
    });
    // Made an array from the start: with nothing practised the reply holds [], where an untouched
    // json would be null.
    json practised = json::array();
    for (int operation = ADDITION; operation <= DIVISION; ++operation) {
        if (series.practised[static_cast<std::size_t>(operation - 1)]) {
            practised.push_back(std::string(operationName(operation)));
        }
    }
    return {{"name", name},
            {"factsPerOperation", FACTS_PER_OPERATION},
            {"practised", practised},
            {"weeks", weeks},
            {"days", days}};
}

// The outer pupils is the caller's count, while each week carries its own from the series.
json classHistoryJson(std::size_t pupils, const ClassSeries& series) {
    const json weeks = jsonArray(series.weeks, [](const ClassSeries::Week& week) {
        return json{
            {"week", isoDate(week.monday)},
            {"pupils", week.pupils},
            {"known", byOperation(week.known, [](const ClassSeries::Spread& spread) {
                 return json{{"low", spread.low}, {"median", spread.median}, {"high", spread.high}};
             })}};
    });
    return {{"pupils", pupils}, {"factsPerOperation", FACTS_PER_OPERATION}, {"weeks", weeks}};
}
