/*
 * Keeps a class on disk: its pupils, their records, the class's practice direction and the
 * teacher's token, with leavers' records moved to a folder of their own. open reads it all and
 * settles it. After that a change first rereads a file altered from outside, checks the request
 * against it, writes a changed copy and then replaces what is held in memory. settle works out who
 * has which record and who has left, and take carries that out. A file's stamp tells outside
 * changes from the class's own writes.
 */
#include "ClassFolder.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <map>
#include <set>

#include "Problem.h"
#include "WholeFile.h"

namespace {

constexpr const char* CLASS_FILE = "class.csv";
constexpr const char* DIRECTION_FILE = "practice.csv";
constexpr const char* RECORDS = "records";
constexpr const char* REMOVED = "removed";
constexpr const char* INDEX_FILE = "index.csv";
constexpr const char* OLD_INDEX_FILE = "index.csv.old";
constexpr std::string_view INDEX_HEADER = "record,name";
constexpr const char* TOKEN_FILE = "teacher-token";

constexpr std::size_t TOKEN_BYTES = 32;  // 256 bits drawn; 128 is the least we take
// A hex digit carries 4 bits, so 32 of them carry the 128 bits taken as the least; a token drawn
// here has 64 of them for its 32 bytes.
constexpr std::size_t TOKEN_MIN_CHARACTERS = 32;
constexpr std::size_t TOKEN_MAX_CHARACTERS = 512;

const std::string TAKEN = "name already taken";
const std::string UNKNOWN = "no such pupil";
const std::string TOKEN_RULE = "a token has at least 32 letters, digits, - or _";

// The parts one after another: a message built in a loop without a temporary per part.
std::string words(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (const std::string_view part : parts) text += part;
    return text;
}

Failure systemFailure(const std::string& what, int error) {
    return Failure{what + ": " + std::strerror(error)};
}

bool exists(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

// The numbers N of the files pupil-N.csv in folder (none for no folder).
Expected<std::vector<long>> recordNumbersIn(const std::string& folder) {
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr) {
        if (errno == ENOENT) return std::vector<long>();
        return systemFailure(folder, errno);
    }
    std::vector<long> numbers;
    while (const dirent* entry = ::readdir(listing)) {
        if (const long number = recordNumber(entry->d_name); number != 0) numbers.push_back(number);
    }
    ::closedir(listing);
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// ---- The token ----

bool isUrlSafe(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
}

// The token of dir/teacher-token, made of newToken's hex digits when missing. Its reason
// starts with the path.
Expected<std::string> readOrMakeToken(const std::string& dir, RandomSource newToken,
                                      FolderFiles& files) {
    const std::string path = dir + "/" + TOKEN_FILE;
    Expected<std::optional<std::string>> stored = readWhole(path);
    if (!stored) return Failure{path + ": " + stored.reason()};
    // A file that is there but unfit, an empty one too, is refused and left alone: a new token is
    // made only when there is no file. One line end is dropped first, the newline and then a
    // carriage return before it, so a token saved by hand with either kind of line end is taken.
    if (stored->has_value()) {
        std::string_view token = **stored;
        if (!token.empty() && token.back() == '\n') token.remove_suffix(1);
        if (!token.empty() && token.back() == '\r') token.remove_suffix(1);
        if (token.size() < TOKEN_MIN_CHARACTERS || token.size() > TOKEN_MAX_CHARACTERS ||
            !std::all_of(token.begin(), token.end(), isUrlSafe)) {
            return Failure{path + ": " + TOKEN_RULE};
        }
        return std::string(token);
    }

    const Expected<std::string> made = newToken(TOKEN_BYTES);
    if (!made) return made.failure(path + ": ");
    const std::string& token = *made;
    // Written before it is returned: a token that could not be kept is not handed out, as the next
    // start would not know it. The newline added here is the one taken off when it is read.
    if (const Status written = replaceWhole(files, dir, TOKEN_FILE, token + "\n"); !written) {
        return Failure{path + ": " + written.reason()};
    }
    return token;
}

// ---- Records set aside ----

// The lines of an index's text, without their line ends.
std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return lines;
}

// The name removed/index.csv gives record; "" when it names none.
std::string removedName(std::string_view index, const std::string& record) {
    std::string name;
    for (const std::string_view line : linesOf(index)) {
        // The comma is compared too, so the record must be the whole first field and not just its
        // beginning. There is no break, so of several lines for one record the last gives the
        // name.
        if (line.substr(0, record.size() + 1) == record + ",") {
            name = std::string(line.substr(record.size() + 1));
        }
    }
    return name;
}

// removed/index.csv naming record as name's: its line for record (left by a server killed
// between writing it and the class) given that name, else a line added.
std::string withRemovedLine(std::string_view index, const std::string& record,
                            const std::string& name) {
    std::string text;
    bool named = false;
    for (const std::string_view line : linesOf(index)) {
        if (line.substr(0, record.size() + 1) == record + ",") {
            if (named) continue;
            named = true;
            text += words({record, ",", name, "\n"});
        } else {
            text += std::string(line) + "\n";
        }
    }
    if (text.empty()) text = std::string(INDEX_HEADER) + "\n";
    if (!named) text += record + "," + name + "\n";
    return text;
}

// Names dir/records/RECORD as name's in dir/removed/index.csv (making dir/removed), before
// the record moves there. before gets the index as it was (none: there was none), to put
// back. The reason starts with the file's name within dir. Fails, changing nothing, when a
// record set aside under that name is there already: it is never replaced.
Status noteRemoved(FolderFiles& files, const std::string& dir, const std::string& record,
                   const std::string& name, std::optional<std::string>& before) {
    const std::string removed = dir + "/" + REMOVED;
    const std::string removedIndex = std::string(REMOVED) + "/" + INDEX_FILE;
    // rename would replace a file already there without a word, so this check has to come before
    // the index is touched and the record moved.
    if (exists(removed + "/" + record)) {
        return systemFailure(std::string(REMOVED) + "/" + record, EEXIST);
    }
    Expected<std::optional<std::string>> index = readWhole(removed + "/" + INDEX_FILE);
    if (!index) return Failure{removedIndex + ": " + index.reason()};
    before = *index;
    const std::string text = withRemovedLine(index->value_or(""), record, name);
    if (text == index->value_or("")) return Done{};
    if (const Status made = makeFolder(files, removed); !made) {
        return Failure{std::string(REMOVED) + ": " + made.reason()};
    }
    if (const Status written = replaceWhole(files, removed, INDEX_FILE, text); !written) {
        return Failure{removedIndex + ": " + written.reason()};
    }
    return Done{};
}

// Puts dir/removed/index.csv back as it was before noteRemoved.
void unnoteRemoved(FolderFiles& files, const std::string& dir,
                   const std::optional<std::string>& before) {
    const std::string removed = dir + "/" + REMOVED;
    // An index that was not there is taken away again rather than left empty. A failure here is
    // not reported: the caller is already returning the reason that made it undo the note, and a
    // line left behind is reused by withRemovedLine.
    if (before) {
        (void)replaceWhole(files, removed, INDEX_FILE, *before);
    } else {
        files.unlink(removed + "/" + INDEX_FILE);
    }
}

// Moves dir/records/RECORD to dir/removed/RECORD. The reason starts with the record's name
// within dir.
Status moveAside(FolderFiles& files, const std::string& dir, const std::string& record) {
    const std::string from = dir + "/" + RECORDS + "/" + record;
    if (files.rename(from, dir + "/" + REMOVED + "/" + record) != 0) {
        return systemFailure(std::string(RECORDS) + "/" + record, errno);
    }
    files.syncFolder(dir + "/" + REMOVED);
    files.syncFolder(dir + "/" + RECORDS);
    return Done{};
}

}  // namespace

