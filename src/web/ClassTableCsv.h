#ifndef UXA_CLASS_TABLE_CSV_H
#define UXA_CLASS_TABLE_CSV_H

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

// A cell as a CSV file that a spreadsheet opens holds it, safely: one that starts with '=',
// '+', '-', '@', a tab or a carriage return is given a leading apostrophe, so that no
// spreadsheet takes it for a formula; one that holds a comma, a double quote, a carriage
// return or a line feed is put in double quotes, each of its quotes doubled.
std::string csvCell(std::string_view cell);

// The class table as a CSV file: a header row, then a row of each pupil of GET /api/class's
// "pupils", in order, each line ending in CR LF. A name is as the class keeps it; a flag
// is its reason in words, several in one cell separated by "; "; a row whose record can't
// be read has its figures empty and the reason in its last cell.
std::string classTableCsv(const nlohmann::json& pupils);

#endif
