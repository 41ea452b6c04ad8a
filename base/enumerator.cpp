/*
 * Walks a sequence through functions that the caller supplies, while the enumerator keeps their
 * table, the caller's pointer and a 32-bit position. Each move passes a position by address, so
 * the callback can correct it. Reading an item passes the current position and changes nothing
 * here.
 */
#include "ozmlib/enumerator.h"

#include "object_name.h"
#include "ozmlib/memory.h"

struct OZMENUMERATOR {
    kelvor::base::ObjectTag tag{"ENM"};
    OZMENUMFUNCS funcs{};
    void* userData = nullptr;
    uint32_t position = 0;

    OZMERROR move(OZMEnumMove operation, uint32_t& target) {
        return funcs.move(this, userData, operation, &target);
    }
};

OZMERROR ozmEnumeratorCreate(const OZMENUMFUNCS* funcs, void* userData, OZMENUMERATOR** enumerator) {
    // The function table is copied into the handle, but the user pointer is stored as it is and
    // must outlive the enumerator.
    return kelvor::createHandle(enumerator, OZMENUMERATOR{.funcs = *funcs, .userData = userData});
}

OZMERROR ozmEnumeratorMoveFirst(OZMENUMERATOR* enumerator) {
    enumerator->position = 0;
    return enumerator->move(OZMEnumMove::First, enumerator->position);
}

OZMERROR ozmEnumeratorMoveNext(OZMENUMERATOR* enumerator) {
    // The callback works on a copy, so a refused step past the end leaves the position on the
    // current item.
    uint32_t next = enumerator->position + 1;
    OZM_TRY(enumerator->move(OZMEnumMove::Next, next));
    enumerator->position = next;
    return OZMERROR_SUCCESS;
}

OZMERROR ozmEnumeratorMovePrev(OZMENUMERATOR* enumerator) {
    // Answered without the callback, because decrementing 0 would wrap to UINT32_MAX.
    if (enumerator->position == 0) return OZMERROR_AT_BEGINNING;
    --enumerator->position;
    return enumerator->move(OZMEnumMove::Previous, enumerator->position);
}

OZMERROR ozmEnumeratorMoveLast(OZMENUMERATOR* enumerator) {
    enumerator->position = UINT32_MAX;
    return enumerator->move(OZMEnumMove::Last, enumerator->position);
}

OZMERROR ozmEnumeratorMoveTo(OZMENUMERATOR* enumerator, uint32_t position) {
    enumerator->position = position;
    return enumerator->funcs.moveTo(enumerator, enumerator->userData, &enumerator->position);
}

OZMERROR ozmEnumeratorGetItem(OZMENUMERATOR* enumerator, void* buffer, uint32_t size) {
    return enumerator->funcs.getItem(enumerator, enumerator->userData, enumerator->position, buffer, size);
}

OZMERROR ozmEnumeratorGetUserData(OZMENUMERATOR* enumerator, void** userData) {
    *userData = enumerator->userData;
    return OZMERROR_SUCCESS;
}

OZMERROR ozmEnumeratorFree(OZMENUMERATOR* enumerator) {
    // The callback receives the enumerator, so it has to run before the handle is deleted.
    enumerator->funcs.free(enumerator, enumerator->userData);
    kelvor::deleteHandle(enumerator);
    return OZMERROR_SUCCESS;
}