// ---- The folder ----

struct ClassFolder::Settled {
    // One pupil for each line of the class list, in the same order: settle uses one index for both
    // when it gives line numbers.
    std::vector<Pupil> pupils;
    std::vector<Pupil> leavers;  // out of the class now; a name "" when nobody knows it
    bool rewrite = false;        // class.csv must be written anew
    std::vector<std::string> told;
};

// files_ is chosen from the member env_, as the parameter has been moved from by then. Members are
// initialised in the order they are declared, so env_ must stay declared before files_.
ClassFolder::ClassFolder(std::string dir, FolderEnv env)
    : dir_(std::move(dir)),
      env_(std::move(env)),
      files_(env_.files != nullptr ? env_.files : &systemFolderFiles()) {}

void ClassFolder::warn(const std::string& warning) const {
    if (env_.warn) env_.warn(warning);
}

// No record is moved until the files have been read, as settle needs the class, the old index and
// the highest record number in use. A failure before take leaves class.csv and the records as they
// were, though folders and a token may have been made by then.
Expected<ClassFolder> ClassFolder::open(const std::string& dir, FolderEnv env) {
    ClassFolder folder(dir, std::move(env));
    FolderFiles& files = *folder.files_;
    const std::string records = dir + "/" + RECORDS;
    for (const std::string& folderName : {dir, records}) {
        if (const Status made = makeFolder(files, folderName); !made) {
            return Failure{folderName + ": " + made.reason()};
        }
    }

    const std::string classPath = dir + "/" + CLASS_FILE;
    const FileStamp stamp = stampOf(classPath);  // before reading: a change after is seen
    Expected<std::optional<std::string>> classBytes = readWhole(classPath);
    if (!classBytes) return Failure{classPath + ": " + classBytes.reason()};
    Expected<ClassList> list = readClassList(classBytes->value_or(""));
    if (!list) return Failure{classPath + ":" + list.reason()};

    // The link of a folder from before class.csv held ids; read for the names of the
    // records it gives, should a server have been killed before renaming it.
    const std::string indexPath = records + "/" + INDEX_FILE;
    Expected<std::optional<std::string>> indexBytes = readWhole(indexPath);
    if (!indexBytes) return Failure{indexPath + ": " + indexBytes.reason()};
    std::vector<Pupil> indexed;
    if (indexBytes->has_value()) {
        Expected<std::vector<IndexLine>> entries = readRecordIndex(**indexBytes);
        // A bad index stops the start only when class.csv has no ids, since then the index is what
        // links pupils to their records. With ids it would give no more than the names of leavers,
        // and is left out.
        if (!entries && !list->ids) return Failure{indexPath + ":" + entries.reason()};
        if (entries) {
            for (const IndexLine& entry : *entries) {
                indexed.push_back({entry.name, "", entry.record, {}});
                folder.nextRecord_ = std::max(folder.nextRecord_, recordNumber(entry.record) + 1);
            }
        }
    }

    const std::string directionPath = dir + "/" + DIRECTION_FILE;
    folder.directionStamp_ = stampOf(directionPath);
    Expected<std::optional<std::string>> directionBytes = readWhole(directionPath);
    if (!directionBytes) return Failure{directionPath + ": " + directionBytes.reason()};
    Expected<Direction> practice = readClassDirection(directionBytes->value_or(""));
    if (!practice) return Failure{directionPath + ":" + practice.reason()};
    folder.direction_ = *practice;

    Expected<std::string> token = readOrMakeToken(dir, folder.env_.newToken, files);
    if (!token) return Failure{token.reason()};
    folder.token_ = std::move(*token);

    std::vector<long> inRecords;  // the records there, each a pupil's or set aside below
    for (const std::string& folderName : {records, dir + "/" + REMOVED}) {
        Expected<std::vector<long>> found = recordNumbersIn(folderName);
        if (!found) return Failure{found.reason()};
        // Numbers set aside count too, so a new pupil does not get the id of a record in removed:
        // with records up to 5 and removed up to 7, the next is at least 8. Only those in records
        // are kept as strays for settle.
        if (!found->empty()) folder.nextRecord_ = std::max(folder.nextRecord_, found->back() + 1);
        if (folderName == records) inRecords = std::move(*found);
    }

    // With ids in class.csv the index links nothing: an old line without an id there could
    // take a record that is now another's.
    Expected<Settled> settled = folder.settle(*list, list->ids ? std::vector<Pupil>() : indexed,
                                              inRecords, true, classPath);
    if (!settled) return Failure{classPath + ":" + settled.reason()};
    for (Pupil& leaver : settled->leavers) {
        const auto entry = std::find_if(indexed.begin(), indexed.end(), [&leaver](const Pupil& p) {
            return p.record == leaver.record;
        });
        if (leaver.name.empty() && entry != indexed.end()) leaver.name = entry->name;
    }
    // Has to come before take: if take rewrites class.csv, writeClass puts the new file's stamp
    // here, and setting the older one after it would make the next refresh read our own write as a
    // change from outside.
    folder.stamp_ = stamp;
    if (const Status taken = folder.take(std::move(*settled)); !taken) {
        return Failure{dir + "/" + taken.reason()};
    }
    // Last, when class.csv holds the ids: settle asks for a rewrite of a list without them, and
    // take has written it. A rename that fails does no more than warn, since the next start then
    // reads the index for names alone.
    if (indexBytes->has_value() && files.rename(indexPath, records + "/" + OLD_INDEX_FILE) != 0) {
        folder.warn(indexPath + ": " + std::strerror(errno) + ": read again at the next start");
    }
    return folder;
}

