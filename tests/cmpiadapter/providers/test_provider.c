// A provider library whose factories ask the test that loaded it for their answer.
#include "cmpi/cmpi.h"

void* (*testFactory)(const char* kind, const CMPIBroker*, const CMPIContext*, const char* name, CMPIStatus*);

#define GENERIC_FACTORY(Kind)                                                                                \
    void* _Generic_Create_##Kind##MI(const CMPIBroker* broker, const CMPIContext* context, const char* name, \
                                     CMPIStatus* status) {                                                   \
        return testFactory ? testFactory(#Kind, broker, context, name, status) : NULL;                       \
    }

GENERIC_FACTORY(Instance)
GENERIC_FACTORY(Association)
GENERIC_FACTORY(Method)
GENERIC_FACTORY(Indication)

// The generic factory must win over this one.
void* TestProvider_Create_InstanceMI(const CMPIBroker* broker, const CMPIContext* context,
                                     CMPIStatus* status) {
    return testFactory ? testFactory("named Instance", broker, context, "", status) : NULL;
}
