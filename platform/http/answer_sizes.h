#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace kelvor::http {

/// The size of the last large answer to each read, by its request, so that a read whose answer would not
/// fit into the room left is refused before it is built. A guess: an answer that has since grown or
/// shrunk is measured again when it is next built.
class AnswerSizes {
public:
    /// The key of the request whose body that is; none for a body that is no simple request. Clients
    /// number their messages, and the answer repeats the number: requests whose numbers are equally
    /// long share a key.
    static std::optional<uint64_t> keyOf(std::string_view body) {
        const size_t request = body.find("<SIMPLEREQ");
        if (request == std::string_view::npos) return std::nullopt;
        constexpr uint64_t kSpread = 0x9e3779b97f4a7c15;
        return std::hash<std::string_view>()(body.substr(request)) ^ (request * kSpread);
    }

    /// 0 for a read that has not been answered large of late.
    size_t last(std::optional<uint64_t> key) const {
        if (!key) return 0;
        const std::scoped_lock lock(mutex_);
        const auto found = sizes_.find(*key);
        return found == sizes_.end() ? 0 : found->second;
    }

    /// An answer of 0 bytes is one that is not counted, and forgets the size noted before.
    void note(std::optional<uint64_t> key, size_t bytes) {
        if (!key) return;
        const std::scoped_lock lock(mutex_);
        if (bytes == 0) {
            sizes_.erase(*key);
            return;
        }
        if (sizes_.size() >= kMostKept) sizes_.clear();  // Clients that ask ever new reads start it again.
        sizes_.insert_or_assign(*key, bytes);
    }

private:
    static constexpr size_t kMostKept = 1024;

    mutable std::mutex mutex_;
    std::unordered_map<uint64_t, size_t> sizes_;
};

}  // namespace kelvor::http
