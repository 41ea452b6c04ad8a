/*
 * Queues documents for one listener and posts them in order from a thread of its own, so that
 * whoever enqueues never waits for the network. The mutex guards the queue and the flags through
 * which finish() and the sender talk. Ending has two stages: first the sender may empty the queue
 * until a deadline, then it must stop with whatever is left.
 */
#include "listener.h"

#include <sys/eventfd.h>

#include <system_error>

#include "cimapi.h"

namespace kelvor::indications {
namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kMostWaiting = 10'000;

/// Nobody waits for the outcome of a delivery, so the operator is told as well as the log.
void report(const std::string& listener, const std::string& problem) {
    CIM_LOG(kLogError, u"Indication listener %s: %s", listener.c_str(), problem.c_str());
    ozmError(u"indication listener %hs: %hs", listener.c_str(), problem.c_str());
}

}  // namespace

std::unique_ptr<Listener> Listener::open(const std::string& name) {
    const auto refuse = [&](const std::string& problem) {
        report(name, problem);
        return nullptr;
    };

    // The last colon splits, as an IPv6 host has its own: "[::1]:5989" gives port 5989 and host
    // "::1" once the brackets are off.
    const size_t colon = name.rfind(':');
    const auto port = colon == std::string::npos ? std::nullopt : parsePort(name.substr(colon + 1));
    if (!port) return refuse("expected host:port");
    std::string host = name.substr(0, colon);
    if (host.starts_with('[') && host.ends_with(']')) host = host.substr(1, host.size() - 2);

    // Resolved once and here: a look-up cannot be cancelled, and could hold up the shutdown.
    Destination destination{.name = name, .cancelled = Descriptor(eventfd(0, EFD_CLOEXEC))};
    if (!destination.cancelled) return refuse(std::system_category().message(errno));
    if (const int error = resolve(host, *port, destination.addresses)) return refuse(gai_strerror(error));
    try {
        return std::make_unique<Listener>(std::move(destination));
    } catch (const std::system_error& noThread) {
        return refuse(noThread.what());
    }
}

Listener::Listener(Destination destination) : destination_(std::move(destination)) {}

Listener::~Listener() {
    // A deadline of now grants no time to drain; after an earlier finish() this does nothing.
    finish(Clock::now());
}

void Listener::finish(Clock::time_point deadline) {
    if (!sender_.joinable()) return;
    std::unique_lock lock(mutex_);
    finishing_ = true;
    changed_.notify_one();
    // Waiting releases the mutex, which the sender needs to take documents and to set hasEnded_.
    const bool sentAll = senderEnded_.wait_until(lock, deadline, [&] { return hasEnded_; });
    closed_ = true;
    // Holding the lock across the join would deadlock with a sender that is about to take it.
    lock.unlock();
    changed_.notify_one();
    if (!sentAll) eventfd_write(destination_.cancelled.get(), 1);
    sender_.join();
    if (!waiting_.empty())
        report(name(), "dropped " + std::to_string(waiting_.size()) + " that had not left");
}

bool Listener::enqueue(std::string document) {
    const std::lock_guard lock(mutex_);
    // A full queue refuses the new document and keeps the old ones; the one being posted has
    // already left the queue and does not count.
    if (waiting_.size() >= kMostWaiting) return false;
    waiting_.push_back(std::move(document));
    changed_.notify_one();
    return true;
}

std::optional<std::string> Listener::waitForDocument() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return closed_ || finishing_ || !waiting_.empty(); });
    // closed_ wins over waiting documents, while finishing_ alone lets them go out until the queue
    // is empty.
    if (closed_ || waiting_.empty()) return std::nullopt;
    std::string document = std::move(waiting_.front());
    waiting_.pop_front();
    return document;
}

void Listener::postAll() {
    ozmThreadAttach();
    while (const std::optional<std::string> document = waitForDocument()) {
        guarded([&] {
            // A document that fails is reported and not queued again.
            if (const Problem problem = post(destination_, *document)) report(name(), *problem);
            return OZMERROR_SUCCESS;
        });
    }
    const std::lock_guard lock(mutex_);
    // Set under the mutex, so that finish() cannot miss it between its check and its wait.
    hasEnded_ = true;
    senderEnded_.notify_one();
}

}  // namespace kelvor::indications