Expected<ClassFolder::Settled> ClassFolder::settle(const ClassList& list,
                                                   const std::vector<Pupil>& known,
                                                   const std::vector<long>& strays, bool starting,
                                                   const std::string& classPath) {
    Settled settled;
    std::set<std::string> claimed;
    for (const ClassLine& line : list.lines) {
        const std::string& record = line.pupil.record;
        if (record.empty()) continue;
        // An id with a file in neither folder is fine: its pupil has not answered yet. One found
        // only in removed is refused, as the pupil would start a second file of that name, which
        // noteRemoved would then refuse to set aside.
        if (!exists(dir_ + "/" + RECORDS + "/" + record) &&
            exists(dir_ + "/" + REMOVED + "/" + record)) {
            return Failure{std::to_string(line.number) + ": the id of a record set aside, " +
                           REMOVED + "/" + record};
        }
        claimed.insert(record);
        nextRecord_ = std::max(nextRecord_, recordNumber(record) + 1);
    }

    // A class that has had no record yet is a new one: its lines having no id is no news.
    const bool recordsBefore = nextRecord_ > 1;
    std::vector<std::pair<const ClassLine*, std::string>> given;  // lines given a new record
    for (const ClassLine& line : list.lines) {
        Pupil pupil = line.pupil;
        if (pupil.record.empty()) {
            const std::string folded = foldedName(pupil.name);
            // Only a record not yet claimed can match, and a match is claimed below, so of two
            // lines with one folded name the first takes the record and the second is given a new
            // one.
            const auto match = std::find_if(known.begin(), known.end(), [&](const Pupil& k) {
                return claimed.count(k.record) == 0 && foldedName(k.name) == folded;
            });
            if (match != known.end()) {
                pupil.record = match->record;
            } else {
                pupil.record = recordName(nextRecord_++);
                given.emplace_back(&line, pupil.record);
            }
            claimed.insert(pupil.record);
            settled.rewrite = true;
        }
        settled.rewrite = settled.rewrite || line.normalised;
        settled.pupils.push_back(std::move(pupil));
    }
    settled.rewrite = settled.rewrite || !list.ids;

    // insert both asks and marks: a record listed here with its pupil's name is not listed again,
    // without one, when it turns up among the strays.
    for (const Pupil& pupil : known) {
        if (claimed.insert(pupil.record).second) settled.leavers.push_back(pupil);
    }
    for (const long number : strays) {
        if (claimed.insert(recordName(number)).second) {
            settled.leavers.push_back({"", "", recordName(number), {}});
        }
    }

    // A pupil given a new record may be one who had a record under another name: renamed
    // by hand in a folder from before the ids, or with the id left out.
    if (recordsBefore) {
        for (const auto& [line, record] : given) {
            settled.told.push_back(
                words({classPath, ":", std::to_string(line->number), ": ", line->pupil.name,
                       " has no id: a new record, ", RECORDS, "/", record}));
        }
    }
    // Two names alike are told at the start; while serving, once one of them is new. Only
    // names of one folded form or one likeness key are alike: each is held up to those of
    // its own before it.
    std::set<std::string> knownNames;
    for (const Pupil& pupil : known) knownNames.insert(pupil.name);
    std::map<std::string, std::vector<std::size_t>> sameFold;
    std::map<std::string, std::vector<std::size_t>> sameLikeness;
    for (std::size_t j = 0; j < settled.pupils.size(); ++j) {
        const std::string& name = settled.pupils[j].name;
        std::vector<std::size_t>& twins = sameFold[foldedName(name)];
        std::vector<std::size_t>& alike = sameLikeness[likenessKey(name)];
        std::set<std::size_t> earlier(twins.begin(), twins.end());
        earlier.insert(alike.begin(), alike.end());
        for (const std::size_t i : earlier) {
            const std::string& other = settled.pupils[i].name;
            // While serving, a pair of names that were both in the class before is passed over;
            // otherwise each edit of the file would repeat its warning.
            if (!starting && knownNames.count(name) == 1 && knownNames.count(other) == 1) {
                continue;
            }
            const std::string where =
                words({classPath, ":", std::to_string(list.lines[j].number), ": ", name});
            const std::string line = std::to_string(list.lines[i].number);
            // One folded form is the stronger finding and is told alone. A shared likeness key
            // only picks the pairs worth comparing, and looksAlike decides.
            if (std::find(twins.begin(), twins.end(), i) != twins.end()) {
                settled.told.push_back(
                    words({where, " is ", other, " of line ", line, " written otherwise"}));
            } else if (looksAlike(other, name)) {
                settled.told.push_back(words({where, " looks like ", other, " on line ", line}));
            }
        }
        twins.push_back(j);
        alike.push_back(j);
    }
    return settled;
}

