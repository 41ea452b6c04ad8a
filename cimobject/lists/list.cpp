// The ring of nodes, whatever its elements are.
#include "cimapi/list.h"

#include <utility>

#include "runtime/record_memory.h"
#include "text/names.h"

using namespace kelvor;
using namespace kelvor::cim;

namespace {

// Turns the head into NULL, which is how a walk round the ring learns that it has reached the end.
// NULL itself passes through unchanged.
CIMList* unlessHead(const CIMList* node) {
    return isSentinel(node) ? nullptr : const_cast<CIMList*>(node);
}

/// The first node for which the test holds, from the start of a list or from an iterator on.
template <typename Test>
CIMList* findNode(const CIMList* list, Test&& test) {
    // A head starts the search at its first node, while any other node is itself the first one
    // tested.
    CIMList* node = isSentinel(list) ? getNext(list) : unlessHead(list);
    while (node && !test(*node)) node = getNext(node);
    return node;
}

CIMList* nodeAt(const CIMList* list, uint32_t index) {
    // Index 2 is compared as 2, 1 and 0, so the third node matches. An index past the end runs
    // into the head and gives NULL.
    return findNode(list, [&](const CIMList&) { return index-- == 0; });
}

void link(CIMList* first, CIMList* second) {
    first->next = second;
    second->prev = first;
}

bool insertBefore(CIMList* position, void* element) {
    // The new node takes its type from its neighbour, so the type given to newList spreads to the
    // whole ring. A NULL position fails just as a failed allocation does, and the ring is
    // untouched.
    CIMList* node = position ? gc::make<CIMList>(position->type, nullptr, nullptr, element) : nullptr;
    if (!node) return false;
    // This link must come first: the next one overwrites position->prev, which is still needed
    // here.
    link(position->prev, node);
    link(node, position);
    return true;
}

}  // namespace

CIMList* newList(CIMListType type) {
    auto* head = gc::make<CIMList>();
    // An element pointer that points to its own node marks the head. An empty list is a head
    // linked to itself both ways.
    if (head) *head = {type, head, head, head};
    return head;
}

CIMList* copyList(const CIMList* list, CIMCopyFunction copyFunction, CIMFreeFunction freeFunction) {
    CIMList* copy = isSentinel(list) && copyFunction ? newList(list->type) : nullptr;
    if (!copy) return nullptr;
    for (const void* original : elements<void>(list)) {
        void* element = copyFunction(original);
        // A NULL from copyFunction counts as a failure. An element that was copied but not
        // appended belongs to no list yet, so it is freed apart from the rest of the copy.
        if (element && appendToList(copy, element)) continue;
        if (element && freeFunction) freeFunction(element);
        freeList(copy, freeFunction);
        return nullptr;
    }
    return copy;
}

void freeList(CIMList* list, CIMFreeFunction freeFunction) {
    while (CIMList* node = getFirst(list)) {
        void* element = removeFromListByNode(node);
        if (freeFunction) freeFunction(element);
    }
    releaseRecord(list);
}

CIMListType getListType(const CIMList* node) {
    return node ? node->type : -1;
}

int isSentinel(const CIMList* node) {
    return node && node->element == node;
}

int isEmptyCIMList(const CIMList* list) {
    return isSentinel(list) && list->next == list;
}

uint32_t getLength(const CIMList* list) {
    uint32_t length = 0;
    // The test never holds, so the search visits each node up to the end. Started at the third
    // node of five it counts 3, and NULL gives 0.
    findNode(list, [&](const CIMList&) {
        ++length;
        return false;
    });
    return length;
}

// ---- Adding and removing

int appendToList(CIMList* list, void* element) {
    // In a ring, the place before the head is the end of the list.
    return insertBefore(list, element);
}

int prependToList(CIMList* list, void* element) {
    // In an empty list the next node is the head itself, so the element still lands between head
    // and head.
    return insertBefore(getNextIter(list), element);
}

int putInList(CIMList* list, void* element, uint32_t index) {
    // The index must name a present node: with three elements 0 to 2 work, and 3 answers 0 without
    // inserting.
    return insertBefore(nodeAt(list, index), element);
}

// Answers the first nonzero result of match and then adds nothing, 1 when the element was added,
// or -1 when it could not be. On the first and last of these the element stays with the caller.
int appendUniqueToList(CIMList* list, void* element, CIMMatchFunction match, void* context) {
    for (void* present : elements<void>(list)) {
        if (const int answer = match(present, element, context)) return answer;
    }
    return appendToList(list, element) ? 1 : -1;
}

// Moves the nodes without allocating, so it cannot run out of memory. The source head is closed on
// itself before its release, so that it no longer points into the destination's ring. The source
// must not be used afterwards.
void appendListToList(CIMList* destination, CIMList* source) {
    if (getFirst(source)) {
        link(destination->prev, source->next);
        link(source->prev, destination);
        link(source, source);
    }
    releaseRecord(source);
}

void swapData(CIMList* a, CIMList* b) {
    // Only the elements trade places, so iterators keep their positions. Neither node may be a
    // head, which is known by its element.
    std::swap(a->element, b->element);
}

void* removeFromList(CIMList* list, const void* element) {
    // Compares addresses, not contents, and removes the first match only.
    return removeFromListByNode(findNode(list, [&](const CIMList& node) { return node.element == element; }));
}

void* removeFromListByNode(CIMList* node) {
    if (!unlessHead(node)) return nullptr;
    // The element is read before its node is released and goes back to the caller, who now has to
    // free it.
    void* element = node->element;
    link(node->prev, node->next);
    releaseRecord(node);
    return element;
}

// ---- Finding and walking

void* getElementAt(const CIMList* list, uint32_t index) {
    return getCurrentElement(nodeAt(list, index));
}

CIMList* findNodeByName(const CIMList* list, const CIMString* name, CIMNameFunction nameFunction) {
    return findNode(list, [&](const CIMList& node) { return sameText(nameFunction(node.element), name); });
}

CIMList* getFirst(const CIMList* list) {
    return isSentinel(list) ? getNext(list) : nullptr;
}

CIMList* getLast(const CIMList* list) {
    return isSentinel(list) ? getPrev(list) : nullptr;
}

CIMList* getNext(const CIMList* node) {
    return unlessHead(getNextIter(node));
}

CIMList* getPrev(const CIMList* node) {
    return unlessHead(getPrevIter(node));
}

void* getCurrentElement(const CIMList* node) {
    return unlessHead(node) ? node->element : nullptr;
}

int hasNext(const CIMList* node) {
    return getNext(node) != nullptr;
}

int hasPrev(const CIMList* node) {
    return getPrev(node) != nullptr;
}

CIMList* getNextIter(const CIMList* node) {
    return node ? node->next : nullptr;
}

CIMList* getPrevIter(const CIMList* node) {
    return node ? node->prev : nullptr;
}
