// What the bridge allocates for providers and frees for them. There are two lifetimes:
//
//   blocks   (cmpiMalloc, getCharPtr) last until they are freed or their thread ends;
//   records  (encapsulated objects other than clones) own a local reference, and so last until they
//            are released or the native method returns, or on a provider's thread until it detaches.
#pragma once

#include <cstddef>
#include <string_view>

#include "runtime/pointer_list.h"

namespace kelvor::jni {

/// Makes the slot in which each thread keeps its lists; false when the system has none left.
bool openThreadMemory();
void closeThreadMemory();

/// Gives the calling thread its lists, without which it can allocate nothing.
bool ensureThreadMemoryList();
bool hasThreadMemoryList();

// ---- Blocks. Each function answers NULL on failure.

/// Zero-filled.
void* allocateMemory(size_t count, size_t size);
char* copyToMemory(std::string_view text);

/// Only a block of the calling thread can be resized.
void* reAllocateMemory(void* block, size_t size);

/// Takes a block of any thread, a record, or a plain block of the C heap.
void freeMemory(void* block);

// ---- Records

/// Two zeroed words, the first for the local reference; NULL on failure.
void* allocateRecord();

/// Frees a record of the current call and its reference. False for anything else, which is left alone.
bool freeRecord(void* record);

/// The span of a native method. They nest, as an up-call may lead to another.
class CallScope {
public:
    CallScope();
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;
    ~CallScope();

private:
    PointerList outerRecords_;
};

// ---- Threads of providers. One that ends while attached is detached, or the machine could never exit.

void attachCurrentThread();
void detachCurrentThread();

}  // namespace kelvor::jni