// Carries out what settle found. The class is written first, and if that fails neither the pupils
// held nor a record has changed, and no warning has been given. A record that can't be set aside
// is no failure of the whole: it is told, stays in records, and is found as a stray at the next
// start.
Status ClassFolder::take(Settled settled) {
    if (settled.rewrite) {
        if (Status written = writeClass(settled.pupils); !written) return written;
    }
    pupils_ = std::move(settled.pupils);
    for (const std::string& told : settled.told) warn(told);
    const std::string removed = dir_ + "/" + REMOVED;
    for (const Pupil& leaver : settled.leavers) {
        const std::string record = std::string(RECORDS) + "/" + leaver.record;
        if (!exists(dir_ + "/" + record)) continue;  // never answered: nothing to set aside
        Expected<std::optional<std::string>> index = readWhole(removed + "/" + INDEX_FILE);
        const std::string name = !leaver.name.empty() || !index
                                     ? leaver.name
                                     : removedName(index->value_or(""), leaver.record);
        const std::string whose =
            name.empty() ? "no pupil of class.csv has it" : name + " is not in class.csv";
        std::optional<std::string> before;
        Status aside = noteRemoved(*files_, dir_, leaver.record, name, before);
        // Noted first, then moved. Unlike remove, this keeps the note when the move fails: the
        // pupil is out of the class either way, and a later try finds the name there.
        if (aside) aside = moveAside(*files_, dir_, leaver.record);
        if (aside) {
            warn(words(
                {dir_, "/", record, ": ", whose, ": set aside as ", removed, "/", leaver.record}));
        } else {
            warn(words({dir_, "/", record, ": ", whose,
                        ", and it can't be set aside: ", aside.reason(), ": left where it is"}));
        }
    }
    return Done{};
}

