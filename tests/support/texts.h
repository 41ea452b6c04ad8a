// Texts and byte strings that are too long or too binary to be written out.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

namespace kelvor::test {

/// Of a narrow or a wide text.
template <typename Text>
auto repeated(const Text& text, size_t times) {
    decltype(std::basic_string(text)) whole;
    while (times-- > 0) whole += text;
    return whole;
}

/// The bytes of the numbers, as files and serializers store them.
inline std::string words(std::initializer_list<uint32_t> values) {
    return {reinterpret_cast<const char*>(values.begin()), values.size() * sizeof(uint32_t)};
}

}  // namespace kelvor::test
