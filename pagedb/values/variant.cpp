#include "ozmdb/variant.h"

#include <cstring>
#include <iterator>
#include <string_view>

#include "ozmlib/text.h"
#include "values/heap_value.h"

using namespace kelvor;
using namespace kelvor::db;

namespace {

constinit BlockStore storedValues(u"SysBinary", 64);

constexpr uint32_t kFixedSizes[] = {0, 16, 4, 1, 2, 1, 1, 2, 2, 4, 4, 8, 8, 4, 8};
static_assert(std::size(kFixedSizes) == OZMDB_VARIANT_LAST_FIXED + 1);

bool isFixed(uint32_t code) {
    return code <= OZMDB_VARIANT_LAST_FIXED;
}

bool isKnown(uint32_t code) {
    return code <= OZMDB_VARIANT_BINARY;
}

bool isTerminatedString(uint32_t code) {
    return code >= OZMDB_VARIANT_NARROW_STRING && code <= OZMDB_VARIANT_WIDE_STRING;
}

bool canBeStoredLong(uint32_t code) {
    return isTerminatedString(code) || code == OZMDB_VARIANT_SIZED_WIDE_STRING ||
           code == OZMDB_VARIANT_BINARY;
}

bool isLong(const OZMDBVariant& variant) {
    return variant.size >= variant.room && variant.size > 0;
}

/// The room runs past the declared struct.
char* roomOf(OZMDBVariant& variant) {
    return reinterpret_cast<char*>(&variant) + offsetof(OZMDBVariant, data);
}

const char* roomOf(const OZMDBVariant& variant) {
    return reinterpret_cast<const char*>(&variant) + offsetof(OZMDBVariant, data);
}

/// Makes the variant a null of that type, with nothing stored.
void retype(OZMDBVariant& variant, uint32_t code) {
    ozmdbVariantEmpty(&variant);
    variant.type = code;
    variant.head = OZMDB_NO_LOCATION;
}

/// Gives a null variant a value of variable size, and the place for its bytes.
OZMERROR makeRoom(OZMDBVariant& variant, size_t size, char*& data) {
    if (size > UINT32_MAX) return OZMERROR_OBJECT_TOO_BIG;
    if (size < variant.room) {
        data = roomOf(variant);
    } else {
        data = heap_value::allocate(variant.value, size, variant.head);
        if (!data) return OZMERROR_OUT_OF_MEMORY;
        std::memset(roomOf(variant), 0, sizeof(uint32_t));
    }
    variant.isNull = 0;
    variant.size = static_cast<uint32_t>(size);
    return OZMERROR_SUCCESS;
}

OZMERROR setBytes(OZMDBVariant& variant, uint32_t code, const void* data, size_t size) {
    retype(variant, code);
    if (!data || size == 0) return OZMERROR_SUCCESS;
    char* target = nullptr;
    OZM_TRY(makeRoom(variant, size, target));
    std::memmove(target, data, size);
    return OZMERROR_SUCCESS;
}

template <typename Char>
OZMERROR setTerminated(OZMDBVariant& variant, uint32_t code, const void* text) {
    return setBytes(variant, code, text, (viewOf(static_cast<const Char*>(text)).size() + 1) * sizeof(Char));
}

OZMERROR setUtf8(OZMDBVariant& variant, const char16_t* text) {
    retype(variant, OZMDB_VARIANT_UTF8_STRING);
    if (!text) return OZMERROR_SUCCESS;
    const std::optional<size_t> length = convertedLength<char>(viewOf(text));
    if (!length) return OZMERROR_INVALID_FORMAT;
    char* target = nullptr;
    OZM_TRY(makeRoom(variant, *length + 1, target));
    convertInto(viewOf(text), target);
    target[*length] = 0;
    return OZMERROR_SUCCESS;
}

OZMERROR getAsWide(std::string_view utf8, void* buffer, uint32_t& size) {
    if (size / sizeof(char16_t) < 2 * utf8.size()) return OZMERROR_BUFFER_TOO_SMALL;
    const std::optional<size_t> units = convertInto(utf8, static_cast<char16_t*>(buffer));
    if (!units || (!utf8.empty() && utf8.back() != 0)) return OZMERROR_INVALID_FORMAT;
    size = static_cast<uint32_t>(*units * sizeof(char16_t));
    return OZMERROR_SUCCESS;
}

}  // namespace

const BlockStore& kelvor::db::valueStore() {
    return storedValues;
}

OZMERROR ozmdbInitBinaryTable(OZMDBHandle* database) {
    return storedValues.open(database);
}

OZMERROR ozmdbDeinitBinaryTable() {
    return storedValues.close();
}

// ---- Life cycle

OZMERROR ozmdbVariantInitialize(uint32_t room, OZMDBVariant* variant) {
    if (room <= sizeof(variant->value)) return OZMERROR_INVALID_PARAMETER;
    *variant = {.type = OZMDB_VARIANT_NONE, .isNull = 1, .room = room, .head = OZMDB_NO_LOCATION};
    return OZMERROR_SUCCESS;
}

OZMERROR ozmdbVariantDeinitialize(OZMDBVariant* variant) {
    ozmdbVariantEmpty(variant);
    variant->type = OZMDB_VARIANT_NONE;
    variant->room = 0;
    return OZMERROR_SUCCESS;
}

OZMERROR ozmdbVariantEmpty(OZMDBVariant* variant) {
    if (isLong(*variant)) heap_value::release(variant->value, variant->size, variant->head);
    variant->isNull = 1;
    variant->size = 0;
    return OZMERROR_SUCCESS;
}

