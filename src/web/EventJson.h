#ifndef UXA_EVENT_JSON_H
#define UXA_EVENT_JSON_H

#include <algorithm>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "SessionSteps.h"

// A step of a session as the page takes it: {"events":[...],"waiting":"answer"}, each
// event with its data and, for now, its console words without the console's layout.
// Events a page has no use for (the answer prompt again) are left out. With an id, the
// step's "step" is the id that an input for it names.
nlohmann::json stepJson(const SessionStep& step, const std::string& id = "");

// A hint as a question's "hint" writes it: {"layout":"worked","steps":[...]}.
nlohmann::json hintJson(const Hint& hint);

// The JSON array of each of items as write writes it, in order.
template <class Items, class Write>
nlohmann::json jsonArray(const Items& items, Write write) {
    nlohmann::json array = nlohmann::json::array();
    std::transform(std::begin(items), std::end(items), std::back_inserter(array), write);
    return array;
}

// A fact's state as the API names it, in a session's events and in the report: "new",
// "learning", "fastOnce", "fluent".
std::string_view stateName(FactState state);

// An exact number as an event writes it: {"whole":7}, {"numerator":1,"denominator":2}, or a
// decimal shown with places {"digits":"325","places":2}.
nlohmann::json numberJson(const Number& number);

#endif