// Keeps the stamp of the file just written, so that the next refresh does not take it for a change
// from outside. pupils_ is left to the caller, to be replaced only once this has succeeded.
Status ClassFolder::writeClass(const std::vector<Pupil>& after) {
    FileStamp written;
    if (const Status replaced =
            replaceWhole(*files_, dir_, CLASS_FILE, classListText(after), &written);
        !replaced) {
        return replaced.failure(std::string(CLASS_FILE) + ": ");
    }
    stamp_ = written;
    return Done{};
}

// Takes in a class.csv changed by hand, before a change looks up its pupil. The stamp decides: if
// it is the last one taken, nothing is read; if it is the last one refused, the kept refusal comes
// back without a second warning; else the file is read and settled against the pupils held.
Status ClassFolder::refresh() {
    (void)refreshDirection();  // refused, it fails only the class's own changes of it
    const std::string classPath = dir_ + "/" + CLASS_FILE;
    const FileStamp now = stampOf(classPath);
    if (now == stamp_) return Done{};
    if (refusedStamp_ && now == *refusedStamp_) return refusal_;
    if (!now.present) {
        warn(classPath + ": gone: the class stays as it was, written whole at the next change");
        stamp_ = now;
        return Done{};
    }
    // after: what follows "class.csv" in the reason.
    const auto refuse = [&](const std::string& after) -> Status {
        refusedStamp_ = now;
        refusal_ = Failure{CLASS_FILE + after, ErrorCode::Io};
        warn(dir_ + "/" + refusal_.reason + " (the class stays as it was until " + classPath +
             " is put right)");
        return refusal_;
    };
    Expected<std::optional<std::string>> bytes = readWhole(classPath);
    if (!bytes) return refuse(": " + bytes.reason());
    Expected<ClassList> list = readClassList(bytes->value_or(""));
    if (!list) return refuse(":" + list.reason());
    Expected<Settled> settled = settle(*list, pupils_, {}, false, classPath);
    if (!settled) return refuse(":" + settled.reason());
    const FileStamp before = stamp_;
    // Set before take, which may rewrite the file and then puts a newer stamp here. If take fails,
    // the older one goes back, so the next call tries again, and failedStamp_ keeps the same file
    // from being warned of twice.
    stamp_ = now;
    if (Status taken = take(std::move(*settled)); !taken) {
        stamp_ = before;  // read again at the next call, told once
        if (failedStamp_ != now) warn(dir_ + "/" + taken.reason());
        failedStamp_ = now;
        return taken;
    }
    return Done{};
}

