#ifndef UXA_CLASS_FOLDER_H
#define UXA_CLASS_FOLDER_H

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Expected.h"
#include "RandomHex.h"

// A pupil of the class. record is the file name of the pupil's record under the folder's
// records/, chosen by the folder (pupil-N.csv), never made from the typed name.
struct Pupil {
    std::string name;
    std::string pin;
    std::string record;
    // How the pupil practises, as the teacher set it: the fluent time in seconds (0: the
    // server's), and the set of facts practised first as readFactChoice reads it ("": none).
    int fluentSeconds = 0;
    std::string facts;
};

// Where a new token's random hex digits come from: count bytes as 2 x count digits.
using RandomSource = Expected<std::string> (*)(std::size_t count);

// The folder of a class served on the web: DIR/class.csv (the pupils, header name,pin, and
// the optional columns fluent and facts after them, each empty where unset),
// DIR/records/ (one record a pupil, named in DIR/records/index.csv, header record,name),
// DIR/teacher-token, and DIR/removed/ where the records of removed pupils are set aside
// with an index of their own. Files it writes are replaced whole (a synced temporary
// file renamed over the old one) and made with mode 0600; nothing is ever deleted.
// Not thread-safe: the server calls it under its own lock.
class ClassFolder {
  public:
    // Opens dir, making it (mode 0700) when missing (an existing folder is used as it is),
    // and dir/records likewise. Reads dir/class.csv (none: no pupils), the record index and
    // dir/teacher-token, which is made when missing: 32 bytes of newToken as 64 hex
    // digits. A pupil of class.csv with no record gets one; a record of the index whose
    // pupil is no longer in class.csv (a line deleted by hand) is set aside as remove does.
    // Else the reason, starting with the file's path (and ":LINE" for a bad line): a bad
    // name or PIN, a name taken twice regardless of case, a wrong header, a token shorter
    // than 32 URL-safe characters, or the system's error.
    static Expected<ClassFolder> open(const std::string& dir, RandomSource newToken = randomHex);

    const std::vector<Pupil>& pupils() const { return pupils_; }  // in class.csv order
    // The pupil of that name regardless of case; null when there is none.
    const Pupil* find(const std::string& name) const;
    std::string recordPath(const Pupil& pupil) const;  // dir/records/FILE
    const std::string& teacherToken() const { return token_; }

    // Adds a pupil at the end of the class, with a record name no pupil ever had.
    Status add(const std::string& name, const std::string& pin);
    // Renames the pupil (newName empty: keeps the name; the record stays the pupil's) and
    // sets the PIN (unset: keeps it; "" clears it).
    Status change(const std::string& name, const std::string& newName,
                  const std::optional<std::string>& pin);
    // Sets how the pupil practises: fluentSeconds 0 or MIN_ to MAX_FLUENT_SECONDS, facts ""
    // or a set readFactChoice reads.
    Status setPractice(const std::string& name, int fluentSeconds, const std::string& facts);
    // Takes the pupil out of the class. The record, when there is one, moves to
    // dir/removed/ and dir/removed/index.csv names whose it was.
    Status remove(const std::string& name);
    // Each change is done, or fails with its reason in words fit for a teacher and its
    // code: Invalid, Taken, NotFound, or Io ("FILE: " and the system's error), on which
    // neither the files nor what this object holds have changed, unless putting back a
    // file already written fails too.

  private:
    explicit ClassFolder(std::string dir) : dir_(std::move(dir)) {}

    // Writes class.csv for the class as it is after a change, then the index when
    // indexChanged; on a failure puts class.csv back as pupils_ has it. pupils_ is the
    // caller's to change.
    Status write(const std::vector<Pupil>& after, bool indexChanged) const;
    std::vector<Pupil>::const_iterator lookUp(std::string_view name) const;

    std::string dir_;
    std::vector<Pupil> pupils_;
    std::string token_;
    long nextRecord_ = 1;  // the number of the next record name: above every one ever used
};

// The longest name of a pupil, in characters, and the digits of a PIN.
constexpr std::size_t NAME_MAX_CHARACTERS = 40;
constexpr std::size_t PIN_DIGITS = 4;

// 1 to NAME_MAX_CHARACTERS characters (code points of valid UTF-8): letters of any script,
// digits, blanks, '-' and '\'', with no blank at either end.
bool validPupilName(std::string_view name);
// Empty, or exactly PIN_DIGITS ASCII digits.
bool validPin(std::string_view pin);
// The name with its letters in one case, so that names equal regardless of case are equal.
std::string foldedName(std::string_view name);

#endif
