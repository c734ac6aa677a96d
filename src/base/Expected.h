#ifndef UXA_EXPECTED_H
#define UXA_EXPECTED_H

#include <optional>
#include <string>
#include <utility>

// The kind of a failure: the few kinds a caller answers differently. The reason
// says the rest, and no caller reads it to tell one kind from another.
enum class ErrorCode {
    Io,          // the system or a file failed, or a file is not what it should be
    Invalid,     // what was asked breaks a rule: a setting out of range, a bad name
    NotFound,    // what was named is not there
    Taken,       // what was asked for is someone else's already
    Busy,        // another program holds it now
    NothingDue,  // there is nothing to do yet
    Changed,     // what was opened changed beside the program since
};

// Why something could not be done, in words fit to follow "uxa: THING: ", and its kind.
struct Failure {
    std::string reason;
    ErrorCode code = ErrorCode::Io;
};

// A value, or the reason there is none, never to be dropped unread. Units return one
// of these; only main turns a reason into a message and an exit status.
template <class T>
class [[nodiscard]] Expected {
  public:
    // Implicit on purpose: a function returns its value, or a Failure, as it is.
    // cppcheck-suppress noExplicitConstructor
    Expected(T value) : value_(std::move(value)) {}  // NOLINT(google-explicit-constructor)
    // cppcheck-suppress [noExplicitConstructor, passedByValue]
    Expected(Failure failure) : failure_(std::move(failure)) {}  // NOLINT

    explicit operator bool() const { return value_.has_value(); }
    T& operator*() { return *value_; }
    const T& operator*() const { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }
    // Empty when there is a value.
    const std::string& reason() const { return failure_.reason; }
    // Meaningful only when there is no value.
    ErrorCode code() const { return failure_.code; }
    // The failure as it is, to pass on with its kind; meaningful only when there is no value.
    const Failure& failure() const { return failure_; }
    // The same failure with its reason after prefix ("PATH: "), to pass on.
    Failure failure(const std::string& prefix) const {
        return Failure{prefix + failure_.reason, failure_.code};
    }

  private:
    std::optional<T> value_;
    Failure failure_;
};

// What an action that yields nothing returns when it is done.
struct Done {};
using Status = Expected<Done>;

#endif
