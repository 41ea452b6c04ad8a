// The Java side's two numberings of the types: the array codes of CMPIArray and the value codes of
// CMPIValue. They agree up to the code for references.
#pragma once

#include <jni.h>

#include <algorithm>
#include <iterator>

#include "cmpi/cmpidt.h"

namespace kelvor::jni {

inline constexpr CMPIType kTypeOfCode[] = {CMPI_uint8,    CMPI_sint8,   CMPI_uint16, CMPI_sint16,
                                           CMPI_uint32,   CMPI_sint32,  CMPI_uint64, CMPI_sint64,
                                           CMPI_string,   CMPI_boolean, CMPI_real32, CMPI_real64,
                                           CMPI_dateTime, CMPI_char16,  CMPI_ref,    CMPI_instance};

inline constexpr jint kNoArrayCode = -1;
inline constexpr jint kOtherValueCode = 16;  ///< Instances are written with it; it reads as null.
inline constexpr jint kClassValueCode = 17;

/// The array bit alone is no array.
constexpr bool isArrayType(CMPIType type) {
    return type > CMPI_ARRAY;
}

constexpr CMPIType elementType(CMPIType type) {
    return type & ~CMPI_ARRAY;
}

constexpr CMPIType arrayTypeCodeToCMPIType(jint code) {
    return code >= 0 && code < std::ssize(kTypeOfCode) ? kTypeOfCode[code] : CMPI_null;
}

constexpr jint cmpiTypeToArrayTypeCode(CMPIType type) {
    const CMPIType element = elementType(type) == CMPI_chars ? CMPI_string : elementType(type);
    const CMPIType* found = std::find(std::begin(kTypeOfCode), std::end(kTypeOfCode), element);
    return found == std::end(kTypeOfCode) ? kNoArrayCode : static_cast<jint>(found - kTypeOfCode);
}

constexpr CMPIType valueTypeCodeToCMPIType(jint code) {
    return code == kClassValueCode ? CMPI_class : arrayTypeCodeToCMPIType(code);
}

constexpr jint cmpiTypeToValueTypeCode(CMPIType type) {
    if (elementType(type) == CMPI_class) return kClassValueCode;
    const jint code = cmpiTypeToArrayTypeCode(type);
    return code == kNoArrayCode || elementType(type) == CMPI_instance ? kOtherValueCode : code;
}

}  // namespace kelvor::jni
