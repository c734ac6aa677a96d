#ifndef UXA_CLASS_FOLDER_H
#define UXA_CLASS_FOLDER_H

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ClassList.h"
#include "Expected.h"
#include "FolderFiles.h"
#include "PupilNames.h"
#include "RandomHex.h"

// Where a new token's random hex digits come from: count bytes as 2 x count digits.
using RandomSource = Expected<std::string> (*)(std::size_t count);

// Told, in one line starting with the file's path, what the folder set right by itself or
// could not take: a record set aside, a pupil given a new record, names that look alike, a
// class.csv changed by hand that is refused. The server prints it as a warning.
using FolderWarning = std::function<void(const std::string& warning)>;

// What a class folder takes from outside.
struct FolderEnv {
    RandomSource newToken = randomHex;
    FolderWarning warn;            // none: nobody is told
    FolderFiles* files = nullptr;  // the calls that change files; null: the system's
};

// The folder of a class served on the web: DIR/class.csv (the pupils, see ClassList: a
// pupil's id there names the pupil's record, DIR/records/pupil-ID.csv), DIR/practice.csv
// (how the class practises, see readClassDirection), DIR/teacher-token, and DIR/removed/,
// where the records of removed pupils are set aside, named in DIR/removed/index.csv. A
// change of the class (a pupil added, renamed or removed, a PIN or a pupil's direction
// set) is class.csv replaced whole, and one of the class's direction practice.csv: a
// synced temporary file renamed over it, so that a kill at any moment leaves the class
// before or after the change. A removal names the
// record in removed/index.csv before and moves it after; a start finishes one a kill cut
// short. Names are kept in NFC. Files it writes are made with mode 0600; nothing is ever
// deleted. Not thread-safe: the server calls it under its own lock.
class ClassFolder {
  public:
    // Opens dir, making it (mode 0700) when missing (an existing folder is used as it is),
    // and dir/records likewise. Reads dir/class.csv (none: no pupils), dir/practice.csv
    // (none: nothing given) and dir/teacher-token, which is made when missing: 32 bytes of
    // newToken as 64 hex digits. A line of class.csv without an id takes the record that
    // dir/records/index.csv gives its name, in a folder from before class.csv held ids,
    // else a new one; class.csv is then written with every id, and that index, read no
    // more, is renamed index.csv.old. A record of dir/records that no pupil has (a pupil
    // removed by a server killed midway, a line deleted by hand) is set aside as remove
    // does, and told; so is a line given a new record, once the class has had records.
    // Else the reason, starting with the file's path (and ":LINE" for a bad line): see
    // readClassList and readClassDirection; an id of a record set aside in dir/removed; a
    // token shorter than 32 URL-safe characters; or the system's error. Names that look
    // alike do not stop it: they are told.
    static Expected<ClassFolder> open(const std::string& dir, FolderEnv env = {});

    const std::vector<Pupil>& pupils() const { return pupils_; }  // in class.csv order
    // The pupil of that name: as written, else regardless of case and of how its accents
    // are written; null when there is none.
    const Pupil* find(const std::string& name) const;
    std::string recordPath(const Pupil& pupil) const;  // dir/records/FILE
    const std::string& teacherToken() const { return token_; }
    // How the class practises, as DIR/practice.csv gives it (none: nothing given).
    const Direction& direction() const { return direction_; }

    // Reads class.csv again when it changed beside the folder, and takes it as open would: a
    // line renamed by hand keeps its record, a line added by hand is a pupil (written back
    // with its id), a line deleted by hand takes the pupil out, the record set aside. A file
    // that is refused (its reason told, once, with the line) leaves the class as it was, and
    // every change fails with that reason until the file is put right; a missing file leaves
    // the class as it was too, and the next change writes it whole.
    Status refresh();

    // Each change first takes in class.csv as refresh does.
    // Adds a pupil at the end of the class, with a record name no pupil ever had.
    Status add(const std::string& name, const std::string& pin);
    // Renames the pupil (newName empty: keeps the name; the record stays the pupil's) and
    // sets the PIN (unset: keeps it; "" clears it).
    Status change(const std::string& name, const std::string& newName,
                  const std::optional<std::string>& pin);
    // Sets the pupil's fluent time and set of facts: fluentSeconds 0 (the class's) or MIN_
    // to MAX_FLUENT_SECONDS, facts "" (the class's), ANY_SETTING or a set readFactChoice
    // reads; the rest of the pupil's direction stays.
    Status setPractice(const std::string& name, int fluentSeconds, const std::string& facts);
    // Sets how the pupil practises, every setting of direction, each within its bounds.
    Status setDirection(const std::string& name, const Direction& direction);
    // Sets how the class practises: practice.csv replaced whole, as class.csv is. Its
    // reason, when practice.csv was changed beside the folder and is refused, is that
    // file's line refused, until it is put right.
    Status setClassDirection(const Direction& direction);
    // Takes the pupil out of the class. The record, when there is one, moves to
    // dir/removed/ and dir/removed/index.csv names whose it was.
    Status remove(const std::string& name);
    // Each change is done, or fails with its reason in words fit for a teacher and its
    // code: Invalid, Taken ("name already taken", or "looks like NAME" of a pupil whose
    // name could be taken for it), NotFound, or Io ("FILE: " and the system's error, or
    // class.csv's line refused), on which neither the files nor what this object holds
    // have changed, unless putting back a file already written fails too.

  private:
    ClassFolder(std::string dir, FolderEnv env);

    // What a reading of class.csv makes of the class: its pupils, those who left it, and
    // whether class.csv must be written anew.
    struct Settled;
    // Takes a reading of class.csv: lines without an id take the record of known of their
    // name, else a new one; known's pupils not in the list leave, and so do the records
    // of strays (numbers of records/pupil-N.csv) that nobody has. Starting, every two names
    // that look alike are told; else only those of which one is new.
    Expected<Settled> settle(const ClassList& list, const std::vector<Pupil>& known,
                             const std::vector<long>& strays, bool starting,
                             const std::string& classPath);
    // Writes class.csv and sets aside the leavers' records; the class is then settled's.
    Status take(Settled settled);
    Status writeClass(const std::vector<Pupil>& after);
    // Reads practice.csv again when it changed beside the folder. One that is refused is
    // told, once, and leaves the class's direction as it was; gone, it gives nothing.
    Status refreshDirection();
    void warn(const std::string& warning) const;
    std::vector<Pupil>::const_iterator lookUp(std::string_view name) const;
    // The pupil whose name looks like name, other than except; end() when there is none.
    std::vector<Pupil>::const_iterator lookAlike(std::string_view name, const Pupil* except) const;

    std::string dir_;
    FolderEnv env_;
    FolderFiles* files_;
    std::vector<Pupil> pupils_;
    std::string token_;
    long nextRecord_ = 1;  // the number of the next record name: above every one ever used
    FileStamp stamp_;      // class.csv as last read or written
    std::optional<FileStamp> refusedStamp_;  // class.csv as last refused, with its reason
    Failure refusal_;
    std::optional<FileStamp> failedStamp_;  // class.csv as last read when writing it failed
    Direction direction_;                   // the class's
    FileStamp directionStamp_;              // practice.csv as last read or written
    std::optional<FileStamp> directionRefusedStamp_;  // as last refused, with its reason
    Failure directionRefusal_;
};

#endif
