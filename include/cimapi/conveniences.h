// The object model in C++: views, owners, range-for, and the way a failure travels up.
//
//     ReturnCode* keyNames(const CIMClass& cimClass, CIMList** result) {
//         OwnedList<CIMString> names(newCIMStringList());
//         if (!names) return outOfMemory();
//         for (const CIMProperty* property : elements<CIMProperty>(cimClass.properties)) {
//             if (propertyIsKey(property)) CIM_TRY(append(names.get(), own(copyCIMString(property->name))));
//         }
//         *result = names.release();
//         return success();
//     }
//
// An owner holds a collector pointer, so it must lie where the collector looks (see collector.h).
#pragma once

#include <iterator>
#include <string_view>

#include "cimapi/class.h"
#include "cimapi/instance.h"
#include "cimapi/message_log.h"
#include "cimapi/method.h"
#include "cimapi/object_path.h"
#include "cimapi/property.h"
#include "cimapi/qualifier.h"
#include "cimapi/return_code.h"
#include "cimapi/string.h"
#include "cimapi/value.h"
#include "ozmlib/guards.h"
#include "ozmlib/text.h"

/// What kelvor::newString calls.
OZM_API CIMString* newCIMStringFromUtf16(const char16_t* text, size_t length);
OZM_API CIMString* newCIMStringFromUtf8(const char* text, size_t length);

/// Returns the ReturnCode of a call that failed to the caller; owners do the cleaning up.
#define CIM_TRY(...)                                                                               \
    do {                                                                                           \
        if (ReturnCode* cimTried = (__VA_ARGS__); !::kelvor::succeeded(cimTried)) return cimTried; \
    } while (false)

namespace kelvor {

// ---- Strings

/// Empty for NULL and for a string without text.
inline std::u16string_view viewOf(const CIMString* string) {
    return string ? std::u16string_view(string->buffer, string->length) : std::u16string_view();
}

/// False for NULL and for a string without a buffer. Unlike isEmptyCIMString it logs nothing.
inline bool hasText(const CIMString* string) {
    return string && string->buffer;
}

/// A new string that has a buffer even for "", so that it makes a value that is not null. NULL when
/// memory runs out or the UTF-8 is malformed.
inline CIMString* newString(std::u16string_view text) {
    return newCIMStringFromUtf16(text.data(), text.size());
}
inline CIMString* newString(std::string_view text) {
    return newCIMStringFromUtf8(text.data(), text.size());
}

/// A STRING value that is not null, "" included. NULL when memory runs out.
inline CIMValue* newStringValue(std::u16string_view text) {
    CIMString* string = newString(text);
    return string ? newCIMValue(kTypeString, string) : nullptr;
}

/// A string over a terminated text that it does not own, for look-ups. Never change or free it.
///     constexpr CIMString kProvider = borrowString(u"PROVIDER");
constexpr CIMString borrowString(const char16_t* text) {
    return {const_cast<char16_t*>(text), static_cast<uint32_t>(viewOf(text).size())};
}

// ---- Results

inline bool succeeded(const ReturnCode* result) {
    return result && result->code == CIM_ERR_SUCCESS;
}

inline ReturnCode* success() {
    return newReturnCode(CIM_ERR_SUCCESS);
}

/// The message is plain text; newReturnCodeFmt takes a format.
inline ReturnCode* failure(uint32_t code, std::u16string_view message = {}) {
    ReturnCode* result = newReturnCode(code);
    if (result && code != CIM_ERR_SUCCESS && !message.empty()) result->message = newString(message);
    return result;
}

inline ReturnCode* outOfMemory() {
    return failure(CIM_ERR_FAILED, u"Insufficient memory");
}

/// Logs a failure as an error, and passes the result on.
inline ReturnCode* logged(ReturnCode* result) {
    if (!succeeded(result)) logReturnCode(result);
    return result;
}

// ---- What generic code knows of each record

template <CIMListType listType, auto freeRecord, auto copyRecord, CIMNameFunction nameOfRecord = nullptr>
struct RecordOperations {
    static constexpr CIMListType kListType = listType;
    static constexpr auto kFree = freeRecord;
    static constexpr auto kCopy = copyRecord;
    static constexpr CIMNameFunction kName = nameOfRecord;
};

// clang-format off
template <typename T> struct Record;
template <> struct Record<CIMClass> : RecordOperations<kListClass, freeCIMClass, copyCIMClass, getCIMClassNameVoid> {};
template <> struct Record<CIMInstance> : RecordOperations<kListInstance, freeCIMInstance, copyCIMInstance, getCIMInstanceNameVoid> {};
template <> struct Record<CIMMethod> : RecordOperations<kListMethod, freeMethod, copyCIMMethod, getCIMMethodNameVoid> {};
template <> struct Record<CIMObjectPath> : RecordOperations<kListObjectPath, freeCIMObjectPath, copyObjectPath, getCIMObjectPathNameVoid> {};
template <> struct Record<CIMProperty> : RecordOperations<kListProperty, freeProperty, copyProperty, getCIMPropertyNameVoid> {};
template <> struct Record<CIMQualifier> : RecordOperations<kListQualifier, freeQualifier, copyCIMQualifier, getCIMQualifierNameVoid> {};
template <> struct Record<CIMQualifierType> : RecordOperations<kListQualifierType, freeQualifierType, copyQualifierType, getCIMQualifierTypeNameVoid> {};
template <> struct Record<CIMString> : RecordOperations<kListString, freeCIMString, copyCIMString> {};
template <> struct Record<CIMValue> : RecordOperations<kListValue, freeCIMValue, copyCIMValue> {};
template <> struct Record<ReturnCode> : RecordOperations<kListReturnCode, freeReturnCode, copyReturnCode> {};
// clang-format on

/// For the generic list operations: copyList(list, copyElement<CIMClass>, freeElement<CIMClass>).
template <typename T>
void freeElement(void* element) {
    Record<T>::kFree(static_cast<T*>(element));
}
template <typename T>
void* copyElement(const void* element) {
    return Record<T>::kCopy(static_cast<const T*>(element));
}
template <typename T>
void freeListOf(CIMList* list) {
    freeList(list, freeElement<T>);
}

/// The name by which a list finds the record: that of the class for a path or an instance.
template <typename T>
std::u16string_view nameOf(const T* record) {
    if constexpr (requires { record->name; }) {
        return viewOf(record->name);
    } else {
        return viewOf(Record<T>::kName(record));
    }
}

// ---- Owners. They take an out-parameter through out(), and hand on with release().

template <typename T>
using OwnedRecord = Owned<T, freeElement<T>>;
template <typename T>
using OwnedList = Owned<CIMList, freeListOf<T>>;

using OwnedClass = OwnedRecord<CIMClass>;
using OwnedInstance = OwnedRecord<CIMInstance>;
using OwnedMethod = OwnedRecord<CIMMethod>;
using OwnedPath = OwnedRecord<CIMObjectPath>;
using OwnedProperty = OwnedRecord<CIMProperty>;
using OwnedQualifier = OwnedRecord<CIMQualifier>;
using OwnedQualifierType = OwnedRecord<CIMQualifierType>;
using OwnedReturnCode = OwnedRecord<ReturnCode>;
using OwnedString = OwnedRecord<CIMString>;
using OwnedValue = OwnedRecord<CIMValue>;

template <typename T>
OwnedRecord<T> own(T* record) {
    return OwnedRecord<T>(record);
}

/// A deep copy; empty for NULL and when memory runs out.
template <typename T>
OwnedRecord<T> copyOf(const T* record) {
    return own(record ? Record<T>::kCopy(record) : nullptr);
}

/// Lets go of what a constructor has taken over.
template <typename... Owners>
void disown(Owners&... owners) {
    (static_cast<void>(owners.release()), ...);
}

// ---- Lists

/// See elements().
template <typename T>
class Elements {
public:
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using difference_type = std::ptrdiff_t;
        using value_type = T*;
        using pointer = void;
        using reference = T*;

