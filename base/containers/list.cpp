/*
 * Keeps untyped pointers in a doubly linked list that grows and shrinks at both ends, so it can
 * serve as a stack or a queue. The list owns its nodes but not what the pointers refer to;
 * destroying it leaves those objects alone.
 */
#include <iterator>
#include <list>

#include "object_name.h"
#include "ozmlib/collector.h"
#include "ozmlib/containers.h"
#include "ozmlib/memory.h"

using namespace kelvor;

struct OZMLIST {
    using Values = std::list<void*, gc::Allocator<void*>>;

    base::ObjectTag tag{"LST"};
    base::ObjectName name{};
    Values values;

    OZMERROR insert(Values::iterator before, void* value) {
        // Allocating the node can throw, and guarded turns that into an error code for the caller.
        return guarded([&] {
            values.insert(before, value);
            return OZMERROR_SUCCESS;
        });
    }

    // Callers must have checked that the list is not empty. The value is read before erase
    // destroys its node.
    int take(Values::iterator node, void** value) {
        *value = *node;
        values.erase(node);
        return 1;
    }
};

OZMERROR ozmListCreate(const char16_t* name, OZMLIST** list) {
    return createHandle(list, OZMLIST{.name = base::objectName(name)});
}

OZMERROR ozmListAddHead(OZMLIST* list, void* value) {
    return list->insert(list->values.begin(), value);
}
OZMERROR ozmListAddTail(OZMLIST* list, void* value) {
    return list->insert(list->values.end(), value);
}

// Returns 1 if a value was taken and 0 for an empty list, in which case the output is left
// untouched.
int ozmListRemoveHead(OZMLIST* list, void** value) {
    return list->values.empty() ? 0 : list->take(list->values.begin(), value);
}

int ozmListRemoveTail(OZMLIST* list, void** value) {
    return list->values.empty() ? 0 : list->take(std::prev(list->values.end()), value);
}

OZMERROR ozmListGetCount(OZMLIST* list, uint32_t* count) {
    *count = static_cast<uint32_t>(list->values.size());
    return OZMERROR_SUCCESS;
}

OZMERROR ozmListDestroy(OZMLIST* list) {
    deleteHandle(list);
    return OZMERROR_SUCCESS;
}
