// Plain blocks and handle objects on the collector, and tests of whether memory can be read.
// The file and line of the allocating calls are accepted and ignored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

#include "ozmlib/errors.h"
#include "ozmlib/guards.h"

/// A zeroed, scanned block, or NULL.
OZM_API void* ozmMemAllocate(size_t size, const char* file = nullptr, int line = 0);
OZM_API void* ozmMemRealloc(void* block, size_t size);
/// Hands the block back at once. NULL is ignored.
OZM_API void ozmMemFree(void* block);
OZM_API char* ozmMemDupStringA(const char* text, const char* file = nullptr, int line = 0);
OZM_API char16_t* ozmMemDupStringW(const char16_t* text, const char* file = nullptr, int line = 0);

/// Lies directly in front of every handle object. A handle is the address of the object.
struct OZMHANDLE {
    char tag[4];  ///< "HAN"
    uint8_t reserved[64];
    uint32_t headerSize;
    uint32_t creatorThread;
    uint32_t creatorProcess;
    uint32_t totalSize;  ///< Of header and object.
};
static_assert(sizeof(OZMHANDLE) == 84);

/// A zeroed, scanned, 16-aligned object behind a header, or NULL.
OZM_API void* ozmHandleAllocate(size_t size, const char* file = nullptr, int line = 0);
/// Wipes header and object and hands them back. NULL is ignored.
OZM_API void ozmHandleFree(void* object);

/// Each answers 1 when the memory can be read, else 0; the "Opt" forms accept NULL too. They cost
/// several system calls, so they belong in diagnostics and not on ordinary paths.
OZM_API int ozmMemIsValid(const void* pointer, size_t size);
OZM_API int ozmMemIsOptValid(const void* pointer, size_t size);
OZM_API int ozmMemIsPointerValid(const void* pointer);
OZM_API int ozmMemIsOptPointerValid(const void* pointer);
OZM_API int ozmMemIsAStringValid(const char* text);
OZM_API int ozmMemIsOptAStringValid(const char* text);
OZM_API int ozmMemIsWStringValid(const char16_t* text);
OZM_API int ozmMemIsOptWStringValid(const char16_t* text);
/// Also checks the header.
OZM_API int ozmMemIsHandleValid(const void* object);

/// 1 when data lies in an intact debug block, which no allocator here makes:
///     "OZMx" | u32 size | u32 number | u32 file | u32 line | data | "OZMx"
OZM_API int ozmMemCheckOverwrite(const void* data);

/// The entries of a debugging allocator, which the collector makes needless: they do nothing and
/// answer 0, but for ozmMemCheckCheckpoint, which answers 1.
OZM_API void ozmMemTrace(const void* address, size_t length);
OZM_API OZMERROR ozmMemInit(uint32_t flags);
OZM_API OZMERROR ozmMemDeinit();
OZM_API OZMERROR ozmMemSetFlags(uint32_t flags);
OZM_API OZMERROR ozmMemGetFlags(uint32_t* flags);
OZM_API OZMERROR ozmMemBeginCheckpoint(void** checkpoint);
OZM_API OZMERROR ozmMemEndCheckpoint(void* checkpoint);
OZM_API OZMERROR ozmMemShowCheckpoint(void* checkpoint);
OZM_API int ozmMemCheckCheckpoint(void* checkpoint);
OZM_API void ozmMemFreeCheckpoint(void* checkpoint);
OZM_API OZMERROR ozmMemCheckLeaks();

namespace kelvor {

/// Owns a block from ozmMemAllocate.
template <typename T>
using OwnedBlock = Owned<T, ozmMemFree>;

/// A T as a handle object, or NULL.
template <typename T, typename... Arguments>
T* newHandle(Arguments&&... arguments) {
    void* object = ozmHandleAllocate(sizeof(T));
    return object ? new (object) T{std::forward<Arguments>(arguments)...} : nullptr;
}

/// The same for the creators that answer a code.
template <typename T, typename... Arguments>
OZMERROR createHandle(T** handle, Arguments&&... arguments) {
    T* object = newHandle<T>(std::forward<Arguments>(arguments)...);
    if (!object) return OZMERROR_OUT_OF_MEMORY;
    *handle = object;
    return OZMERROR_SUCCESS;
}

/// Runs the destructor, then frees the handle. NULL is ignored.
template <typename T>
void deleteHandle(T* object) {
    if (!object) return;
    object->~T();
    ozmHandleFree(object);
}

template <typename T>
using OwnedHandle = Owned<T, deleteHandle<T>>;

}  // namespace kelvor