        explicit Iterator(const CIMList* node = nullptr) : node_(node) {}
        T* operator*() const { return static_cast<T*>(node_->element); }
        Iterator& operator++() {
            node_ = node_->next;
            return *this;
        }
        Iterator operator++(int) { return Iterator(std::exchange(node_, node_->next)); }
        bool operator==(const Iterator&) const = default;

    private:
        const CIMList* node_;
    };

    explicit Elements(const CIMList* list) : head_(list) {}
    Iterator begin() const { return Iterator(head_ ? head_->next : nullptr); }
    Iterator end() const { return Iterator(head_); }
    bool empty() const { return begin() == end(); }

private:
    const CIMList* head_;
};

/// The elements, as T*, for range-for and the standard algorithms; NULL has none. To remove while
/// walking, use removeIf.
template <typename T>
Elements<T> elements(const CIMList* list) {
    return Elements<T>(list);
}

/// The first element of that name, or NULL.
template <typename T>
T* findByName(const CIMList* list, std::u16string_view name) {
    for (T* element : elements<T>(list)) {
        if (equalsIgnoringCase(nameOf(element), name)) return element;
    }
    return nullptr;
}

/// Fails, and frees the element, when memory runs out; a NULL list or element counts as that.
template <typename T>
ReturnCode* append(CIMList* list, OwnedRecord<T> element) {
    if (!list || !element || !appendToList(list, element.get())) return outOfMemory();
    disown(element);
    return success();
}

/// A deep copy of the instance, in which an empty array stays empty and "" stays "". NULL for NULL
/// and when memory runs out.
inline CIMInstance* copyInstance(const CIMInstance* instance) {
    return instance ? copyCIMInstance(instance) : nullptr;
}

/// Removes and frees the elements for which unwanted(T*) holds.
template <typename T, typename Predicate>
void removeIf(CIMList* list, Predicate&& unwanted) {
    for (CIMList* next = getFirst(list); next;) {
        CIMList* node = std::exchange(next, getNext(next));
        if (unwanted(static_cast<T*>(node->element))) freeElement<T>(removeFromListByNode(node));
    }
}

}  // namespace kelvor
