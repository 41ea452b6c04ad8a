// From variants and var-strings to CIM values. The bytes come from the file, so nothing is trusted.
#include <string>

#include "ozmrepository/serialization.h"
#include "store/elements.h"
#include "values/fields.h"
#include "values/making.h"
#include "values/variants.h"

using namespace kelvor;
using namespace kelvor::repo;

namespace {

/// Type, namespace, class, no keys and the mark. A path without keys has one less, one with keys more.
constexpr uint32_t kNullReferenceFields = 5;

/// A null variant gives a null string, and one that holds a terminator alone "".
OZMERROR convVarstringToCCIM(const OZMDBVariant& variant, std::string_view bytes, CIMValue** value) {
    // Whether the result is null depends on the variant's flag, not on the length of the bytes.
    OwnedString string;
    if (!variant.isNull) OZM_TRY(deliverString(beforeTerminator(bytes), out(string)));
    return deliverValue(kTypeString, string, value);
}

// The buffer starts as zeros and its last character is never written, so the text is terminated
// even when the input fills it completely. No bytes, or a leading terminator, pass NULL on as the
// data.
OZMERROR convUnserializeDateTime(std::string_view bytes, CIMValue** value) {
    CIMDateTime text = {};
    if (bytes.size() > sizeof(text)) return OZMERROR_BUFFER_TOO_SMALL;
    bytes.copy(reinterpret_cast<char*>(text), sizeof(text) - sizeof(char16_t));
    return deliver(newCIMValue(kTypeDateTime, text[0] ? text : nullptr), value);
}

// The text is copied because a field need not be aligned for char16_t. It ends at its first
// terminator or, without one, at the end of the field: 8 bytes holding a, b, c and a terminator
// give "abc". An odd number of bytes is refused.
OZMERROR readStringElement(std::string_view bytes, CIMValue** element) {
    if (bytes.size() % sizeof(char16_t) != 0) return OZMERROR_INVALID_FORMAT;
    std::u16string aligned(bytes.size() / sizeof(char16_t), u'\0');
    bytes.copy(reinterpret_cast<char*>(aligned.data()), bytes.size());
    OwnedString string(newString(viewOf(aligned.c_str())));
    return string ? deliverValue(kTypeString, string, element) : OZMERROR_OUT_OF_MEMORY;
}

// An element must have exactly the size of its type, where makeFixedValue alone would ignore
// surplus bytes and turn an empty field into a null value. A 16-bit integer thus needs 2 bytes, no
// more and no less. Types above references are refused in convBinaryVariant, so what is left
// without a fixed width is a date, which must fill a whole CIMDateTime.
OZMERROR readElement(CIMType type, std::string_view bytes, CIMValue** element) {
    if (type == kTypeChar16 || type == kTypeReference) return OZMERROR_FAILURE;
    if (type == kTypeString) return readStringElement(bytes, element);
    const FixedType* fixed = fixedTypeOf(type);
    if (bytes.size() != (fixed ? fixed->width : sizeof(CIMDateTime))) return OZMERROR_INVALID_FORMAT;
    return fixed ? makeFixedValue(*fixed, bytes, element) : convUnserializeDateTime(bytes, element);
}

/// Reads the mark of an empty array that is not null, when it follows the count 0.
OZMERROR readEmptyArrayMark(OZMSERIALIZER* block, uint32_t index, CIMType type, CIMValue** value) {
    uint32_t mark = 0;
    OZM_TRY(readWord(block, &index, mark));
    if (mark != kEmptyArrayMark) return OZMERROR_INVALID_FORMAT;
    OwnedList<CIMValue> items = newListOf<CIMValue>();
    return deliverValue(type, items, value);
}

// Field 0 holds the type, field 1 the count, and the elements follow. After the count has been
// read the index is 2, so 5 fields must come with count 3. Count 0 has two meanings: with 2 fields
// the array is null, with 3 the extra field must be the mark of an empty one. The subtraction
// cannot wrap, as reading field 1 proves that there are at least 2.
OZMERROR convArrayFromVariant(OZMSERIALIZER* block, uint32_t fieldCount, CIMType type, CIMValue** value) {
    uint32_t index = 1;
    uint32_t count = 0;
    OZM_TRY(readWord(block, &index, count));
    if (count == 0 && fieldCount - index == 1) return readEmptyArrayMark(block, index, type, value);
    if (count != fieldCount - index) return OZMERROR_INVALID_FORMAT;
    if (count == 0) return deliver(newCIMValueNULL(type), value);

    // The list owns the elements read so far, and element the current one, until each is handed
    // on; an early return therefore needs no cleanup.
    OwnedList<CIMValue> items = newListOf<CIMValue>();
    while (index < fieldCount) {
        std::string_view bytes;
        OwnedValue element;
        OZM_TRY(readField(block, &index, bytes));
        OZM_TRY(readElement(elementTypeOf(type), bytes, out(element)));
        OZM_TRY(addTo(items, std::move(element)));
    }
    return deliverValue(type, items, value);
}

// Starts at field 2, the class, past the type and the namespace. The value must exist before the
// class can be attached to it, and release() then hands the string over to the value.
OZMERROR readNullReference(OZMSERIALIZER* block, CIMValue** value) {
    uint32_t index = 2;
    OwnedString referenceClass;
    OZM_TRY(unserializeCIMString(block, &index, out(referenceClass)));
    OZM_TRY(deliver(newCIMValueNULL(kTypeReference), value));
    setCIMValueReferenceType(*value, referenceClass.release());
    return OZMERROR_SUCCESS;
}

/// A path, and for a default maybe the host and the declared class after it.
OZMERROR convUnserializeObjectPath(OZMSERIALIZER* block, uint32_t fieldCount, CIMValue** value) {
    // Starts past the type. Host and declared class come only as a pair, and they must end the
    // block exactly.
    uint32_t index = 1;
    OwnedPath path;
    OwnedString host;
    OwnedString referenceClass;
    OZM_TRY(unserializeCIMObjectPath(block, &index, out(path)));
    if (index < fieldCount) {
        OZM_TRY(unserializeCIMString(block, &index, out(host)));
        OZM_TRY(unserializeCIMString(block, &index, out(referenceClass)));
        if (index != fieldCount) return OZMERROR_INVALID_FORMAT;
        if (host && !setObjectPathHost(path.get(), host.get())) return OZMERROR_OUT_OF_MEMORY;
        // The path has taken over the host by now, so the local owner must let go of it. When
        // setting it fails, the host is still owned here.
        disown(host);
    }
    OZM_TRY(deliverValue(kTypeReference, path, value));
    // Without the two extra fields there is no declared class, and NULL is passed.
    setCIMValueReferenceType(*value, referenceClass.release());
    return OZMERROR_SUCCESS;
}

OZMERROR convBinaryVariant(std::string_view bytes, CIMValue** value) {
    // Empty bytes succeed without a value object: the caller gets a NULL pointer, not a value
    // marked as null.
    if (bytes.empty()) {
        *value = nullptr;
        return OZMERROR_SUCCESS;
    }
    OwnedSerializer block;
    uint32_t fieldCount = 0;
    uint32_t index = 0;
    CIMType type = kTypeInvalid;
    OZM_TRY(ozmSerializerOpenBounded(bytes.data(), bytes.size(), out(block)));
    OZM_TRY(ozmSerializerGetFields(block.get(), &fieldCount));
    OZM_TRY(readWord(block.get(), &index, type));

    // The number of fields alone tells a null reference from a path: a path without keys has 4, or
    // 6 with host and declared class, so 5 is left for the null reference.
    if (type == kTypeReference) {
        return fieldCount == kNullReferenceFields ? readNullReference(block.get(), value)
                                                  : convUnserializeObjectPath(block.get(), fieldCount, value);
    }
    if (!isArrayType(type) || type > arrayOf(kTypeReference)) return OZMERROR_INVALID_FORMAT;
    return convArrayFromVariant(block.get(), fieldCount, type, value);
}

/// A reference to the class or the instance whose ID the variant holds.
OZMERROR convDBIDToCCIM(OZMREPHANDLE* handle, const OZMDBVariant& variant, CIMValue** value) {
    const Nesting nesting;  // The keys of an instance can hold IDs again.
    // Depth is counted per thread and falls again at every return. The 100th level still passes,
    // the 101st answers OZMERROR_OBJECT_TOO_BIG.
    OZM_TRY(nesting.check());
    OZMDBID id{};
    Element element;
    OZM_TRY(ozmdbVariantGetID(&variant, &id));
    OZM_TRY(ozmrepintGetElementByID(handle, id, element));
    if (element.type != ElementType::Class && element.type != ElementType::Instance)
        return OZMERROR_TYPE_MISMATCH;

    OwnedPath path;
    // Only the two kinds let through above reach this choice, so whatever is not a class is an
    // instance.
    const auto pathOf =
        element.type == ElementType::Class ? classIDToCIMObjectPath : instanceIDToCCIMObjectPath;
    OZM_TRY(pathOf(handle, &id, out(path)));
    return deliverValue(kTypeReference, path, value);
}

// Finds the type by its variant code: 7 is a 16-bit unsigned integer of 2 bytes. Codes that the
// table lacks, such as 3, are answered with OZMERROR_NOT_IMPLEMENTED. Empty bytes give a null
// value of the type found.
OZMERROR convCreatePrimitiveCIMValue(uint32_t code, std::string_view bytes, CIMValue** value) {
    for (const FixedType& fixed : kFixedTypes) {
        if (fixed.variantCode == code) return makeFixedValue(fixed, bytes, value);
    }
    return OZMERROR_NOT_IMPLEMENTED;
}

}  // namespace

