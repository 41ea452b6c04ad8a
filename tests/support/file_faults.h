#pragma once

#include <optional>

#include "ozmlib/file.h"

namespace kelvor::test {

/// While it lives, spoils one operation of the file layer. There is one at a time.
///
///     for (int n = 1;; ++n) {
///         FileFault fault({.nth = n, .effect = FileFault::Fail});
///         ...
///         if (!fault.struck()) break;
///     }
class FileFault {
public:
    enum Effect {
        Fail,
        Shorten,
        Kill,  ///< Ends the process with SIGKILL just before the operation: see inChildProcess.
    };

    struct Plan {
        int nth = 1;
        Effect effect = Fail;
        std::optional<OZMFileOperation> only;  ///< Counts operations of this kind alone.
        bool lasting = false;                  ///< Spoils the later ones too, as a full disk does.
    };

    explicit FileFault(const Plan& plan);
    FileFault(const FileFault&) = delete;
    FileFault& operator=(const FileFault&) = delete;
    ~FileFault();

    int operations() const { return operations_; }
    bool struck() const { return operations_ >= plan_.nth; }

private:
    static OZMFileFault decide(OZMFileOperation operation);

    Plan plan_;
    int operations_ = 0;
};

}  // namespace kelvor::test
