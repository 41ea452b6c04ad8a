#include "objects/pins.h"

#include <utility>

#include "ozmlib/collector.h"

namespace kelvor::cmpi {
namespace {

constinit PinRing clonePins;
thread_local PinRing* callPins = nullptr;

/// The pins of a thread outside calls, made when the first is needed.
class ThreadPins {
public:
    ~ThreadPins() { end(); }

    PinRing* ring() {
        if (!ring_) ring_ = gc::make<PinRing, gc::Kind::Uncollectable>();
        return ring_;
    }

    void end() {
        if (ring_) ring_->clear();
        gc::destroy(std::exchange(ring_, nullptr));
    }

private:
    PinRing* ring_ = nullptr;
};

thread_local ThreadPins threadPins;

}  // namespace

void PinRing::add(Pin& pin) {
    const std::lock_guard lock(mutex_);
    pin = {this, &head_, head_.next};
    head_.next->previous = &pin;
    head_.next = &pin;
}

void PinRing::remove(Pin& pin) {
    const std::lock_guard lock(mutex_);
    if (pin.ring != this) return;  // cleared by the end of its call while another thread waited
    pin.previous->next = pin.next;
    pin.next->previous = pin.previous;
    pin = {};
}

// Every link is cut, so that a stray pointer to one object does not keep all the others.
void PinRing::clear() {
    const std::lock_guard lock(mutex_);
    while (head_.next != &head_) head_.next = std::exchange(*head_.next, Pin{}).next;
    head_.previous = &head_;
}

CallScope::CallScope() : outer_(std::exchange(callPins, &pins_)) {
    ozmThreadAttach();
}

CallScope::~CallScope() {
    pins_.clear();
    callPins = outer_;
}

bool pinInScope(Pin& pin) {
    PinRing* ring = callPins ? callPins : threadPins.ring();
    if (ring) ring->add(pin);
    return ring != nullptr;
}

void pinUntilReleased(Pin& pin) {
    clonePins.add(pin);
}

void unpin(Pin& pin) {
    if (pin.ring) pin.ring->remove(pin);
}

bool keepInScope(const void* block) {
    struct Keeper {
        const void* block;
        Pin pin;
    };
    Keeper* keeper = block ? gc::make<Keeper>(block) : nullptr;
    return keeper && pinInScope(keeper->pin);
}

void endThreadScope() {
    if (!callPins) threadPins.end();
}

}  // namespace kelvor::cmpi
