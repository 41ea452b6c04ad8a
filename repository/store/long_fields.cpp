/*
 * Moves values that outgrow their room between the heap and blocks, and lends out their contents.
 * A value is long when its length reaches its room; head.page then tells whether its blocks exist.
 * Storing and freeing both rely on that mark.
 */
#include "store/long_fields.h"

#include <cstring>

namespace kelvor::repo {
namespace {

bool hasBlocks(const auto& content) {
    return content.head.page != OZMDB_NO_PAGE;
}

}  // namespace

OZMERROR storeBlocks(OZMDBVarString& string) {
    // With a room of 64, a length of 63 stays in the row and 64 goes to blocks.
    if (string.length < string.room) return OZMERROR_SUCCESS;
    // Blocks already written are kept, so an update does not write them twice.
    if (!hasBlocks(string)) OZM_TRY(ozmdbVarStringInsertRecord(&string));
    std::memset(string.text, 0, sizeof(string.text));
    return OZMERROR_SUCCESS;
}

OZMERROR storeBlocks(OZMDBVariant& variant) {
    if (variant.size < variant.room) return OZMERROR_SUCCESS;
    if (!hasBlocks(variant)) OZM_TRY(ozmdbVariantInsertRecord(&variant));
    std::memset(variant.value, 0, sizeof(variant.value));
    return OZMERROR_SUCCESS;
}

void loadBlocks(OZMDBVarString& string) {
    ozmdbVarStringGetRecord(&string);
}

void loadBlocks(OZMDBVariant& variant) {
    ozmdbVariantGetRecord(&variant);
}

void freeBlocks(OZMDBVarString& string) {
    if (hasBlocks(string)) ozmdbVarStringDeleteRecord(&string);
}

void freeBlocks(OZMDBVariant& variant) {
    if (hasBlocks(variant)) ozmdbVariantDeleteRecord(&variant);
}

OZMERROR getText(const OZMDBVarString& string, std::string_view& text) {
    if (string.room == 0) return OZMERROR_OBJECT_INVALID;  // It was wiped when it was read.
    const char* start = nullptr;
    OZM_TRY(ozmdbVarStringGet(&string, &start));
    text = {start, string.length};
    return OZMERROR_SUCCESS;
}

OZMERROR getBytes(const OZMDBVariant& variant, std::string_view& bytes) {
    const void* start = nullptr;
    OZM_TRY(ozmdbVariantGetDataPointer(&variant, &start));
    // Without data the length is 0 whatever size says, so no view spans a null pointer.
    bytes = {static_cast<const char*>(start), start ? variant.size : 0};
    return OZMERROR_SUCCESS;
}

}  // namespace kelvor::repo
