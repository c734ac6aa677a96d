/*
 * Writes the class table as CSV from the pupils' JSON rows. columns() pairs each heading with a
 * function that takes the cell's text from a row, and classTableCsv walks that one list for the
 * header and again for each pupil, so a heading and its cells stay in the same place. The column
 * functions return plain text: the apostrophe and the quotes are added by csvCell, once, as the
 * row is put together.
 */
#include "ClassTableCsv.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "Problem.h"

using nlohmann::json;

namespace {

// A whole percent of part in whole, rounded half up, as the teacher's page shows it.
int percentOf(int part, int whole) { return (200 * part + whole) / (2 * whole); }

// Only a JSON integer is written. A field that is null and one the row lacks, which callers read
// as null, both give none.
std::string numberOr(const json& value, const char* none) {
    return value.is_number_integer() ? std::to_string(value.get<long long>()) : none;
}

std::string stringOr(const json& value, const char* none) {
    return value.is_string() ? value.get<std::string>() : none;
}

// A flag's reason, as the teacher's page writes it.
std::string flagWords(const json& flag) {
    std::string name = stringOr(flag.value("flag", json()), "");
    if (name == "idle") {
        // value returns a copy, and the reference keeps that copy alive to the end of the block.
        // Null is how a row tells that the pupil has no last day of practice.
        const json& days = flag.value("schoolDays", json());
        return days.is_number_integer()
                   ? "not practised for " + std::to_string(days.get<int>()) + " school days"
                   : "has not practised yet";
    }
    if (name == "rightFirst") {
        const int questions = flag.value("questions", 0);
        // With no questions the share is 0, as percentOf would divide by zero. For 5 right of 8 it
        // gives (1000 + 8) / 16 = 63.
        const int share = questions > 0 ? percentOf(flag.value("rightFirst", 0), questions) : 0;
        return "right first " + std::to_string(share) + "% in 2 weeks (under " +
               std::to_string(flag.value("under", 0)) + "%)";
    }
    if (name == "noNewFact") {
        // Whole weeks, rounded down: 14 days and 20 days both read as 2 weeks.
        return "no fact newly known in " + std::to_string(flag.value("days", 0) / 7) + " weeks";
    }
    // A flag that has no wording above is shown by its own name, so it still reaches the teacher.
    return name;
}

struct Column {
    std::string heading;
    std::function<std::string(const json& pupil)> cell;
};

// The columns, in order: each a field of the JSON row.
std::vector<Column> columns() {
    // The inner function keeps the pointer, not the text, so field must outlive the columns; the
    // string literals passed below do.
    const auto number = [](const char* field) {
        return [field](const json& pupil) { return numberOr(pupil.value(field, json()), ""); };
    };
    std::vector<Column> all = {
        {"name", [](const json& p) { return stringOr(p.value("name", json()), ""); }},
        {"needs help",
         [](const json& p) {
             std::string words;
             for (const json& flag : p.value("flags", json::array())) {
                 words += (words.empty() ? "" : "; ") + flagWords(flag);
             }
             return words;
         }},
        {"days this week", number("daysThisWeek")},
        {"minutes this week", number("minutesThisWeek")},
        {"answers this week", number("answersThisWeek")},
        {"questions this week", number("questionsThisWeek")},
        {"right first this week", number("rightFirstThisWeek")},
        {"questions in 2 weeks", number("questionsThisFortnight")},
        {"right first in 2 weeks", number("rightFirstThisFortnight")},
        {"practises", [](const json& p) { return stringOr(p.value("practises", json()), ""); }},
        {"facts known", number("factsKnown")},
    };
    // The list is built in three parts so that these columns, one for each operation, stand
    // between "facts known" and "last practised".
    for (int operation = ADDITION; operation <= DIVISION; ++operation) {
        // Both the start of the heading and the key in the row's facts. The function holds its own
        // copy, as it is called after this turn of the loop has ended.
        const std::string name(operationName(operation));
        all.push_back({name + " facts known", [name](const json& p) {
                           const json facts = p.value("facts", json::object());
                           return numberOr(facts.value(name, json()), "");
                       }});
    }
    const std::vector<Column> rest = {
        {"last practised",
         [](const json& p) { return stringOr(p.value("lastPractised", json()), ""); }},
        {"pin", [](const json& p) { return p.value("pin", false) ? "yes" : "no"; }},
        {"level practised",
         [](const json& p) {
             // The row's level is an object that holds a group and a number also called level;
             // when it is anything else, such as null, both columns are empty.
             const json level = p.value("level", json());
             return level.is_object() ? stringOr(level.value("group", json()), "") : "";
         }},
        {"level",
         [](const json& p) {
             const json level = p.value("level", json());
             return level.is_object() ? numberOr(level.value("level", json()), "") : "";
         }},
        {"fluent seconds", number("fluentSeconds")},
        {"fact set", [](const json& p) { return stringOr(p.value("factSet", json()), ""); }},
        {"record error", [](const json& p) { return stringOr(p.value("error", json()), ""); }},
    };
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
}

}  // namespace

std::string csvCell(std::string_view cell) {
    std::string safe;
    // The apostrophe goes in before the test for quotes, so it ends up inside them: =1,2 becomes
    // "'=1,2". A figure is treated like any other text, so -5 would become '-5.
    if (!cell.empty() &&
        std::string_view("=+-@\t\r").find(cell.front()) != std::string_view::npos) {
        safe += '\'';
    }
    safe += cell;
    if (safe.find_first_of(",\"\r\n") == std::string::npos) return safe;
    std::string quoted = "\"";
    for (const char c : safe) {
        quoted += c;
        if (c == '"') quoted += '"';
    }
    return quoted + "\"";
}

std::string classTableCsv(const json& pupils) {
    const std::vector<Column> all = columns();
    std::string text;
    const auto row = [&text, &all](const std::function<std::string(const Column&)>& cellOf) {
        for (std::size_t i = 0; i < all.size(); ++i) {
            text += (i == 0 ? "" : ",") + csvCell(cellOf(all[i]));
        }
        text += "\r\n";
    };
    row([](const Column& column) { return column.heading; });
    for (const json& pupil : pupils) {
        row([&pupil](const Column& column) { return column.cell(pupil); });
    }
    return text;
}