// The exact spelling goes first: class.csv may hold two pupils whose names have one folded form,
// which settle only warns of, and each must be found by its own spelling. Otherwise the first
// pupil with that folded form is taken.
std::vector<Pupil>::const_iterator ClassFolder::lookUp(std::string_view name) const {
    const auto exact = std::find_if(pupils_.begin(), pupils_.end(),
                                    [name](const Pupil& pupil) { return pupil.name == name; });
    if (exact != pupils_.end()) return exact;
    const std::string folded = foldedName(name);
    return std::find_if(pupils_.begin(), pupils_.end(),
                        [&folded](const Pupil& pupil) { return foldedName(pupil.name) == folded; });
}

// except is compared by address, so it must point into pupils_ and not at a copy; nullptr leaves
// nobody out.
std::vector<Pupil>::const_iterator ClassFolder::lookAlike(std::string_view name,
                                                          const Pupil* except) const {
    return std::find_if(pupils_.begin(), pupils_.end(), [&](const Pupil& pupil) {
        return &pupil != except && looksAlike(pupil.name, name);
    });
}

// The pointer is into pupils_, so it is good only until a change, or a refresh that takes a new
// list, replaces the vector.
const Pupil* ClassFolder::find(const std::string& name) const {
    const auto pupil = lookUp(name);
    return pupil == pupils_.end() ? nullptr : &*pupil;
}

