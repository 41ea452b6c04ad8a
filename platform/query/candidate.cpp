#include "candidate.h"

#include <utility>

namespace kelvor::query {
namespace {

// Type words of our own, which no operator accepts.
constexpr uint16_t kObjectVariant = 0x20;  ///< Points to the path of an embedded instance or a reference.
constexpr uint16_t kOpaqueVariant = 0x21;  ///< A whole array, or an embedded class.

bool isNull(const CIMValue* value) {
    return !value || value->isNull;
}

/// An empty text is a text, not a null: only the value's null flag makes a null.
OZMVARIANT textVariant(std::u16string_view text, uint16_t type = OZMVARIANT_STRING) {
    const char16_t* terminated = text.empty() ? u"" : text.data();
    return {type, static_cast<uint32_t>(text.size()), {.string = terminated}};
}

/// A property that the instance lacks is null.
OZMVARIANT variantOf(const CIMValue* value) {
    if (isNull(value)) return {OZMCQL_NULL_BIT};
    const CIMData& data = value->data;
    const auto plain = [&](uint16_t type) { return OZMVARIANT{type, 0, {.uint64 = data.uint64}}; };
    switch (value->type) {
        case kTypeUint8: return plain(OZMVARIANT_UINT8);
        case kTypeSint8: return plain(OZMVARIANT_SINT8);
        case kTypeChar16: return {OZMCQL_CHAR16, 0, {.uint16 = data.char16}};
        case kTypeUint16: return plain(OZMVARIANT_UINT16);
        case kTypeSint16: return plain(OZMVARIANT_SINT16);
        case kTypeUint32: return plain(OZMVARIANT_UINT32);
        case kTypeSint32: return plain(OZMVARIANT_SINT32);
        case kTypeUint64: return plain(OZMVARIANT_UINT64);
        case kTypeSint64: return plain(OZMVARIANT_SINT64);
        case kTypeReal32: return plain(OZMVARIANT_REAL32);
        case kTypeReal64: return plain(OZMVARIANT_REAL64);
        case kTypeBoolean: return plain(OZMVARIANT_BOOLEAN);
        case kTypeString: return textVariant(viewOf(data.string));
        case kTypeDateTime: return textVariant(viewOf(data.dateTime), OZMCQL_DATETIME);
        case kTypeReference: return {kObjectVariant, 0, {.pointer = data.reference}};
        case kTypeObject: return {kObjectVariant, 0, {.pointer = data.instance->objectPath}};
        default: return {kOpaqueVariant};
    }
}

const CIMValue* valueOf(const CIMInstance& instance, const OZMCQLSYMBOL& symbol) {
    const CIMProperty* property = findByName<CIMProperty>(instance.properties, symbol.propertyName);
    return property ? property->value : nullptr;
}

Candidate& candidateOf(const OZMCQLPARSER* parser) {
    return *static_cast<Candidate*>(parser->context.instance);
}

}  // namespace

OZMERROR Candidate::isA(OZMCQLPARSER* parser, const OZMVARIANT* value, const OZMCQLSYMBOL* classSymbol) {
    if (value->type != kObjectVariant) return OZMERROR_TYPE_MISMATCH;
    const auto* path = static_cast<const CIMObjectPath*>(value->value.pointer);
    bool derives = false;
    OZM_TRY(candidateOf(parser).schema_.derivesFrom(getObjectPathName(path), *classSymbol, derives));
    return derives ? OZMERROR_SUCCESS : OZMERROR_TYPE_MISMATCH;
}

OZMERROR Candidate::propertyType(OZMCQLPARSER* parser, const OZMCQLSYMBOL* symbol, const OZMCQLSYMBOL* member,
                                 uint16_t* type) {
    const CIMValue* value = nullptr;
    OZM_TRY(candidateOf(parser).find(*symbol, member, value));
    *type = value && isArrayType(value->type) ? OZMCQL_ARRAY_BIT : variantOf(value).type;
    return OZMERROR_SUCCESS;
}

OZMERROR Candidate::propertyValue(OZMCQLPARSER* parser, const OZMCQLSYMBOL* symbol,
                                  const OZMCQLSYMBOL* member, OZMVARIANT* result) {
    Candidate& candidate = candidateOf(parser);
    const CIMValue* value = nullptr;
    OZM_TRY(candidate.find(*symbol, member, value));
    if (const int32_t index = (member ? member : symbol)->arrayIndex; index != OZMCQL_WHOLE_VALUE) {
        value = candidate.elementAt(value, index);
        if (!value) return OZMERROR_NOT_IN_RANGE;
    }
    *result = variantOf(value);
    return OZMERROR_SUCCESS;
}

/// Gives NULL for a property that is missing, and for any member of a null.
OZMERROR Candidate::find(const OZMCQLSYMBOL& symbol, const OZMCQLSYMBOL* member,
                         const CIMValue*& value) const {
    // The engine names one enclosing property only, so the "a" of "a.b.c" is not known.
    if (symbol.flags & OZMCQLSYMBOL_EMBEDDED) return OZMERROR_NOT_IMPLEMENTED;
    value = valueOf(instance_, symbol);
    if (!member) return OZMERROR_SUCCESS;

    const CIMValue* holder = std::exchange(value, nullptr);
    if (isNull(holder)) return OZMERROR_SUCCESS;
    switch (holder->type) {
        case kTypeObject: value = valueOf(*holder->data.instance, *member); return OZMERROR_SUCCESS;
        case kTypeReference:
        case kTypeClass:
        case arrayOf(kTypeObject): return OZMERROR_NOT_IMPLEMENTED;
        default: return OZMERROR_TYPE_MISMATCH;
    }
}

/// NULL past the end. A single value is its own only element, and a null has none.
const CIMValue* Candidate::elementAt(const CIMValue* value, int32_t index) {
    if (isNull(value)) return nullptr;
    if (!isArrayType(value->type)) return index == 0 ? value : nullptr;

    const CIMList* array = value->data.array;
    Cursor& cursor = cursors_.front();
    if (cursor.array != array) std::swap(cursor, cursors_.back());
    if (cursor.array != array || cursor.index > index) cursor = {array, getFirst(array), 0};
    for (; cursor.node && cursor.index < index; ++cursor.index) cursor.node = getNext(cursor.node);
    return cursor.node ? static_cast<const CIMValue*>(cursor.node->element) : nullptr;
}

}  // namespace kelvor::query
