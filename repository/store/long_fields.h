// The fields of a row that can outgrow their room. In memory such a value lies on the heap; in the file
// it lies in blocks, which the tables' one trigger keeps in step with the row.
#pragma once

#include <string_view>

#include "ozmrepository/records.h"

namespace kelvor::repo {

/// Calls visit with each var-string and variant field of a row.
template <typename Row, typename Visit>
void forEachLongField(Row& row, Visit&& visit) {
    if constexpr (requires { row.name; }) visit(row.name);
    if constexpr (requires { row.value; }) visit(row.value);
    if constexpr (requires { row.refRole; }) {
        visit(row.refRole);
        visit(row.associatorRole);
    }
}

template <uint32_t Room>
OZMDBVarString& contentOf(OZMDBVarStringField<Room>& field) {
    return field.string;
}
template <uint32_t Room>
OZMDBVariant& contentOf(OZMDBVariantField<Room>& field) {
    return field.variant;
}

/// Writes the blocks of a long value that has none yet, and wipes its address, which must not reach the
/// file. So it is for a copy of the row that owns the value.
OZMERROR storeBlocks(OZMDBVarString& string);
OZMERROR storeBlocks(OZMDBVariant& variant);

/// A value that cannot be loaded is left without data, which fails whoever reads it.
void loadBlocks(OZMDBVarString& string);
void loadBlocks(OZMDBVariant& variant);

/// Blocks that cannot be freed only take up room.
void freeBlocks(OZMDBVarString& string);
void freeBlocks(OZMDBVariant& variant);

inline void freeHeapData(OZMDBVarString& string) {
    ozmdbVarStringDelete(&string);
}
inline void freeHeapData(OZMDBVariant& variant) {
    ozmdbVariantDeinitialize(&variant);
}

template <typename Row>
void freeHeapDataOf(Row& row) {
    forEachLongField(row, [](auto& field) { freeHeapData(contentOf(field)); });
}

template <typename Row>
void freeBlocksOf(Row& row) {
    forEachLongField(row, [](auto& field) { freeBlocks(contentOf(field)); });
}

template <typename Row>
OZMERROR longFieldsTrigger(OZMDBTrigger operation, OZMERROR result, void* record) {
    OZMERROR answer = OZMERROR_SUCCESS;
    const auto store = [&](auto& field) {
        if (answer == OZMERROR_SUCCESS) answer = storeBlocks(contentOf(field));
    };
    const auto load = [](auto& field) {
        if (field.fits()) return loadBlocks(contentOf(field));
        field = {};  // With a false room, nothing else in it is safe to use.
    };

    Row* row = static_cast<Row*>(record);
    switch (operation) {
        case OZMDBTrigger::BeforeInsert:
        case OZMDBTrigger::BeforeUpdate: forEachLongField(*row, store); break;
        case OZMDBTrigger::AfterInsert:
        case OZMDBTrigger::AfterUpdate:
            if (result != OZMERROR_SUCCESS) freeBlocksOf(*row);
            break;
        case OZMDBTrigger::AfterRead:
            if (result == OZMERROR_SUCCESS) forEachLongField(*row, load);
            break;
        default: break;
    }
    return answer;
}

/// A zeroed row that owns the heap data which is set in it or read into it, once.
template <typename Row>
struct Held : Row {
    Held() : Row() {}
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held() { freeHeapDataOf(*this); }
};

template <uint32_t Room>
OZMERROR setText(OZMDBVarStringField<Room>& field, const char16_t* text) {
    return ozmdbVarStringCreate(Room, &field.string, text);
}

/// Lends the UTF-8 text of a string that was set or read.
OZMERROR getText(const OZMDBVarString& string, std::string_view& text);

/// Lends the bytes of a variant that was set or read; a null one has none.
OZMERROR getBytes(const OZMDBVariant& variant, std::string_view& bytes);

}  // namespace kelvor::repo
