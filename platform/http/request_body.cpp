#include "request_body.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "ozmlib/system.h"

namespace kelvor::http {
namespace {

constexpr size_t kFirstMapping = size_t{64} << 10;

/// The first mapping of the thread's last body, kept for its next: mapping and unmapping take the
/// process's one lock on its memory map, on which the threads of many clients would queue. It holds no
/// more than the largest of the thread's small bodies.
struct SpareMapping {
    SpareMapping() = default;
    SpareMapping(const SpareMapping&) = delete;
    SpareMapping& operator=(const SpareMapping&) = delete;
    ~SpareMapping() { unmapPages(data, kFirstMapping); }

    char* data = nullptr;
};

thread_local SpareMapping spare;

}  // namespace

bool MemoryBudget::take(size_t bytes) {
    size_t held = held_.load();
    do {
        if (bytes > limit_ - std::min(limit_, held)) return false;
    } while (!held_.compare_exchange_weak(held, held + bytes));
    return true;
}

RequestBody::~RequestBody() {
    if (data_ && mapped_ == kFirstMapping && !spare.data) {
        spare.data = data_;
    } else {
        unmapPages(data_, mapped_);
    }
    budget_.giveBack(counted_);
}

RequestBody::Outcome RequestBody::claim(size_t bytes) {
    if (bytes <= counted_) return Outcome::Kept;
    if (bytes > mostBytes_) return Outcome::TooLarge;
    if (bytes > budget_.limit()) return Outcome::NeverFits;
    if (!budget_.take(bytes - counted_)) return Outcome::OverBudget;
    counted_ = bytes;
    return Outcome::Kept;
}

RequestBody::Outcome RequestBody::append(std::string_view part) {
    if (part.size() > mostBytes_ - size_) return Outcome::TooLarge;
    if (part.size() > budget_.limit() - std::min(budget_.limit(), size_)) return Outcome::NeverFits;
    const size_t grown = size_ + part.size();
    const size_t beyond = grown > counted_ ? grown - counted_ : 0;
    if (!budget_.take(beyond)) return Outcome::OverBudget;
    // One byte more for the terminator, as a spare mapping holds what its last body left.
    if (!reserve(grown + 1)) {
        budget_.giveBack(beyond);
        return Outcome::OutOfMemory;
    }
    counted_ += beyond;
    std::memcpy(data_ + size_, part.data(), part.size());
    size_ = grown;
    data_[size_] = '\0';
    return Outcome::Kept;
}

bool RequestBody::reserve(size_t bytes) {
    if (bytes <= mapped_) return true;
    // Doubling keeps the moves few; moving a mapping copies no bytes, and the untouched rest costs nothing.
    const size_t wanted = roundedToPages(std::max({bytes, kFirstMapping, std::bit_ceil(bytes)}));
    const size_t size = std::min(wanted, roundedToPages(mostBytes_ + 1));
    if (!data_ && size == kFirstMapping && spare.data) {
        data_ = std::exchange(spare.data, nullptr);
        mapped_ = size;
        return true;
    }
    void* grown = data_ ? growMapping(data_, mapped_, size) : mapPages(size);
    if (!grown) return false;
    data_ = static_cast<char*>(grown);
    mapped_ = size;
    return true;
}

}  // namespace kelvor::http
