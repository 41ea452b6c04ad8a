#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kelvor::cim {

/// The rotating files of the message log. When they fail, they lower the log's level. They take no
/// memory from the collector, and their caller does the locking.
class LogFiles {
public:
    static constexpr int kNoName = -1;
    static constexpr int kNoMemory = -2;
    static constexpr int kCannotCreate = -3;

    /// See cimSetOutputFile.
    int open(std::string_view baseName, int32_t rotateSize, uint32_t maxFiles);

    /// Writes the text in one piece, into the next file if this one is full. False when it is dropped.
    bool write(std::u16string_view text);

private:
    static constexpr int kNoFile = -1;

    int openNext();
    void rotateIfFull();
    void handleUnknownSize(int error);
    void stop();
    void put(std::u16string_view text) const;

    std::string baseName_;
    int32_t rotateSize_ = 1'000'000'000;
    uint32_t maxFiles_ = 5;
    uint32_t nextIndex_ = 0;
    int file_ = kNoFile;
    bool statFailed_ = false;
};

}  // namespace kelvor::cim
