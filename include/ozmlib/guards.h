// Scope guards. Inline only: using them links nothing.
#pragma once

#include <memory>
#include <utility>

namespace kelvor {

/// Runs an action when the scope ends, unless it was dismissed.
///
///     ScopeGuard undo([&] { removeRow(id); });
///     OZM_TRY(insertChildren(id));
///     undo.dismiss();
template <typename Action>
class [[nodiscard]] ScopeGuard {
public:
    explicit ScopeGuard(Action action) : action_(std::move(action)) {}
    ScopeGuard(const ScopeGuard&) = delete;
    ScopeGuard& operator=(const ScopeGuard&) = delete;
    ~ScopeGuard() {
        if (armed_) action_();
    }

    void dismiss() { armed_ = false; }

private:
    Action action_;
    bool armed_ = true;
};

template <auto Free>
struct FreeWith {
    template <typename T>
    void operator()(T* object) const {
        Free(object);
    }
};

/// Owns an object that a C function frees: Owned<OZMFILE, ozmFileClose>.
template <typename T, auto Free>
using Owned = std::unique_ptr<T, FreeWith<Free>>;

/// See out().
template <typename Owner>
class OutParameter {
public:
    explicit OutParameter(Owner& owner) : owner_(owner) {}
    OutParameter(const OutParameter&) = delete;
    OutParameter& operator=(const OutParameter&) = delete;
    ~OutParameter() { owner_.reset(received_); }

    operator typename Owner::pointer *() { return &received_; }

private:
    Owner& owner_;
    typename Owner::pointer received_ = nullptr;
};

/// Lets an owner receive an out-parameter: OZM_TRY(ozmFileOpenA(name, out(file), flags)).
/// The owner is filled when the full expression ends, so do not read it in the same expression.
template <typename Owner>
OutParameter<Owner> out(Owner& owner) {
    return OutParameter<Owner>(owner);
}

}  // namespace kelvor