// Codes above the binary one are turned away before the bytes are fetched. The cases with a layout
// of their own are named, and the rest are looked up among the fixed types. The binary case runs
// within guarded because reading string elements allocates a std::u16string, which can throw.
OZMERROR variantToCCIM(OZMREPHANDLE* handle, const OZMDBVariant* variant, CIMValue** value) {
    if (variant->type > OZMDB_VARIANT_BINARY) return OZMERROR_NOT_IMPLEMENTED;
    std::string_view bytes;
    OZM_TRY(getBytes(*variant, bytes));
    switch (variant->type) {
        case OZMDB_VARIANT_ID: return convDBIDToCCIM(handle, *variant, value);
        case OZMDB_VARIANT_UTF8_STRING: return convVarstringToCCIM(*variant, bytes, value);
        case OZMDB_VARIANT_SIZED_WIDE_STRING: return convUnserializeDateTime(bytes, value);
        case OZMDB_VARIANT_BINARY: return guarded([&] { return convBinaryVariant(bytes, value); });
        default: return convCreatePrimitiveCIMValue(variant->type, bytes, value);
    }
}

// Unlike a string variant, the text is passed on as getText gives it, without beforeTerminator.
OZMERROR varstringToCCIM(const OZMDBVarString* stored, CIMString** string) {
    std::string_view text;
    OZM_TRY(getText(*stored, text));
    return deliverString(text, string);
}
