// What the entry points have in common: the lock, the counters, the journal and the status codes.
#pragma once

#include "cimapi.h"
#include "ozmlib/request_hook.h"
#include "statistics.h"
#include "store/store.h"

namespace kelvor::repo {

/// A CIM_ERR code. Success is 0, as for an OZMERROR, so OZM_TRY passes a status up too.
using Status = uint32_t;

/// The answer of any entry point, whichever kind of code it gives, when the lock fails.
inline constexpr uint32_t kLockFailed = OZMERROR_OS_ERROR;
static_assert(kLockFailed == CIM_ERR_ACCESS_DENIED);

constexpr Status statusOf(OZMERROR code, Status notFound = CIM_ERR_FAILED) {
    if (code == OZMERROR_SUCCESS) return CIM_ERR_SUCCESS;
    return code == OZMERROR_NOT_FOUND ? notFound : CIM_ERR_FAILED;
}

constexpr Status statusOfInsert(OZMERROR code) {
    return code == OZMERROR_ALREADY_EXISTS ? CIM_ERR_ALREADY_EXISTS : statusOf(code);
}

/// Finds the namespace that a path names, or answers CIM_ERR_INVALID_NAMESPACE.
Status findNamespace(OZMREPHANDLE* handle, const CIMObjectPath* path, OZMDBID& id);

OZMERROR ozmrepintLockMutex(Store* store);
/// Every release counts towards the next backup, which waits for an outermost one: only there is no
/// operation half done.
OZMERROR ozmrepintUnlockMutex(Store* store);

/// For an answer given without the lock, which counts towards the next backup as a release would. When
/// that falls due, it is made at once under the lock.
void countRelease(Store& store);

/// One hold on the recursive lock.
using Lock = Owned<Store, ozmrepintUnlockMutex>;

/// Empty when the lock cannot be taken, or when the request that the thread serves is no longer
/// wanted once its turn has come: nothing of it has run, and nothing of it will.
inline Lock lock(OZMREPHANDLE* handle) {
    Store* store = handle->store;
    if (ozmrepintLockMutex(store) != OZMERROR_SUCCESS) return Lock(nullptr);
    if (store->lock.depth() == 1 && !ozmRequestWanted(store->lock.waited())) {
        store->lock.unlock();  // Nothing was done, so this release does not count towards a backup.
        return Lock(nullptr);
    }
    return Lock(store);
}

/// Keeps what the journal holds, or takes it back.
void endChanges(Store& store, bool keep);

/// Runs the body of an entry point under the lock. Unless it answers 0, its changes are undone.
template <typename Body>
uint32_t runHeld(OZMREPHANDLE* handle, uint32_t outOfMemory, Body&& body) {
    Lock held = lock(handle);
    if (!held) return kLockFailed;
    const uint32_t result = guardedOr(outOfMemory, body);
    if (!held->journal.empty()) endChanges(*held, result == 0);
    return ozmrepintUnlockMutex(held.release()) == OZMERROR_SUCCESS ? result : kLockFailed;
}

template <typename Body>
uint32_t runLocked(OZMREPHANDLE* handle, Statistic statistic, uint32_t outOfMemory, Body&& body) {
    ozmThreadAttach();
    const CountedScope counted(handle->store->statistics, statistic);
    return runHeld(handle, outOfMemory, body);
}

/// Answers what answerShared() finds in the shared memo, else runs the body under the lock. Either
/// counts as a release.
template <typename AnswerShared, typename Body>
uint32_t runShared(OZMREPHANDLE* handle, Statistic statistic, uint32_t outOfMemory,
                   AnswerShared&& answerShared, Body&& body) {
    ozmThreadAttach();
    const CountedScope counted(handle->store->statistics, statistic);
    if (!ozmRequestWanted(0)) return kLockFailed;
    const std::optional<uint32_t> answer = guardedOr(std::optional(outOfMemory), answerShared);
    if (!answer) return runHeld(handle, outOfMemory, body);
    countRelease(*handle->store);
    return *answer;
}

/// Whether what a body reads under the lock may go into the shared memo: not while a change is under way.
inline bool mayShare(const OZMREPHANDLE* handle) {
    return handle->store->journal.empty();
}

/// For an entry point that answers a status.
template <typename Body>
Status serve(OZMREPHANDLE* handle, Statistic statistic, Body&& body) {
    return runLocked(handle, statistic, CIM_ERR_FAILED, body);
}

/// For one that answers an OZMERROR.
template <typename Body>
OZMERROR serveWithError(OZMREPHANDLE* handle, Statistic statistic, Body&& body) {
    return runLocked(handle, statistic, OZMERROR_OUT_OF_MEMORY, body);
}

}  // namespace kelvor::repo
