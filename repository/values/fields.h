// Single fields of a serializer, and the types whose values fill exactly one.
#pragma once

#include <array>
#include <cstring>
#include <string_view>

#include "cimapi/records.h"
#include "ozmlib/serializer.h"

namespace kelvor::repo {

/// The count of a list that is not there.
inline constexpr uint32_t kNoList = 0xFFFFFFFF;

/// The flags of a serialized property.
inline constexpr uint32_t kSerializedKey = 1;
inline constexpr uint32_t kSerializedPropagated = 2;
inline constexpr uint32_t kSerializedReference = 4;

struct FixedType {
    CIMType type;
    uint32_t variantCode;
    uint32_t width;
};

inline constexpr std::array<FixedType, 12> kFixedTypes = {{
    {kTypeBoolean, 2, 4},
    {kTypeChar16, 4, 2},
    {kTypeUint8, 5, 1},
    {kTypeSint8, 6, 1},
    {kTypeUint16, 7, 2},
    {kTypeSint16, 8, 2},
    {kTypeUint32, 9, 4},
    {kTypeSint32, 10, 4},
    {kTypeUint64, 11, 8},
    {kTypeSint64, 12, 8},
    {kTypeReal32, 13, 4},
    {kTypeReal64, 14, 8},
}};

/// NULL for a type whose values have no fixed width.
constexpr const FixedType* fixedTypeOf(CIMType type) {
    for (const FixedType& fixed : kFixedTypes) {
        if (fixed.type == type) return &fixed;
    }
    return nullptr;
}

/// The data of a value of fixed width, or NULL for a null one.
inline const void* numberIn(const CIMValue& value) {
    return value.isNull ? nullptr : &value.data;
}

/// A value from the leading bytes of a field or a variant; null when there are none.
OZMERROR makeFixedValue(const FixedType& fixed, std::string_view bytes, CIMValue** value);

inline OZMERROR writeWord(uint32_t word, OZMSERIALIZER* serializer) {
    return ozmSerializerInsert(serializer, &word, sizeof(word));
}

/// These two read the field at the index and step over it. OZMERROR_INVALID_FORMAT when there is none.
OZMERROR readField(OZMSERIALIZER* serializer, uint32_t* index, std::string_view& bytes);

template <typename Word>
OZMERROR readWord(OZMSERIALIZER* serializer, uint32_t* index, Word& word) {
    static_assert(sizeof(Word) == sizeof(uint32_t));
    std::string_view bytes;
    OZM_TRY(readField(serializer, index, bytes));
    if (bytes.size() < sizeof(word)) return OZMERROR_INVALID_FORMAT;
    std::memcpy(&word, bytes.data(), sizeof(word));
    return OZMERROR_SUCCESS;
}

/// A stored text up to its terminator, if it has one.
constexpr std::string_view beforeTerminator(std::string_view bytes) {
    return bytes.substr(0, bytes.find('\0'));
}

/// Counts how deep values lie within values, so that no input can use up the stack.
class [[nodiscard]] Nesting {
public:
    Nesting() { ++depth_; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;
    ~Nesting() { --depth_; }

    OZMERROR check() const { return depth_ > kMaxDepth ? OZMERROR_OBJECT_TOO_BIG : OZMERROR_SUCCESS; }

private:
    static constexpr int kMaxDepth = 100;
    static inline thread_local int depth_ = 0;
};

}  // namespace kelvor::repo
