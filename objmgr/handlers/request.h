// The shape that the request handlers share.
#pragma once

#include <optional>

#include "cimapi.h"
#include "handlers/request_log.h"
#include "handlers/statistics.h"
#include "modules/repository.h"

namespace kelvor::objmgr {

struct Operation {
    const char16_t* name;  ///< As the log and the messages spell it.
    std::optional<Counter> counter;
};

inline CIMString* classNameOf(const CIMObjectPath* path) {
    return path ? path->className : nullptr;
}

/// The frame of every handler: any thread may enter it, even one that has outlived the run; the work
/// is counted; and no exception leaves.
template <typename Body>
ReturnCode* serve(const Operation& operation, Body&& body) {
    ozmThreadAttach();
    if (!isRepositoryOpen()) return failure(CIM_ERR_FAILED, u"KELVOR is not running");
    std::optional<CountedScope> counted;
    if (operation.counter) counted.emplace(statistics, *operation.counter);
    ReturnCode* result = guardedOr<ReturnCode*>(nullptr, body);
    return result ? result : outOfMemory();
}

/// serve, between the usual "Received" and "Response" lines.
template <typename Body>
ReturnCode* serveLogged(const Operation& operation, Body&& body) {
    return serve(operation, [&] {
        logReceived(operation.name);
        ReturnCode* result = body();
        logResponse(operation.name, result);
        return result;
    });
}

/// The same with lines that name the class of the path, which is read anew for the second: a provider
/// may have changed it.
template <typename Body>
ReturnCode* serveLogged(const Operation& operation, const CIMObjectPath* path, Body&& body) {
    return serve(operation, [&] {
        logReceived(operation.name, classNameOf(path));
        ReturnCode* result = body();
        logResponse(operation.name, classNameOf(path), result);
        return result;
    });
}

/// The repository's bare status, with its name for a message, or with the limit that the call met:
/// the database's size, a full disk, a backup that cannot be written. A value that the repository has
/// no stored form for is CIM_ERR_INVALID_PARAMETER with the repository's reason.
ReturnCode* fromStatus(uint32_t status, const char16_t* operation);
/// The same, but where the code tells why, the message says so of the subject, which may be NULL.
ReturnCode* fromStatus(uint32_t status, const char16_t* operation, const CIMString* subject);

/// Whether the latest call of the repository met a limit, which fromStatus will tell.
bool refusalNoted();

/// CIM_ERR_INVALID_NAMESPACE, naming the path's namespace.
ReturnCode* noSuchNamespace(const CIMObjectPath* path);
/// The code, CIM_ERR_INVALID_CLASS or CIM_ERR_NOT_FOUND, naming the path's class.
ReturnCode* noSuchClass(uint32_t code, const CIMObjectPath* path);

/// What failed, for a message: "not enough memory", or the code's name.
const char16_t* whatFailed(OZMERROR error);

/// A whole handler whose work is one call of the repository.
template <typename Call>
ReturnCode* serveFromRepository(const Operation& operation, const CIMString* subject, Call&& call) {
    return serve(operation, [&] {
        logReceived(operation.name, subject);
        ReturnCode* result =
            fromStatus(forwardTo(kRepository, operation.name, call), operation.name, subject);
        logResponse(operation.name, subject, result);
        return result;
    });
}

/// Lets call(T**) store into a variable that holds NULL, and hands that on only after a success.
template <typename T, typename Call>
ReturnCode* receive(T** result, Call&& call) {
    T* received = nullptr;
    ReturnCode* answer = call(&received);
    if (succeeded(answer)) *result = received;
    return answer;
}

/// Lets fill(CIMList*) fill a new list of T, which is handed on after a success and else freed.
template <typename T, typename Fill>
ReturnCode* collect(CIMList** result, const char16_t* whenNoList, Fill&& fill) {
    OwnedList<T> list(newList(Record<T>::kListType));
    if (!list) return failure(CIM_ERR_FAILED, whenNoList);
    CIM_TRY(fill(list.get()));
    *result = list.release();
    return success();
}

}  // namespace kelvor::objmgr
