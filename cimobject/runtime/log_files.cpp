// A log file is the byte-order mark FF FE and then lines of UTF-16LE text.
#include "runtime/log_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <system_error>

#include "cimapi/message_log.h"
#include "ozmlib/errors.h"
#include "ozmlib/text.h"

namespace kelvor::cim {
namespace {

// put casts the units to bytes without swapping them, so a big-endian machine would write the mark
// as FE FF.
static_assert(std::endian::native == std::endian::little, "Wide text is written as it lies in memory.");

constexpr std::u16string_view kByteOrderMark = u"\uFEFF";
constexpr int32_t kSmallestRotateSize = 1'000'000;
constexpr int32_t kLargestRotateSize = 2'000'000'000;
constexpr uint32_t kFewestFiles = 2;

std::u16string errorLine(std::u16string_view label, int error) {
    return std::u16string(label) + widen(std::generic_category().message(error)) + u"\r\n";
}

}  // namespace

// An empty baseName keeps the earlier name, and fails with kNoName if there is none. Out-of-range
// values are adjusted, not refused: a rotateSize of 0 becomes 1,000,000 and a maxFiles of 1
// becomes 2. Any failure switches the log off.
int LogFiles::open(std::string_view baseName, int32_t rotateSize, uint32_t maxFiles) {
    const int result = guardedOr(kNoMemory, [&] {
        if (!baseName.empty()) baseName_ = baseName;
        if (baseName_.empty()) return kNoName;
        rotateSize_ = std::clamp(rotateSize, kSmallestRotateSize, kLargestRotateSize);
        maxFiles_ = std::max(maxFiles, kFewestFiles);
        return openNext();
    });
    if (result != 0) cimSetErrorLevel(kLogOff);
    return result;
}

bool LogFiles::write(std::u16string_view text) {
    if (file_ != kNoFile) rotateIfFull();
    // Tested again because rotateIfFull may just have closed the file or lost it.
    if (file_ == kNoFile) return false;
    put(text);
    return true;
}

/// The current file stays open when the next cannot be created; errno then says why.
int LogFiles::openNext() {
    // With maxFiles_ at 5 the suffixes run from .0 to .4 and then start again at .0, where O_TRUNC
    // discards the oldest text. A new call of open carries on from the current index.
    if (nextIndex_ >= maxFiles_) nextIndex_ = 0;
    const std::string name = baseName_ + '.' + std::to_string(nextIndex_++);
    const int next = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0666);
    if (next < 0) return kCannotCreate;

    if (file_ != kNoFile) close(file_);
    file_ = next;
    put(kByteOrderMark);
    return 0;
}

void LogFiles::rotateIfFull() {
    struct stat status {};
    if (fstat(file_, &status) != 0) return handleUnknownSize(errno);
    // The size is checked before the text is added, so a file may outgrow the limit by one text.
    if (status.st_size < rotateSize_) return;

    statFailed_ = false;
    if (openNext() == 0) return;
    // Saved first, because the writes below may change errno.
    const int error = errno;
    put(u"Could not rotate log! All logging will stop\r\n");
    put(errorLine(u"System error code: ", error));
    stop();
}

void LogFiles::handleUnknownSize(int error) {
    if (error == EBADF) {
        file_ = kNoFile;  // Somebody closed it, so the number is no longer ours to close.
        if (openNext() != 0) cimSetErrorLevel(kLogOff);
        return;
    }

    // The first failure leaves errors flowing and sets statFailed_; a second one while it is set
    // stops the log. The message must go out before stop closes the file.
    put(statFailed_ ? u"Still can not 'stat' log file, stopping  all logging\r\n"
                    : u"Could not 'stat' log file, switching to errors only\r\n");
    put(errorLine(u"System error msg: ", error));
    if (statFailed_) return stop();
    cimSetErrorLevel(kLogError);
    statFailed_ = true;
}

void LogFiles::stop() {
    cimSetErrorLevel(kLogOff);
    close(file_);
    file_ = kNoFile;
}

/// What a full disk refuses is lost: there is nowhere to report it.
void LogFiles::put(std::u16string_view text) const {
    std::string_view bytes(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t));
    while (!bytes.empty()) {
        // A write may take only part of the bytes, so the loop goes on with the rest. Interrupted
        // calls are repeated.
        const ssize_t written = TEMP_FAILURE_RETRY(::write(file_, bytes.data(), bytes.size()));
        if (written <= 0) return;
        bytes.remove_prefix(written);
    }
}

}  // namespace kelvor::cim
