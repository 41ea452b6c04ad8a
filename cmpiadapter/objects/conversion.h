// Values on their way between the object model and providers. Both directions copy.
#pragma once

#include "cimapi.h"
#include "cmpi/cmpidt.h"

namespace kelvor::cmpi {

/// What CMPI_chars becomes. Only the elements of a CMPIArray stay narrow text, until the array is stored.
enum class Chars { BecomeString, StayNarrow };

/// CMPI_null for a type that CMPI does not have.
CMPIType toCMPIType(CIMType type);
/// kTypeInvalid for a type that the object model does not have.
CIMType toCIMType(CMPIType type, Chars chars = Chars::BecomeString);

inline bool isStorable(CMPIType type) {
    return toCIMType(type) != kTypeInvalid;
}

/// The state is CMPI_badValue when the value cannot be converted.
CMPIData toData(const CIMValue* value);
/// The same, which reports such a failure.
CMPIData toData(const CIMValue* value, CMPIStatus* status);

inline bool isBad(const CMPIData& data) {
    return (data.state & CMPI_badValue) != 0;
}

/// Empty on failure. A NULL value is a null of its type; CMPI_null is a null of the type nullType.
OwnedValue toValue(const CMPIValue* value, CMPIType type, CIMType nullType = kTypeString,
                   Chars chars = Chars::BecomeString);

}  // namespace kelvor::cmpi
