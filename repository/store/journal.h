#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "ozmlib/errors.h"
#include "ozmlib/request_hook.h"

namespace kelvor::repo {

/// What the running entry point has changed in the tables, so that it can be taken back when a later
/// step fails. It lies in memory only: against a crash there is the database's backup.
class Journal {
public:
    using Undo = std::function<OZMERROR()>;
    using Finish = std::function<void()>;

    bool empty() const { return steps_.empty() && reversible_; }

    /// From then on every change is refused for that static reason, unless retry, which the first
    /// change of a call runs while nothing is half done, answers true.
    using Retry = bool (*)(void* context);
    void refuseChanges(const char16_t* reason, Retry retry, void* context) {
        refusal_ = reason;
        retry_ = retry;
        context_ = context;
    }
    void reopen() { refusal_ = nullptr; }
    bool refusesChanges() const { return refusal_ != nullptr; }

    /// At the first hold on the lock.
    void beginCall() { hasChanged_ = false; }
    /// Precedes every change.
    OZMERROR admit() {
        if (refusal_ && !hasChanged_ && retry_ && retry_(context_)) reopen();
        if (refusal_) {
            ozmNoteRefusal(refusal_);
            return OZMERROR_IO_ERROR;
        }
        hasChanged_ = true;
        ozmRequestBegins();
        return OZMERROR_SUCCESS;
    }

    /// Notes a change that has been made. finish, if given, runs once the change is there to stay.
    template <typename UndoAction>
    void record(UndoAction undo, Finish finish = {}) {
        const bool wasReversible = std::exchange(reversible_, false);  // In case memory runs out here.
        steps_.push_back({std::move(undo), std::move(finish)});
        reversible_ = wasReversible;
    }

    void recordIrreversible() { reversible_ = false; }

    void commit() {
        for (const Step& step : steps_) {
            if (step.finish) step.finish();
        }
        clear();
    }

    /// False when the tables are not as they were.
    bool rollBack() {
        bool restored = reversible_;
        for (; !steps_.empty(); steps_.pop_back()) {
            if (steps_.back().undo() != OZMERROR_SUCCESS) restored = false;
        }
        clear();
        return restored;
    }

private:
    struct Step {
        Undo undo;
        Finish finish;
    };

    void clear() {
        steps_.clear();
        reversible_ = true;
    }

    std::vector<Step> steps_;
    bool reversible_ = true;
    const char16_t* refusal_ = nullptr;
    Retry retry_ = nullptr;
    void* context_ = nullptr;
    bool hasChanged_ = false;  ///< Since the call began.
};

}  // namespace kelvor::repo
