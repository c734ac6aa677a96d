#ifndef UXA_CLASS_LIST_H
#define UXA_CLASS_LIST_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "Expected.h"
#include "PracticeDirection.h"
#include "PupilNames.h"

// A pupil of the class. record is the file name of the pupil's record under the folder's
// records/: pupil-N.csv for the pupil's id N, which the folder chooses and a new name keeps,
// never made from the typed name.
struct Pupil {
    std::string name;
    std::string pin;
    std::string record;
    Direction direction;  // how the pupil practises, as the teacher set it
};

// The digits of a PIN.
constexpr std::size_t PIN_DIGITS = 4;
// Empty, or exactly PIN_DIGITS ASCII digits.
bool validPin(std::string_view pin);

// Why a name or a PIN is refused, in words fit for a teacher.
inline const std::string NAME_RULE = "a name has 1 to " + std::to_string(NAME_MAX_CHARACTERS) +
                                     " letters, digits, blanks, - or ', and no blank at either end";
inline const std::string PIN_RULE = "a PIN is empty or " + std::to_string(PIN_DIGITS) + " digits";

// The id N of a record named pupil-N.csv (N from 1 to 999,999,999, no leading zero); 0 for
// any other name, which is no record of a pupil and never leads out of records/.
long recordNumber(std::string_view file);
std::string recordName(long number);  // pupil-N.csv

// A pupil's line of class.csv as read.
struct ClassLine {
    std::size_t number = 0;  // from 1, counting every line of the file
    Pupil pupil;             // record "" when the line gives no id
    // The name was not written in NFC, and pupil.name has it in NFC.
    bool normalised = false;
};

// class.csv: the header, a comma-separated list of columns, then a pupil a line. The
// columns name and pin lead the header in that order; the optional ones follow, each at
// most once, in any order: id, and the pupil's direction (fluent: the fluent time, 1 to 60
// seconds; facts: the set practised first; operation; questions: of a session), each
// empty for the class's. A cell in double quotes may hold commas ("2,5,10"). A line has a
// cell for each column, except that cells of optional columns at its end may be left out
// (empty). The file may come from a spreadsheet: a byte order mark, CRLF line ends and
// lines of nothing but blanks and commas are taken as they come.
struct ClassList {
    std::vector<ClassLine> lines;
    bool ids = false;  // the header has the id column
};

// The class in class.csv, or the reason, starting with "LINE: ", for the first line
// refused: a wrong header, a line with too many or too few cells, a name, PIN or id that
// breaks its rule, an id given twice, or a name taken twice regardless of case. Names are
// in NFC, but for two lines whose names are equal only once normalised or fully case
// folded (the same name written in two ways, which an older server let in): those keep
// their names as written, so that each can still be told by its name.
Expected<ClassList> readClassList(std::string_view bytes);

// class.csv for these pupils, in order: the header name,pin,id (and each column of the
// direction while some pupil has it set) and a line for each.
std::string classListText(const std::vector<Pupil>& pupils);

// practice.csv, the class's own direction: a header of the direction's columns as class.csv
// names them, any of them in any order, then at most one line of their cells. None, or no
// line: nothing given. Else the reason, starting with "LINE: ", for the first line refused.
Expected<Direction> readClassDirection(std::string_view bytes);
// practice.csv for direction: every column of it, and its line when anything is given.
std::string classDirectionText(const Direction& direction);

// A line of an index of records, the header record,name: records/index.csv of folders from
// before class.csv held ids, and removed/index.csv.
struct IndexLine {
    std::size_t number = 0;
    std::string record;
    std::string name;
};

// The lines of an index of records, or the reason starting with "LINE: ": a wrong header, a
// line that is not pupil-N.csv, a comma and a name, or a record or a name (regardless of
// case) given twice.
Expected<std::vector<IndexLine>> readRecordIndex(std::string_view bytes);

#endif