std::string ClassFolder::recordPath(const Pupil& pupil) const {
    return dir_ + "/" + RECORDS + "/" + pupil.record;
}

Status ClassFolder::add(const std::string& name, const std::string& pin) {
    if (!validPupilName(name)) return Failure{NAME_RULE, ErrorCode::Invalid};
    if (!validPin(pin)) return Failure{PIN_RULE, ErrorCode::Invalid};
    if (Status fresh = refresh(); !fresh) return fresh;
    if (lookUp(name) != pupils_.end()) return Failure{TAKEN, ErrorCode::Taken};
    if (const auto alike = lookAlike(name, nullptr); alike != pupils_.end()) {
        return Failure{"looks like " + alike->name, ErrorCode::Taken};
    }
    std::vector<Pupil> after = pupils_;
    // The number is used up only once the class is written; after a failed write the next pupil
    // added can get it.
    after.push_back({nfcName(name), pin, recordName(nextRecord_), {}});
    Status written = writeClass(after);
    if (written) {
        pupils_ = std::move(after);
        ++nextRecord_;
    }
    return written;
}

// An empty newName keeps the name and an empty optional keeps the PIN. The record id is not
// touched, so a renamed pupil keeps the answers given.
Status ClassFolder::change(const std::string& name, const std::string& newName,
                           const std::optional<std::string>& pin) {
    if (!newName.empty() && !validPupilName(newName)) return Failure{NAME_RULE, ErrorCode::Invalid};
    if (pin && !validPin(*pin)) return Failure{PIN_RULE, ErrorCode::Invalid};
    if (Status fresh = refresh(); !fresh) return fresh;
    const auto pupil = lookUp(name);
    if (pupil == pupils_.end()) return Failure{UNKNOWN, ErrorCode::NotFound};
    if (!newName.empty()) {
        const auto other = lookUp(newName);
        // The new name may find the same pupil, when it is the old one written otherwise: that is
        // a respelling and is let through.
        if (other != pupils_.end() && other != pupil) return Failure{TAKEN, ErrorCode::Taken};
        if (const auto alike = lookAlike(newName, &*pupil); alike != pupils_.end()) {
            return Failure{"looks like " + alike->name, ErrorCode::Taken};
        }
    }

    std::vector<Pupil> after = pupils_;
    // pupil points into pupils_, not into the copy, so its offset is carried over; pupils_ itself
    // stays as it was until the write succeeds.
    Pupil& changed = after[static_cast<std::size_t>(pupil - pupils_.begin())];
    if (!newName.empty()) changed.name = nfcName(newName);
    if (pin) changed.pin = *pin;
    if (changed.name == pupil->name && changed.pin == pupil->pin) return Done{};
    Status written = writeClass(after);
    if (written) pupils_ = std::move(after);
    return written;
}

// Changes two fields of a pupil's direction and keeps the rest. The two are checked alone on a
// fresh Direction before the name is looked up; setDirection then checks the whole they make with
// the kept fields. The refresh comes before the copy, so that fields changed by hand are not put
// back to old values.
Status ClassFolder::setPractice(const std::string& name, int fluentSeconds,
                                const std::string& facts) {
    Direction asked;
    asked.fluentSeconds = fluentSeconds;
    asked.facts = facts;
    if (const auto fault = directionFault(asked)) return Failure{*fault, ErrorCode::Invalid};
    if (Status fresh = refresh(); !fresh) return fresh;
    const auto pupil = lookUp(name);
    if (pupil == pupils_.end()) return Failure{UNKNOWN, ErrorCode::NotFound};
    Direction changed = pupil->direction;
    changed.fluentSeconds = fluentSeconds;
    changed.facts = facts;
    return setDirection(name, changed);
}

