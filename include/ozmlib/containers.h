// Small containers behind handles. None takes a lock. A name may be NULL and serves debugging only.
#pragma once

#include <cstdint>

#include "ozmlib/errors.h"

// ---- A collection of wide texts, which are copied. Duplicates stay.

struct OZMDICTIONARY;

OZM_API OZMERROR ozmDictionaryCreate(uint32_t ignored, OZMDICTIONARY** dictionary);
OZM_API OZMERROR ozmDictionaryAddEntry(OZMDICTIONARY* dictionary, const char16_t* text);
/// OZMERROR_SUCCESS or OZMERROR_NOT_FOUND.
OZM_API OZMERROR ozmDictionaryContainsEntry(OZMDICTIONARY* dictionary, uint32_t caseSensitive,
                                            const char16_t* text);
OZM_API OZMERROR ozmDictionaryGetCount(OZMDICTIONARY* dictionary, uint32_t* count);
OZM_API OZMERROR ozmDictionaryDestroy(OZMDICTIONARY* dictionary);

// ---- A double-ended list of pointers, which it does not own.

struct OZMLIST;

OZM_API OZMERROR ozmListCreate(const char16_t* name, OZMLIST** list);
OZM_API OZMERROR ozmListAddHead(OZMLIST* list, void* value);
OZM_API OZMERROR ozmListAddTail(OZMLIST* list, void* value);
/// These answer 1, or 0 for an empty list: not a code.
OZM_API int ozmListRemoveHead(OZMLIST* list, void** value);
OZM_API int ozmListRemoveTail(OZMLIST* list, void** value);
OZM_API OZMERROR ozmListGetCount(OZMLIST* list, uint32_t* count);
OZM_API OZMERROR ozmListDestroy(OZMLIST* list);

// ---- A queue of integers in the order of their string keys, the newest first among equal keys.

struct OZMSIQUEUE;

/// What an empty queue dequeues. It cannot be enqueued.
inline constexpr uint32_t OZMSIQUEUE_EMPTY = 0xFFFFFFFF;

/// The queue holds capacity - 1 entries; one more gives OZMERROR_OBJECT_FULL.
OZM_API OZMERROR ozmSIQueueCreate(const char16_t* name, uint32_t capacity, OZMSIQUEUE** queue);
/// The key is not copied.
OZM_API OZMERROR ozmSIQueueEnqueue(OZMSIQUEUE* queue, uint32_t value, const char16_t* key);
OZM_API OZMERROR ozmSIQueueDequeue(OZMSIQUEUE* queue, uint32_t* value);
OZM_API OZMERROR ozmSIQueueGetCount(OZMSIQUEUE* queue, uint32_t* count);
/// Not offered: answers OZMERROR_NOT_IMPLEMENTED.
OZM_API OZMERROR ozmSIQueueGetHandle(OZMSIQUEUE* queue, void** handle);
OZM_API OZMERROR ozmSIQueueDestroy(OZMSIQUEUE* queue);

// ---- Placeholders. Creating a heap succeeds but hands out no handle, destroying one succeeds, and
// every other call answers OZMERROR_FAILURE.

struct OZMHEAP;
struct OZMQUEUE;

OZM_API OZMERROR ozmHeapCreate(const char16_t* name, uint32_t unitSize, uint32_t unitCount);
OZM_API OZMERROR ozmHeapDestroy(OZMHEAP* heap);
OZM_API OZMERROR ozmHeapAllocate(OZMHEAP* heap, uint32_t size, void** block);
OZM_API OZMERROR ozmHeapFree(OZMHEAP* heap, void* block);
OZM_API OZMERROR ozmHeapCompact(OZMHEAP* heap);
OZM_API OZMERROR ozmHeapGetInfo(OZMHEAP* heap, void* info);
OZM_API OZMERROR ozmHeapGetName(OZMHEAP* heap, char16_t* buffer, uint32_t size);

OZM_API OZMERROR ozmQueueCreate(const char16_t* name, OZMQUEUE** queue);
OZM_API OZMERROR ozmQueueDestroy(OZMQUEUE* queue);
OZM_API OZMERROR ozmQueueEnqueue(OZMQUEUE* queue, void* value);
OZM_API OZMERROR ozmQueueDequeue(OZMQUEUE* queue, void** value);
OZM_API OZMERROR ozmQueueGetCount(OZMQUEUE* queue, uint32_t* count);
