// Where C types and Java types meet: CMPI values to and from Java's CMPIValue.
#pragma once

#include "cmpi/cmpift.h"
#include "runtime/virtual_machine.h"

namespace kelvor::jni {

/// Null for the types null and class, and for a scalar other than a text that has no value.
LocalRef createValueFromCMPIValue(const char* name, const CMPIValue* value, CMPIType type);

/// Null is a null value.
CMPIData getCMPIDataFromCMPIValue(const LocalRef& value);

/// The same where Java must have answered with a value, so that null is a failure.
CMPIData requiredData(const LocalRef& value);

/// Stores the value's name, if there is a place for it and a value.
void storeName(const LocalRef& value, CMPIString** place);

}  // namespace kelvor::jni
