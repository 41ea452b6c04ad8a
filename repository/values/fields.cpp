/*
 * Turns raw bytes into CIM values of fixed width and steps through the fields of a serializer.
 */
#include "values/fields.h"

#include "values/making.h"

namespace kelvor::repo {

OZMERROR makeFixedValue(const FixedType& fixed, std::string_view bytes, CIMValue** value) {
    if (bytes.empty()) return deliver(newCIMValueNULL(fixed.type), value);
    if (bytes.size() < fixed.width) return OZMERROR_INVALID_FORMAT;
    // The bytes may lie at any address, so they are copied into aligned storage. Bytes beyond the
    // width are ignored: a 4-byte type takes the first 4 of 8, but refuses 3.
    CIMData aligned{};
    std::memcpy(&aligned, bytes.data(), fixed.width);
    return deliver(newCIMValue(fixed.type, &aligned), value);
}

OZMERROR readField(OZMSERIALIZER* serializer, uint32_t* index, std::string_view& bytes) {
    const void* data = nullptr;
    uint32_t length = 0;
    const OZMERROR read = ozmSerializerGetField(serializer, *index, &data, &length);
    // Running past the last field means that the stored data is malformed. The index moves only
    // after a successful read.
    if (read != OZMERROR_SUCCESS) return read == OZMERROR_NOT_IN_RANGE ? OZMERROR_INVALID_FORMAT : read;
    bytes = {static_cast<const char*>(data), length};
    ++*index;
    return OZMERROR_SUCCESS;
}

}  // namespace kelvor::repo
