// Providers know nothing of the collector and may keep a pointer where it cannot look. So whatever
// they are handed is pinned: linked into a ring that the collector sees. There is a ring for each
// running call into a provider, one for each thread outside such calls, and one for the clones.
#pragma once

#include <mutex>

#include "ozmlib/system.h"

namespace kelvor::cmpi {

class PinRing;

/// A member of the collector block that it keeps alive.
struct Pin {
    PinRing* ring = nullptr;
    Pin* previous = nullptr;
    Pin* next = nullptr;
};

/// Must lie where the collector looks. It has a lock because one thread may release what another made.
class PinRing {
public:
    constexpr PinRing() = default;

    void add(Pin& pin);
    void remove(Pin& pin);
    void clear();

private:
    std::mutex mutex_;
    Pin head_{this, &head_, &head_};
};

/// Spans one call into a provider, on the stack of the calling thread. Scopes nest through up-calls.
/// The provider runs with the signal mask with which the process began, not with that of the server's
/// threads, which hold the stop signals back.
class CallScope {
public:
    CallScope();
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;
    ~CallScope();

private:
    StartingSignalMask mask_;
    PinRing pins_;
    PinRing* outer_;
};

/// Pins until the innermost call ends or, outside any, until the thread detaches or ends. False when
/// there is no memory.
bool pinInScope(Pin& pin);
void pinUntilReleased(Pin& pin);
/// Harmless for what is not pinned.
void unpin(Pin& pin);

/// pinInScope for a block without a Pin. False for NULL too.
bool keepInScope(const void* block);

/// Unpins what the calling thread made outside calls. Does nothing inside a call.
void endThreadScope();

}  // namespace kelvor::cmpi
