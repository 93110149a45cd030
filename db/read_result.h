#pragma once
// How a read of the records ended: what it found, that there was nothing of
// the kind (a client erased in another room, say), or that the store failed,
// which the database object has reported already. The records' reads return
// it, so a caller tells "not found" from "failed" without looking at the
// database object's shared cursor.

#include <optional>
#include <utility>

namespace orvenna {

template <typename T> class ReadResult {
public:
    static ReadResult found(T value) { return ReadResult(State::Found, std::move(value)); }
    static ReadResult not_found() { return ReadResult(State::NotFound); }
    static ReadResult failed() { return ReadResult(State::Failed); }

    bool is_found() const { return state_ == State::Found; }
    bool is_missing() const { return state_ == State::NotFound; }
    bool is_failed() const { return state_ == State::Failed; }
    explicit operator bool() const { return is_found(); }

    // Only when found.
    const T& operator*() const& { return *value_; }
    T& operator*() & { return *value_; }
    // From a result about to go, the value itself (safe in a range-for).
    T operator*() && { return std::move(*value_); }
    const T* operator->() const { return &*value_; }
    T* operator->() { return &*value_; }
    // Only when found.
    const T& value() const { return *value_; }
    // The value, or `fallback` when the read found nothing or failed.
    T value_or(T fallback) const& { return value_ ? *value_ : std::move(fallback); }
    // The value as an optional: empty when not found or failed.
    const std::optional<T>& optional() const { return value_; }

private:
    enum class State { Found, NotFound, Failed };
    explicit ReadResult(State state) : state_(state) { }
    ReadResult(State state, T value) : state_(state), value_(std::move(value)) { }

    State state_;
    std::optional<T> value_;
};

}  // namespace orvenna
