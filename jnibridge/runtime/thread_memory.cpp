/*
 * Gives each thread its own lists of allocated blocks and of records, found through a pthread key,
 * and frees what is left when the thread ends. openThreadMemory must run first, then
 * ensureThreadMemoryList on the thread itself, before it can allocate. A block may be freed from
 * another thread, so allThreads lists the memory of the threads; records are looked up only on
 * their own thread. CallScope sets the records of an outer call aside while a native method runs.
 */
#include "runtime/thread_memory.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <utility>

#include "cmpibroker.h"
#include "runtime/java_log.h"
#include "runtime/shared.h"
#include "runtime/virtual_machine.h"

namespace kelvor::jni {

namespace {

struct ThreadMemory {
    bool forgetBlock(void* block) {
        const std::lock_guard lock(blocksMutex);
        return blocks.remove(block);
    }

    void trackBlock(void* block) {
        const std::lock_guard lock(blocksMutex);
        blocks.append(block);
    }

    std::mutex blocksMutex;  ///< Another thread may free one of the blocks.
    PointerList blocks;
    PointerList records;
    bool attachedHere = false;
};

pthread_key_t slot;
std::atomic<bool> slotExists;
Shared<PointerList> allThreads;

ThreadMemory* ownMemory() {
    return slotExists ? static_cast<ThreadMemory*>(pthread_getspecific(slot)) : nullptr;
}

ThreadMemory* ownMemoryOrComplain() {
    ThreadMemory* memory = ownMemory();
    if (!memory) logCharMessage(kLogFailure, "Global memory list is NULL.");
    return memory;
}

void*& referenceIn(void* record) {
    return *static_cast<void**>(record);
}

void onThreadEnd(void* value) {
    const NoCancellation insideJava;
    const std::unique_ptr<ThreadMemory> memory(static_cast<ThreadMemory*>(value));
    // Taken off allThreads first: after that no other thread can reach this memory through the
    // list, so its blocks are freed without blocksMutex.
    allThreads.with([&](PointerList& all) { all.remove(value); });
    memory->blocks.destroy(std::free);
    memory->records.destroy(std::free);
    JavaVM* machine = virtualMachine();
    if (machine && memory->attachedHere) machine->DetachCurrentThread();
}

void forgetBlockOfAnyThread(void* block) {
    // The lock on allThreads is held for the whole walk, so that no ThreadMemory in it is deleted
    // meanwhile.
    allThreads.with([&](PointerList& all) {
        for (void* memory : all) {
            if (static_cast<ThreadMemory*>(memory)->forgetBlock(block)) return;
        }
    });
}

}  // namespace

bool openThreadMemory() {
    slotExists = pthread_key_create(&slot, onThreadEnd) == 0;
    return slotExists;
}

void closeThreadMemory() {
    if (slotExists.exchange(false)) pthread_key_delete(slot);
}

bool ensureThreadMemoryList() {
    if (hasThreadMemoryList()) return true;
    auto* memory = slotExists ? new (std::nothrow) ThreadMemory : nullptr;
    if (!memory) return false;
    if (allThreads.with([&](PointerList& all) { return all.append(memory); }) &&
        pthread_setspecific(slot, memory) == 0)
        return true;
    // Undoes either half: remove ignores memory that was not appended, and attachedHere is still
    // false, so the thread is not detached.
    onThreadEnd(memory);
    return false;
}

bool hasThreadMemoryList() {
    return ownMemory() != nullptr;
}

void* allocateMemory(size_t count, size_t size) {
    ThreadMemory* memory = ownMemoryOrComplain();
    void* block = memory ? std::calloc(count, size) : nullptr;
    if (block) memory->trackBlock(block);
    return block;
}

char* copyToMemory(std::string_view text) {
    auto* copy = static_cast<char*>(allocateMemory(text.size() + 1, 1));
    if (copy) text.copy(copy, text.size());
    return copy;
}

void* reAllocateMemory(void* block, size_t size) {
    ThreadMemory* memory = ownMemoryOrComplain();
    // Forgotten before realloc, because afterwards the old address may already belong to another
    // thread's block. A block that this thread does not list is refused.
    if (!memory || !memory->forgetBlock(block)) return nullptr;

    // Asked for 0 bytes, realloc would free the block and answer as it does on failure.
    void* resized = std::realloc(block, std::max<size_t>(size, 1));
    // On failure realloc leaves the old block as it was, so that one is listed again.
    memory->trackBlock(resized ? resized : block);
    if (!resized) logCharMessage(kLogFailure, "reAllocateMemory: Could not realloc memory.");
    return resized;
}

void freeMemory(void* block) {
    if (!block || freeRecord(block)) return;
    ThreadMemory* memory = ownMemory();
    // A block of another thread must leave that thread's list, or onThreadEnd would free it again.
    if (!memory || !memory->forgetBlock(block)) forgetBlockOfAnyThread(block);
    std::free(block);
}

void* allocateRecord() {
    ThreadMemory* memory = ownMemoryOrComplain();
    void* record = memory ? std::calloc(2, sizeof(void*)) : nullptr;
    if (record) memory->records.append(record);
    return record;
}

bool freeRecord(void* record) {
    ThreadMemory* memory = ownMemory();
    if (!memory || !memory->records.remove(record)) return false;
    const NoCancellation insideJava;
    // Read before the record is freed; the LocalRef takes the reference over.
    const LocalRef reference(static_cast<jobject>(referenceIn(record)));
    std::free(record);
    return true;
}

CallScope::CallScope() {
    reserveLocalRefs();
    // With records A and B listed, the call starts from an empty list; its own record C is freed
    // at the end, and A and B come back.
    if (ensureThreadMemoryList()) std::swap(outerRecords_, ownMemory()->records);
}

// The records' references end with the native method's frame.
CallScope::~CallScope() {
    if (ThreadMemory* memory = ownMemory())
        std::exchange(memory->records, std::move(outerRecords_)).destroy(std::free);
}

void attachCurrentThread() {
    JavaVM* machine = virtualMachine();
    // Asked before AttachCurrentThread, since afterwards the thread has an environment in either
    // case.
    const bool wasAttached = getJNIEnv() != nullptr;
    void* attached = nullptr;
    if (!machine || machine->AttachCurrentThread(&attached, nullptr) != JNI_OK) throw Failure();

    if (!ensureThreadMemoryList()) {
        constexpr const char* kNoList = "Unable to create psuedo GC handle";
        logCharMessage(kLogFailure, kNoList);
        machine->DetachCurrentThread();
        throw Failure(kNoList);
    }
    if (wasAttached) return;
    ownMemory()->attachedHere = true;
    // These are the emptied records that an earlier detach left.
    ownMemory()->records.destroy(std::free);
    reserveLocalRefs();
}

void detachCurrentThread() {
    JavaVM* machine = virtualMachine();
    if (!machine || machine->DetachCurrentThread() != JNI_OK) throw Failure();
    ThreadMemory* memory = ownMemory();
    if (!memory) return;

    // A provider may still release its records. They stay, emptied, until it attaches again or ends.
    memory->attachedHere = false;
    // The references ended with the detaching, so a later freeRecord must find null here.
    for (void* record : memory->records) referenceIn(record) = nullptr;
}

}  // namespace kelvor::jni
