#pragma once

#include <chrono>
#include <cstring>
#include <thread>

#include "ozmlib/collector.h"

namespace kelvor::test {

/// Collects, then overwrites what was reclaimed, so that a pointer which the collector could not see
/// now leads to garbage.
inline void collectAndChurn() {
    if (!gc::kCollects) return;
    gc::collect();
    for (size_t size = 16; size <= 512; size += 16) {
        for (int i = 0; i < 64; ++i) {
            std::memset(gc::allocate(size, i % 2 ? gc::Kind::Scanned : gc::Kind::PointerFree), 0xA5, size);
        }
    }
}

/// Forces collections from another thread while it lives.
class ForcedCollections {
    std::jthread thread_{[](const std::stop_token& stop) {
        while (!stop.stop_requested()) {
            collectAndChurn();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }};
};

}  // namespace kelvor::test
