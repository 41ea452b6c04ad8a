// The name of an instance or an external reference: the 32 bytes of a digest in the room of a
// var-string, whose length then counts pairs of bytes.
#pragma once

#include <array>
#include <cstring>
#include <string_view>

#include "ozmrepository/records.h"

namespace kelvor::repo {

using Digest = std::array<char, 32>;

inline constexpr size_t kDigestOffset = offsetof(OZMREPELEMENT, name) + offsetof(OZMDBVarString, text);
static_assert(sizeof(Digest) <= decltype(OZMREPELEMENT::name)::kRoom);

inline std::string_view digestOf(const OZMREPELEMENT& element) {
    return {reinterpret_cast<const char*>(&element) + kDigestOffset, sizeof(Digest)};
}

inline OZMERROR ozmrepintVarStringCreateBinary(const Digest& digest, OZMREPELEMENT& element) {
    OZM_TRY(ozmdbVarStringAllocate(element.name.kRoom, &element.name.string));
    element.name.string.length = sizeof(Digest) / 2;
    std::memcpy(reinterpret_cast<char*>(&element) + kDigestOffset, digest.data(), digest.size());
    return OZMERROR_SUCCESS;
}

}  // namespace kelvor::repo
