#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <string_view>

namespace kelvor::http {

/// The bytes that the bodies, or the answers, of all connections may hold together.
class MemoryBudget {
public:
    explicit MemoryBudget(size_t limit) : limit_(limit) {}

    size_t limit() const { return limit_; }
    /// Whether that many more bytes would fit now; a later take may still fail.
    bool wouldFit(size_t bytes) const { return bytes <= limit_ - std::min(limit_, held_.load()); }
    /// False, and nothing taken, when the bytes do not fit.
    bool take(size_t bytes);
    /// Takes the bytes whether they fit or not.
    void takeAnyway(size_t bytes) { held_ += bytes; }
    void giveBack(size_t bytes) { held_ -= bytes; }

    size_t held() const { return held_; }

private:
    const size_t limit_;
    std::atomic<size_t> held_ = 0;
};

/// The body of one request, in memory mapped from the system page by page as it arrives: it costs
/// what it holds, however it grows, and its memory goes back to the system when it is destroyed
/// (a heap keeps what many threads once held). Only a first mapping stays with its thread, for the
/// next body.
class RequestBody {
public:
    /// NeverFits: more than the budget holds when nothing else is in it.
    enum class Outcome { Kept, TooLarge, NeverFits, OverBudget, OutOfMemory };

    RequestBody(MemoryBudget& budget, size_t mostBytes) : budget_(budget), mostBytes_(mostBytes) {}
    RequestBody(const RequestBody&) = delete;
    RequestBody& operator=(const RequestBody&) = delete;
    ~RequestBody();

    /// Takes the length that the head declares from the budget at once, so that a body that cannot
    /// fit is refused before any of it is read. Parts within it take nothing more.
    Outcome claim(size_t bytes);
    /// Keeps the part, or nothing of it: a body that fails once keeps what it had. What goes beyond
    /// the claim, as a chunked body does, is taken as it comes.
    Outcome append(std::string_view part);
    /// NUL-terminated; valid until the body is destroyed.
    const char* text() const { return size_ ? data_ : ""; }
    std::string_view view() const { return {text(), size_}; }

private:
    bool reserve(size_t bytes);

    MemoryBudget& budget_;
    const size_t mostBytes_;
    char* data_ = nullptr;
    size_t size_ = 0;
    size_t counted_ = 0;  ///< Taken from the budget: the claim, or the size where it has grown beyond.
    size_t mapped_ = 0;   ///< Of which the pages beyond size_ are never touched, and cost nothing.
};

}  // namespace kelvor::http
