// Result<T>: a value or an Error that says what went wrong.
//
// Everything that parses outside data (PNG files, layout resources, the
// command line of the scenario runner) returns one of these instead of
// throwing, so the caller checks the error at the boundary where it knows
// what to do with it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace base {

struct Error {
    std::string message;
    // Set when the error is that memory ran out: how many bytes the refused
    // request asked for (0 where that is not known). Such input may be
    // sound; it was not read to its end.
    std::optional<std::size_t> memory_refused;
};

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<0>(state_); }
    const T& value() const& { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

    const Error& error() const { return std::get<1>(state_); }

private:
    std::variant<T, Error> state_;
};

// Result<void>: success, or an Error.
template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : error_(std::move(error)), failed_(true) {}

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const Error& error() const { return error_; }

private:
    Error error_;
    bool failed_ = false;
};

inline Error make_error(std::string message) { return Error{std::move(message), std::nullopt}; }
// Memory ran out: `bytes` were asked for (0: not known).
inline Error out_of_memory(std::string message, std::size_t bytes) { return Error{std::move(message), bytes}; }

}  // namespace base
