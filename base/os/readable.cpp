// Tests whether memory can be read by asking the kernel to copy it into a pipe. That needs no
// signal handler, of which the collector and a Java VM have their own.
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "ozmlib/memory.h"

namespace {

class PageProbe {
public:
    PageProbe() : open_(pipe2(pipe_, O_CLOEXEC) == 0) {}
    PageProbe(const PageProbe&) = delete;
    PageProbe& operator=(const PageProbe&) = delete;
    ~PageProbe() {
        if (!open_) return;
        close(pipe_[0]);
        close(pipe_[1]);
    }

    bool canRead(const void* pointer, size_t size) {
        if (size == 0) return true;
        const auto first = reinterpret_cast<uintptr_t>(pointer);
        if (size - 1 > UINTPTR_MAX - first) return false;
        for (uintptr_t page = first / pageSize_; page <= (first + size - 1) / pageSize_; ++page) {
            if (page != lastReadablePage_ && !canReadByte(page * pageSize_)) return false;
            lastReadablePage_ = page;
        }
        return true;
    }

private:
    bool canReadByte(uintptr_t address) const {
        // The bare system call, since a sanitizer's write() would itself object to the address.
        char byte = 0;
        return open_ && syscall(SYS_write, pipe_[1], address, 1) == 1 && read(pipe_[0], &byte, 1) == 1;
    }

    int pipe_[2] = {};
    bool open_;
    uintptr_t pageSize_ = sysconf(_SC_PAGESIZE);
    uintptr_t lastReadablePage_ = UINTPTR_MAX;
};

template <typename Char>
bool isReadableText(const Char* text) {
    for (PageProbe probe; probe.canRead(text, sizeof(Char)); ++text) {
        if (*text == 0) return true;
    }
    return false;
}

}  // namespace

int ozmMemIsValid(const void* pointer, size_t size) {
    return PageProbe().canRead(pointer, size);
}
int ozmMemIsOptValid(const void* pointer, size_t size) {
    return !pointer || ozmMemIsValid(pointer, size);
}
int ozmMemIsPointerValid(const void* pointer) {
    return ozmMemIsValid(pointer, 1);
}
int ozmMemIsOptPointerValid(const void* pointer) {
    return ozmMemIsOptValid(pointer, 1);
}
int ozmMemIsAStringValid(const char* text) {
    return isReadableText(text);
}
int ozmMemIsOptAStringValid(const char* text) {
    return !text || isReadableText(text);
}
int ozmMemIsWStringValid(const char16_t* text) {
    return isReadableText(text);
}
int ozmMemIsOptWStringValid(const char16_t* text) {
    return !text || isReadableText(text);
}
