// Any method forces a collection in the server, and overwrites what that reclaims.
#include "cmpi/cmpi.h"
#include "support/forced_collections.h"

namespace {

const CMPIBroker* broker;

CMPIStatus CollectingMethodCleanup(CMPIMethodMI*, const CMPIContext*, CMPIBoolean) {
    CMReturn(CMPI_RC_OK);
}

CMPIStatus CollectingInvokeMethod(CMPIMethodMI*, const CMPIContext*, const CMPIResult* result,
                                  const CMPIObjectPath*, const char*, const CMPIArgs*, CMPIArgs*) {
    kelvor::test::collectAndChurn();
    const CMPIValue done = {.uint32 = 0};
    CMReturnData(result, &done, CMPI_uint32);
    return CMReturnDone(result);
}

}  // namespace

CMMethodMIStub(Collecting, TestCollectingProvider, broker, CMNoHook)