OZMERROR ozmdbVariantAllocate(OZMDBVariant* variant) {
    if (!isLong(*variant)) return OZMERROR_INAPPROPRIATE_CALL;
    variant->head = OZMDB_NO_LOCATION;  // The new bytes are no stored value.
    return heap_value::allocate(variant->value, variant->size, variant->head) ? OZMERROR_SUCCESS
                                                                              : OZMERROR_OUT_OF_MEMORY;
}

// ---- Setting

OZMERROR ozmdbVariantSet(OZMDBVariant* variant, uint32_t code, const void* data, uint32_t size) {
    if (isFixed(code)) return ozmdbVariantSetPrimitive(variant, code, data);
    if (isTerminatedString(code)) return ozmdbVariantSetString(variant, code, data);
    return ozmdbVariantSetBinary(variant, code, data, size);
}

OZMERROR ozmdbVariantSetPrimitive(OZMDBVariant* variant, uint32_t code, const void* data) {
    if (!isFixed(code)) return OZMERROR_INVALID_PARAMETER;
    retype(*variant, code);
    if (!data) return OZMERROR_SUCCESS;
    variant->isNull = 0;
    variant->size = kFixedSizes[code];
    std::memmove(variant->value, data, variant->size);
    return OZMERROR_SUCCESS;
}

OZMERROR ozmdbVariantSetString(OZMDBVariant* variant, uint32_t code, const void* text) {
    switch (code) {
        case OZMDB_VARIANT_NARROW_STRING: return setTerminated<char>(*variant, code, text);
        case OZMDB_VARIANT_UTF8_STRING: return setUtf8(*variant, static_cast<const char16_t*>(text));
        case OZMDB_VARIANT_WIDE_STRING:
        case OZMDB_VARIANT_SIZED_WIDE_STRING: return setTerminated<char16_t>(*variant, code, text);
        default: return isKnown(code) ? setBytes(*variant, code, nullptr, 0) : OZMERROR_INVALID_PARAMETER;
    }
}

OZMERROR ozmdbVariantSetBinary(OZMDBVariant* variant, uint32_t code, const void* data, uint32_t size) {
    if (!isKnown(code) || (isFixed(code) && size > 0)) return OZMERROR_INVALID_PARAMETER;
    return setBytes(*variant, code, data, size);
}

OZMERROR ozmdbVariantSetID(OZMDBVariant* variant, const OZMDBID* id) {
    OZMDBID value{};
    ozmdbIDCopy(&value, id);
    return ozmdbVariantSetPrimitive(variant, OZMDB_VARIANT_ID, &value);
}

// ---- Getting

OZMERROR ozmdbVariantGetType(const OZMDBVariant* variant, uint32_t* code) {
    *code = variant->type;
    return OZMERROR_SUCCESS;
}

OZMERROR ozmdbVariantGetSize(const OZMDBVariant* variant, uint32_t* size) {
    *size = variant->size;
    return OZMERROR_SUCCESS;
}

OZMERROR ozmdbVariantGetID(const OZMDBVariant* variant, OZMDBID* id) {
    OZMDBID value;
    std::memcpy(&value, variant->value, sizeof(value));
    return ozmdbIDCopy(id, &value);
}

OZMERROR ozmdbVariantGetDataPointer(const OZMDBVariant* variant, const void** data) {
    if (!isKnown(variant->type)) return OZMERROR_OBJECT_INVALID;
    const void* found = nullptr;
    if (variant->isNull) {
        if (variant->size != 0) return OZMERROR_OBJECT_INVALID;
    } else if (isFixed(variant->type)) {
        if (variant->size != kFixedSizes[variant->type]) return OZMERROR_OBJECT_INVALID;
        found = variant->value;
    } else {
        found = isLong(*variant) ? heap_value::find(variant->value, variant->size, variant->head)
                                 : roomOf(*variant);
        if (!found) return OZMERROR_OBJECT_INVALID;
    }
    *data = found;
    return OZMERROR_SUCCESS;
}

OZMERROR ozmdbVariantGetData(const OZMDBVariant* variant, void* buffer, uint32_t* size) {
    const void* data = nullptr;
    OZM_TRY(ozmdbVariantGetDataPointer(variant, &data));
    if (variant->type == OZMDB_VARIANT_UTF8_STRING)
        return getAsWide({static_cast<const char*>(data), variant->size}, buffer, *size);

    if (*size < variant->size) return OZMERROR_BUFFER_TOO_SMALL;
    if (data) std::memcpy(buffer, data, variant->size);
    *size = variant->size;
    return OZMERROR_SUCCESS;
}

// ---- In the file

OZMERROR ozmdbVariantInsertRecord(OZMDBVariant* variant) {
    if (!isLong(*variant)) return OZMERROR_INAPPROPRIATE_CALL;
    if (!canBeStoredLong(variant->type)) return OZMERROR_FAILURE;
    const char* data = heap_value::find(variant->value, variant->size, variant->head);
    if (!data) return OZMERROR_OBJECT_INVALID;
    const OZMDBIndexRecord before = variant->head;
    OZM_TRY(storedValues.store({data, variant->size}, variant->head));
    heap_value::bind(variant->value, variant->size, before, variant->head);
    return OZMERROR_SUCCESS;
}

OZMERROR ozmdbVariantGetRecord(OZMDBVariant* variant) {
    if (!isLong(*variant)) return OZMERROR_INAPPROPRIATE_CALL;
    char* data = nullptr;
    return heap_value::load(variant->value, variant->size, storedValues, variant->head, data);
}

OZMERROR ozmdbVariantDeleteRecord(const OZMDBVariant* variant) {
    return isLong(*variant) ? storedValues.erase(variant->head, variant->size) : OZMERROR_INAPPROPRIATE_CALL;
}

OZMERROR ozmdbVariantUpdateRecord() {
    return OZMERROR_NOT_IMPLEMENTED;
}