Status ClassFolder::setDirection(const std::string& name, const Direction& direction) {
    if (const auto fault = directionFault(direction)) return Failure{*fault, ErrorCode::Invalid};
    if (Status fresh = refresh(); !fresh) return fresh;
    const auto pupil = lookUp(name);
    if (pupil == pupils_.end()) return Failure{UNKNOWN, ErrorCode::NotFound};
    if (pupil->direction == direction) return Done{};
    std::vector<Pupil> after = pupils_;
    after[static_cast<std::size_t>(pupil - pupils_.begin())].direction = direction;
    Status written = writeClass(after);
    if (written) pupils_ = std::move(after);
    return written;
}

Status ClassFolder::setClassDirection(const Direction& direction) {
    if (const auto fault = directionFault(direction)) return Failure{*fault, ErrorCode::Invalid};
    if (Status fresh = refreshDirection(); !fresh) return fresh;
    if (direction == direction_) return Done{};
    FileStamp written;
    if (const Status replaced =
            replaceWhole(*files_, dir_, DIRECTION_FILE, classDirectionText(direction), &written);
        !replaced) {
        return replaced.failure(std::string(DIRECTION_FILE) + ": ");
    }
    directionStamp_ = written;
    direction_ = direction;
    return Done{};
}

// Works as refresh does, with stamps and a kept refusal of its own, but for a missing file: that
// reads as empty text and replaces the direction held, where a missing class.csv leaves the pupils
// alone.
Status ClassFolder::refreshDirection() {
    const std::string path = dir_ + "/" + DIRECTION_FILE;
    const FileStamp now = stampOf(path);
    if (now == directionStamp_) return Done{};
    if (directionRefusedStamp_ && now == *directionRefusedStamp_) return directionRefusal_;
    // after: what follows "practice.csv" in the reason.
    const auto refuse = [&](const std::string& after) -> Status {
        directionRefusedStamp_ = now;
        directionRefusal_ = Failure{DIRECTION_FILE + after, ErrorCode::Io};
        warn(dir_ + "/" + directionRefusal_.reason +
             " (the class's practice stays as it was until " + path + " is put right)");
        return directionRefusal_;
    };
    Expected<std::optional<std::string>> bytes = readWhole(path);
    if (!bytes) return refuse(": " + bytes.reason());
    // A file gone gives nothing, as none at the start.
    Expected<Direction> read = readClassDirection(bytes->value_or(""));
    if (!read) return refuse(":" + read.reason());
    directionStamp_ = now;
    direction_ = *read;
    return Done{};
}

// A step that fails has the ones before it undone, the newest first. pupils_ is untouched until
// the end, so it serves as the class to go back to, and the reference gone into it stays good. A
// pupil without a record file needs only the class written.
Status ClassFolder::remove(const std::string& name) {
    if (Status fresh = refresh(); !fresh) return fresh;
    const auto pupil = lookUp(name);
    if (pupil == pupils_.end()) return Failure{UNKNOWN, ErrorCode::NotFound};
    const Pupil& gone = *pupil;
    std::vector<Pupil> after = pupils_;
    after.erase(after.begin() + (pupil - pupils_.begin()));
    // The removed index first, so that a kill after the class is written still finds whose
    // the record was; then the class, the change itself; then the record is moved.
    const bool answered = exists(recordPath(gone));
    std::optional<std::string> before;
    if (answered) {
        if (Status noted = noteRemoved(*files_, dir_, gone.record, gone.name, before); !noted) {
            return noted;
        }
    }
    if (Status written = writeClass(after); !written) {
        if (answered) unnoteRemoved(*files_, dir_, before);
        return written;
    }
    if (answered) {
        if (Status moved = moveAside(*files_, dir_, gone.record); !moved) {
            // The record stayed where the class had it: the class goes back to match.
            (void)writeClass(pupils_);
            unnoteRemoved(*files_, dir_, before);
            return moved;
        }
    }
    pupils_ = std::move(after);
    return Done{};
}
