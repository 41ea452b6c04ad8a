// How a failure travels in the codec. The step that fails stores what the peer is to be told as the
// thread's last error, and throws Refusal when its callers cannot go on. The entry that catches it
// answers with the last error. Lack of memory travels as std::bad_alloc.
#pragma once

#include <new>
#include <string_view>

#include "cimapi.h"

namespace kelvor::cimxml {

struct Refusal {};

/// Stores a copy; NULL does nothing.
void cimxml_setlasterror(const ReturnCode* error);
/// A copy, or nothing.
OwnedReturnCode cimxml_getlasterror();
/// Each entry calls this first, so that no peer is told of another's failure.
void cimxml_clearlasterror();

/// Both store and log. A code that the protocol lacks becomes CIM_ERR_FAILED.
void cimxml_seterror(int32_t logLevel, std::u16string_view message, uint32_t code = CIM_ERR_FAILED);
void cimxml_reportReturnCode(const ReturnCode* error);

/// Stores and logs a CIM_ERR_FAILED.
void cimxml_operationFailed(std::u16string_view message);

[[noreturn]] void refuse(std::u16string_view message, uint32_t code = CIM_ERR_FAILED);

/// For what the object model makes: it answers NULL when memory runs out.
template <typename T>
T* made(T* object) {
    if (!object) throw std::bad_alloc();
    return object;
}

/// Appends to a list, which is made at first use.
template <typename T>
void addTo(CIMList*& list, T* element) {
    if (!list) list = made(newList(Record<T>::kListType));
    if (!appendToList(list, made(element))) throw std::bad_alloc();
}

}  // namespace kelvor::cimxml
