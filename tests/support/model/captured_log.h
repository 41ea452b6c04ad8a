#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cimapi.h"
#include "support/files.h"

namespace kelvor::test {

/// Sends the message log to a folder of its own while it lives.
class CapturedLog {
public:
    explicit CapturedLog(int32_t level, uint32_t maxFiles = 5) {
        EXPECT_EQ(cimSetOutputFile(baseName().c_str(), 0, maxFiles), 0);
        cimSetErrorLevel(level);
    }
    ~CapturedLog() { cimSetErrorLevel(kLogOff); }

    std::string baseName() const { return folder_ / "log"; }
    std::string fileName(int index) const { return baseName() + '.' + std::to_string(index); }

    /// The text of one file, behind its byte-order mark.
    std::string text(int index) const {
        const std::string bytes = readFile(fileName(index));
        EXPECT_TRUE(bytes.starts_with("\xFF\xFE")) << fileName(index);
        std::u16string units(bytes.size() / 2, 0);
        bytes.copy(reinterpret_cast<char*>(units.data()), units.size() * 2);
        return units.empty() ? "" : narrow(units.substr(1));
    }

    /// What follows the thread on each line of a file.
    std::vector<std::string> messages(int index = 0) const {
        std::vector<std::string> found;
        const std::string lines = text(index);
        for (size_t start = 0, end; (end = lines.find("\r\n", start)) != lines.npos; start = end + 2) {
            const std::string line = lines.substr(start, end - start);
            const size_t thread = line.find("] ");
            found.push_back(thread == line.npos ? line : line.substr(thread + 2));
        }
        return found;
    }

private:
    TempDir folder_;
};

}  // namespace kelvor::test
