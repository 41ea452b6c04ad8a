//     0         4             8              12
//     | "SZR\0" | field count | total length | length | bytes ... | length | bytes ... |
//
// Every number is a little-endian u32, and nothing is aligned.
#include "ozmlib/serializer.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "object_name.h"
#include "ozmlib/memory.h"

using namespace kelvor;

namespace {

static_assert(std::endian::native == std::endian::little);

struct Header {
    base::ObjectTag tag;
    uint32_t count;
    uint32_t total;
};
static_assert(sizeof(Header) == 12);

constexpr Header kEmptyHeader{{"SZR"}, 0, sizeof(Header)};
constexpr uint32_t kLengthSize = sizeof(uint32_t);

template <typename T>
T load(const std::byte* bytes) {
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

/// Subtracts and never adds, so that no stored length can wrap.
bool isValid(const std::byte* buffer, uint32_t size) {
    if (size < sizeof(Header)) return false;
    const auto header = load<Header>(buffer);
    if (header.tag != kEmptyHeader.tag || header.total < sizeof(Header) || header.total > size) return false;

    uint32_t left = header.total - sizeof(Header);
    for (uint32_t i = 0; i < header.count; ++i) {
        if (left < kLengthSize) return false;
        const auto length = load<uint32_t>(buffer + (header.total - left));
        if (length > left - kLengthSize) return false;
        left -= kLengthSize + length;
    }
    return left == 0;
}

/// Where a field's length word lies.
struct Position {
    uint32_t index = 0;
    uint32_t offset = sizeof(Header);
};

}  // namespace

struct OZMSERIALIZER {
    Header header = kEmptyHeader;  // Also at the start of the buffer, once there is one.
    OwnedBlock<std::byte> buffer;
    size_t capacity = 0;
    Position lastRead;

    OZMSerializerField fieldAt(Position position) const {
        const std::byte* field = buffer.get() + position.offset;
        return {position.index, load<uint32_t>(field), field + kLengthSize};
    }

    Position after(Position position) const {
        return {position.index + 1, position.offset + kLengthSize + fieldAt(position).length};
    }
};

namespace {

OwnedBlock<std::byte> allocateBuffer(size_t size) {
    return OwnedBlock<std::byte>(static_cast<std::byte*>(gc::allocate(size, gc::Kind::PointerFree)));
}

const void* dataOrNull(const OZMSerializerField& field) {
    return field.length > 0 ? field.data : nullptr;
}

struct FieldCursor {
    const OZMSERIALIZER* serializer;
    Position position;

    OZMERROR first() {
        position = {};
        return OZMERROR_SUCCESS;
    }

    OZMERROR next() {
        if (position.index + 1 >= serializer->header.count) return OZMERROR_AT_END;
        position = serializer->after(position);
        return OZMERROR_SUCCESS;
    }

    OZMERROR getItem(void* buffer, uint32_t) const {
        *static_cast<OZMSerializerField*>(buffer) = serializer->fieldAt(position);
        return OZMERROR_SUCCESS;
    }
};

}  // namespace

OZMERROR ozmSerializerCreate(OZMSERIALIZER** serializer) {
    return createHandle(serializer);
}

OZMERROR ozmSerializerOpen(const void* buffer, OZMSERIALIZER** serializer) {
    return ozmSerializerOpenBounded(buffer, UINT32_MAX, serializer);
}

OZMERROR ozmSerializerOpenBounded(const void* buffer, uint32_t size, OZMSERIALIZER** serializer) {
    const auto* bytes = static_cast<const std::byte*>(buffer);
    if (!bytes || !isValid(bytes, size)) return OZMERROR_INVALID_FORMAT;

    const auto header = load<Header>(bytes);
    OwnedBlock<std::byte> copy = allocateBuffer(header.total);
    if (!copy) return OZMERROR_OUT_OF_MEMORY;
    std::memcpy(copy.get(), bytes, header.total);
    return createHandle(serializer, header, std::move(copy), header.total);
}

OZMERROR ozmSerializerClose(OZMSERIALIZER* serializer) {
    deleteHandle(serializer);
    return OZMERROR_SUCCESS;
}

OZMERROR ozmSerializerInsert(OZMSERIALIZER* serializer, const void* data, uint32_t length) {
    constexpr size_t kFirstCapacity = 128;
    Header& header = serializer->header;
    const size_t total = size_t{header.total} + kLengthSize + length;
    if (total > UINT32_MAX) return OZMERROR_OUT_OF_MEMORY;

    OwnedBlock<std::byte> outgrown;  // Freed last: data may point into it.
    if (total > serializer->capacity) {
        const size_t capacity = std::max({total, 2 * serializer->capacity, kFirstCapacity});
        OwnedBlock<std::byte> grown = allocateBuffer(capacity);
        if (!grown) return OZMERROR_OUT_OF_MEMORY;
        if (serializer->buffer) std::memcpy(grown.get(), serializer->buffer.get(), header.total);
        outgrown = std::exchange(serializer->buffer, std::move(grown));
        serializer->capacity = capacity;
    }

    std::byte* field = serializer->buffer.get() + header.total;
    std::memcpy(field, &length, kLengthSize);
    if (data) {
        std::memcpy(field + kLengthSize, data, length);
    } else {
        std::memset(field + kLengthSize, 0, length);
    }
    ++header.count;
    header.total = static_cast<uint32_t>(total);
    std::memcpy(serializer->buffer.get(), &header, sizeof header);
    return OZMERROR_SUCCESS;
}

OZMERROR ozmSerializerGetData(OZMSERIALIZER* serializer, const void** buffer, uint32_t* length) {
    *buffer = serializer->buffer.get();
    *length = serializer->buffer ? serializer->header.total : 0;
    return OZMERROR_SUCCESS;
}

OZMERROR ozmSerializerDetach(OZMSERIALIZER* serializer, void** buffer, uint32_t* length) {
    *length = serializer->buffer ? serializer->header.total : 0;
    *buffer = serializer->buffer.release();
    return ozmSerializerClose(serializer);
}

OZMERROR ozmSerializerGetFields(OZMSERIALIZER* serializer, uint32_t* count) {
    *count = serializer->header.count;
    return OZMERROR_SUCCESS;
}

OZMERROR ozmSerializerGetField(OZMSERIALIZER* serializer, uint32_t index, const void** data,
                               uint32_t* length) {
    if (index >= serializer->header.count) return OZMERROR_NOT_IN_RANGE;
    Position& position = serializer->lastRead;
    if (index < position.index) position = {};
    while (position.index < index) position = serializer->after(position);

    const OZMSerializerField field = serializer->fieldAt(position);
    *data = dataOrNull(field);
    *length = field.length;
    return OZMERROR_SUCCESS;
}

OZMERROR ozmSerializerParse(OZMSERIALIZER* serializer, OZMSERIALIZERCALLBACK callback, void* userData) {
    for (Position position; position.index < serializer->header.count;
         position = serializer->after(position)) {
        const OZMSerializerField field = serializer->fieldAt(position);
        if (!callback(field.index, dataOrNull(field), field.length, userData)) break;
    }
    return OZMERROR_SUCCESS;
}

OZMERROR ozmSerializerEnumerate(OZMSERIALIZER* serializer, OZMENUMERATOR** enumerator) {
    if (serializer->header.count == 0) return OZMERROR_NOT_FOUND;
    // No room for the cursor is OZMERROR_FAILURE here; no room for the enumerator stays out of memory.
    return makeEnumerator(FieldCursor{serializer, {}}, enumerator, kCursorFuncs<FieldCursor>,
                          OZMERROR_FAILURE);
}
