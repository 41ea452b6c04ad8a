// The four tables that every provider's broker points to.
#pragma once

#include "cmpi/cmpift.h"

namespace kelvor::jni {

extern const CMPIBrokerFT kUpCallTable;
extern const CMPIBrokerEncFT kFactoryTable;
extern const CMPIBrokerExtFT kSystemTable;
extern const CMPIBrokerMemFT kMemoryTable;

}  // namespace kelvor::jni
