#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "post.h"

namespace kelvor::indications {

/// Posts export requests to one address, in order, from a thread of its own: a provider never waits
/// for the network. A request that fails is logged and not repeated.
class Listener {
public:
    /// The name is "host:port". NULL, after a logged error, when it is of no use.
    static std::unique_ptr<Listener> open(const std::string& name);

    explicit Listener(Destination destination);
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;
    /// Does not wait for the listener: what has not left is dropped, and logged.
    ~Listener();

    /// Sends what waits until the deadline; then gives up the request in flight and drops the rest, and
    /// logs how many.
    void finish(std::chrono::steady_clock::time_point deadline);

    const std::string& name() const { return destination_.name; }

    /// False when too many wait already.
    bool enqueue(std::string document);

private:
    /// Nothing when the listener is closed.
    std::optional<std::string> waitForDocument();
    void postAll();

    Destination destination_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> waiting_;
    bool finishing_ = false;  ///< The sender ends once nothing waits.
    bool closed_ = false;     ///< The sender ends at once.
    std::condition_variable senderEnded_;
    bool hasEnded_ = false;
    std::thread sender_{[this] { postAll(); }};
};

}  // namespace kelvor::indications
