#ifndef UXA_EXPECTED_H
#define UXA_EXPECTED_H

#include <optional>
#include <string>
#include <utility>

// Why something could not be done, in words fit to follow "uxa: THING: ".
struct Failure {
    std::string reason;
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
    Expected(Failure failure) : reason_(std::move(failure.reason)) {}  // NOLINT

    explicit operator bool() const { return value_.has_value(); }
    T& operator*() { return *value_; }
    const T& operator*() const { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }
    // Empty when there is a value.
    const std::string& reason() const { return reason_; }

  private:
    std::optional<T> value_;
    std::string reason_;
};

// What an action that yields nothing returns when it is done.
struct Done {};
using Status = Expected<Done>;

#endif
