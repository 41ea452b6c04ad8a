// The one way in which a library hands a sequence to another. A producer gives four callbacks and
// its state; what an item and a position are is its own business. Every enumerator of the project
// stands on its first item when it is handed out, and is used by one thread at a time.
#pragma once

#include <cstdint>
#include <utility>

#include "ozmlib/collector.h"
#include "ozmlib/errors.h"
#include "ozmlib/guards.h"

struct OZMENUMERATOR;

enum class OZMEnumMove : uint32_t { First, Last, Next, Previous };

struct OZMENUMFUNCS {
    OZMERROR (*move)(OZMENUMERATOR*, void* userData, OZMEnumMove operation, uint32_t* position);
    OZMERROR (*moveTo)(OZMENUMERATOR*, void* userData, uint32_t* position);
    OZMERROR (*getItem)(OZMENUMERATOR*, void* userData, uint32_t position, void* buffer, uint32_t size);
    OZMERROR (*free)(OZMENUMERATOR*, void* userData);
};
static_assert(sizeof(OZMENUMFUNCS) == 4 * sizeof(void*));

/// Copies the callbacks and calls none of them. The position starts at 0.
OZM_API OZMERROR ozmEnumeratorCreate(const OZMENUMFUNCS* funcs, void* userData, OZMENUMERATOR** enumerator);
OZM_API OZMERROR ozmEnumeratorMoveFirst(OZMENUMERATOR* enumerator);
/// OZMERROR_AT_END after the last item. The position changes only on success.
OZM_API OZMERROR ozmEnumeratorMoveNext(OZMENUMERATOR* enumerator);
/// OZMERROR_AT_BEGINNING at position 0. The position steps back even when the producer fails.
OZM_API OZMERROR ozmEnumeratorMovePrev(OZMENUMERATOR* enumerator);
OZM_API OZMERROR ozmEnumeratorMoveLast(OZMENUMERATOR* enumerator);
OZM_API OZMERROR ozmEnumeratorMoveTo(OZMENUMERATOR* enumerator, uint32_t position);
/// size reaches the producer unchecked: most count bytes, those of names count characters.
OZM_API OZMERROR ozmEnumeratorGetItem(OZMENUMERATOR* enumerator, void* buffer, uint32_t size);
OZM_API OZMERROR ozmEnumeratorGetUserData(OZMENUMERATOR* enumerator, void** userData);
/// A consumer that stops early must still call this: the producer may hold a lock until then.
OZM_API OZMERROR ozmEnumeratorFree(OZMENUMERATOR* enumerator);

namespace kelvor {

using OwnedEnumerator = Owned<OZMENUMERATOR, ozmEnumeratorFree>;

/// Calls visit(), which answers a code, at the current position and at each later one. Only the end
/// of the sequence is success; any other failure, of a move or of visit, is the result.
template <typename Visit>
OZMERROR forEachPosition(OZMENUMERATOR* enumerator, Visit&& visit) {
    OZMERROR moved = OZMERROR_SUCCESS;
    for (; moved == OZMERROR_SUCCESS; moved = ozmEnumeratorMoveNext(enumerator)) OZM_TRY(visit());
    return moved == OZMERROR_AT_END ? OZMERROR_SUCCESS : moved;
}

/// The same for items of a fixed size, each handed to visit(Item&).
template <typename Item, typename Visit>
OZMERROR forEachItem(OZMENUMERATOR* enumerator, Visit&& visit) {
    return forEachPosition(enumerator, [&]() -> OZMERROR {
        Item item{};
        OZM_TRY(ozmEnumeratorGetItem(enumerator, &item, sizeof(Item)));
        return visit(item);
    });
}

/// The callbacks for a producer that is a class with
///     OZMERROR next();
///     OZMERROR getItem(void* buffer, uint32_t size);
/// and, if it can start again, OZMERROR first(). Other moves answer OZMERROR_NOT_IMPLEMENTED.
template <typename Cursor>
inline constexpr OZMENUMFUNCS kCursorFuncs = {
    .move =
        [](OZMENUMERATOR*, void* state, OZMEnumMove operation, uint32_t*) {
            return guarded([&]() -> OZMERROR {
                auto& cursor = *static_cast<Cursor*>(state);
                if constexpr (requires(Cursor restartable) { restartable.first(); }) {
                    if (operation == OZMEnumMove::First) return cursor.first();
                }
                if (operation == OZMEnumMove::Next) return cursor.next();
                return operation > OZMEnumMove::Previous ? OZMERROR_INVALID_PARAMETER
                                                         : OZMERROR_NOT_IMPLEMENTED;
            });
        },
    .moveTo = [](OZMENUMERATOR*, void*, uint32_t*) { return OZMERROR_NOT_IMPLEMENTED; },
    .getItem =
        [](OZMENUMERATOR*, void* state, uint32_t, void* buffer, uint32_t size) {
            return guarded([&] { return static_cast<Cursor*>(state)->getItem(buffer, size); });
        },
    .free =
        [](OZMENUMERATOR*, void* state) {
            gc::retire(static_cast<Cursor*>(state));
            return OZMERROR_SUCCESS;
        },
};

/// Moves a cursor that stands on its first item into scanned memory and hands it out as an
/// enumerator. Freeing the enumerator runs the cursor's destructor. noRoom is the answer when the
/// cursor cannot be moved.
template <typename Cursor>
OZMERROR makeEnumerator(Cursor cursor, OZMENUMERATOR** enumerator,
                        const OZMENUMFUNCS& funcs = kCursorFuncs<Cursor>,
                        OZMERROR noRoom = OZMERROR_OUT_OF_MEMORY) {
    Owned<Cursor, gc::destroy<Cursor>> state(gc::make<Cursor>(std::move(cursor)));
    if (!state) return noRoom;
    OZM_TRY(ozmEnumeratorCreate(&funcs, state.get(), enumerator));
    static_cast<void>(state.release());
    return OZMERROR_SUCCESS;
}

}  // namespace kelvor
