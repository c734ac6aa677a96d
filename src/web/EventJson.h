#ifndef UXA_EVENT_JSON_H
#define UXA_EVENT_JSON_H

#include <nlohmann/json.hpp>

#include "SessionSteps.h"

// A step of a session as the page takes it: {"events":[...],"waiting":"answer"}, each
// event in the console's words without the console's layout. Events a page has no use
// for (the answer prompt again) are left out.
nlohmann::json stepJson(const SessionStep& step);

#endif
