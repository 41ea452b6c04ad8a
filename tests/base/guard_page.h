#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <string_view>

namespace kelvor::test {

/// A page that cannot be read, behind one that can.
class GuardPage {
public:
    GuardPage() { mprotect(start(), pageSize_, PROT_NONE); }
    GuardPage(const GuardPage&) = delete;
    GuardPage& operator=(const GuardPage&) = delete;
    ~GuardPage() { munmap(pages_, 2 * pageSize_); }

    char* start() const { return static_cast<char*>(pages_) + pageSize_; }

    /// A copy of the bytes that ends where the guard begins.
    const char* placeBefore(std::string_view bytes) const {
        bytes.copy(start() - bytes.size(), bytes.size());
        return start() - bytes.size();
    }

private:
    size_t pageSize_ = sysconf(_SC_PAGESIZE);
    void* pages_ = mmap(nullptr, 2 * pageSize_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
};

}  // namespace kelvor::test
