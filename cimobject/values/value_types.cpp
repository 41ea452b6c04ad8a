#include "values/value_types.h"

#include <algorithm>

#include "cimapi/date_time.h"
#include "runtime/record_memory.h"
#include "text/names.h"

namespace kelvor::cim {
namespace {

/// Lets a comparison of two T serve in HeldOperations.
template <typename T, auto isEqual>
bool equalAs(const void* a, const void* b) {
    return isEqual(static_cast<const T*>(a), static_cast<const T*>(b));
}

void freeBlock(void* block) {
    real_free(block);
}

/// Unlike copyCIMString it keeps the buffer of "", without which the copy would read as null.
void* copyString(const void* string) {
    return newString(viewOf(static_cast<const CIMString*>(string)));
}

void* copyDateTime(const void* text) {
    auto* copy = static_cast<char16_t*>(real_alloc(1, sizeof(CIMDateTime), kAllocPointerFree));
    if (copy) newDateTimeFromDateTime(copy, static_cast<const char16_t*>(text));
    return copy;
}

void* copyNarrowText(const void* text) {
    return real_dupChar(static_cast<const char*>(text));
}

void* copyArray(const void* list) {
    return copyCIMValueList(static_cast<const CIMList*>(list));
}

void freeArray(void* list) {
    freeCIMValueList(static_cast<CIMList*>(list));
}

bool equalPaths(const CIMObjectPath* a, const CIMObjectPath* b) {
    return isObjectPathEqual(a, b, /*ignoreOrigin=*/1);
}

bool equalNarrowTexts(const char* a, const char* b) {
    return equalsIgnoringCase(a, b);
}

bool equalArrays(const CIMList* a, const CIMList* b) {
    return std::ranges::equal(elements<CIMValue>(a), elements<CIMValue>(b), isCIMValueEqual);
}

constexpr HeldOperations kString{copyString, u"cimvalue: stringCopy() could not copy string",
                                 freeElement<CIMString>, equalAs<CIMString, sameText>};
constexpr HeldOperations kDateTime{copyDateTime, u"cimvalue: datetimeSet() could not allocate new date/time",
                                   freeBlock, equalAs<char16_t, isDateTimeEqual>};
constexpr HeldOperations kPath{copyElement<CIMObjectPath>,
                               u"cimvalue: referenceCopy() could not copy object path",
                               freeElement<CIMObjectPath>, equalAs<CIMObjectPath, equalPaths>};
constexpr HeldOperations kInstance{copyElement<CIMInstance>,
                                   u"cimvalue: instanceCopy() could not copy instance",
                                   freeElement<CIMInstance>, nullptr};
constexpr HeldOperations kClass{copyElement<CIMClass>, u"cimvalue: classCopy() could not copy class",
                                freeElement<CIMClass>, nullptr};
constexpr HeldOperations kNarrowText{copyNarrowText, u"cimvalue: charStringCopy() could not copy string",
                                     freeBlock, equalAs<char, equalNarrowTexts>};
constexpr HeldOperations kValues{copyArray, u"cimvalue: valuelistCopy() could not copy value list", freeArray,
                                 equalAs<CIMList, equalArrays>};

/// What getCIMValueTypeSize reports for all but the numbers. It is not the size of a pointer.
constexpr uint32_t kNominalSize = 4;

constexpr ValueType kArray{nullptr, nullptr, kNominalSize, Storage::Array, &kValues};

/// In the order of the codes, from kTypeInvalid.
constexpr ValueType kScalars[] = {
    {u"INVALID", nullptr, kNominalSize, Storage::None},
    {u"UNLIMITED", nullptr, kNominalSize, Storage::None},
    {u"SINGLE", nullptr, kNominalSize, Storage::None},
    {u"UINT8", u"UINT8_ARRAY", 1, Storage::Inline},
    {u"SINT8", u"SINT8_ARRAY", 1, Storage::Inline},
    {u"UINT16", u"UINT16_ARRAY", 2, Storage::Inline},
    {u"SINT16", u"SINT16_ARRAY", 2, Storage::Inline},
    {u"UINT32", u"UINT32_ARRAY", 4, Storage::Inline},
    {u"SINT32", u"SINT32_ARRAY", 4, Storage::Inline},
    {u"UINT64", u"UINT64_ARRAY", 8, Storage::Inline},
    {u"SINT64", u"SINT64_ARRAY", 8, Storage::Inline},
    {u"STRING", u"STRING_ARRAY", kNominalSize, Storage::Pointer, &kString},
    {u"BOOLEAN", u"BOOLEAN_ARRAY", 4, Storage::Inline},
    {u"REAL32", u"REAL32_ARRAY", 4, Storage::Inline},
    {u"REAL64", u"REAL64_ARRAY", 8, Storage::Inline},
    {u"DATETIME", u"DATETIME_ARRAY", kNominalSize, Storage::Pointer, &kDateTime},
    {u"CHAR16", u"CHAR16_ARRAY", 2, Storage::Inline},
    {u"REFERENCE", u"REFERENCE_ARRAY", kNominalSize, Storage::Pointer, &kPath},
    {u"OBJECT", u"OBJECT_ARRAY", kNominalSize, Storage::Pointer, &kInstance},
    {u"CLASS", u"CLASS_ARRAY", kNominalSize, Storage::Pointer, &kClass},
    {u"NULL", nullptr, kNominalSize, Storage::None},
    {u"EMPTY", nullptr, kNominalSize, Storage::Opaque},
    {nullptr, nullptr, kNominalSize, Storage::Pointer, &kNarrowText},
};
static_assert(std::size(kScalars) == kTypeNarrowText - kTypeInvalid + 1);

}  // namespace

const ValueType* describe(CIMType type) {
    if (type >= kTypeInvalid && type <= kTypeNarrowText) return &kScalars[type - kTypeInvalid];
    return isArrayType(type) ? &kArray : nullptr;
}

}  // namespace kelvor::cim

const char16_t* getTypeString(CIMType type) {
    const kelvor::cim::ValueType* element = kelvor::cim::describe(kelvor::elementTypeOf(type));
    if (!element) return nullptr;
    return kelvor::isArrayType(type) ? element->arrayName : element->name;
}
