#pragma once

#include <list>
#include <new>
#include <unordered_map>

namespace kelvor::jni {

/// Distinct pointers in the order in which they came. Finding and removing take constant time.
class PointerList {
public:
    /// False when there is no memory for it.
    bool append(void* pointer) {
        try {
            std::list<void*> node{pointer};
            if (index_.emplace(pointer, node.begin()).second) order_.splice(order_.end(), node);
            return true;
        } catch (const std::bad_alloc&) {
            return false;
        }
    }

    /// False when it was not there.
    bool remove(void* pointer) {
        const auto found = index_.find(pointer);
        if (found == index_.end()) return false;
        order_.erase(found->second);
        index_.erase(found);
        return true;
    }

    /// Hands each pointer to dispose and leaves the list empty.
    void destroy(void (*dispose)(void*)) {
        for (void* pointer : order_) dispose(pointer);
        *this = PointerList();
    }

    auto begin() const { return order_.begin(); }
    auto end() const { return order_.end(); }

private:
    std::list<void*> order_;
    std::unordered_map<void*, std::list<void*>::iterator> index_;
};

}  // namespace kelvor::jni
