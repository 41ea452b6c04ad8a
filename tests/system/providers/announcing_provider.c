// Its method Announce delivers Count indications of the class Example_DeviceChanged, named n0, n1 and so
// on, into the namespace of its path, and answers how many of them the broker took.
#include <stdio.h>

#include "cmpi/cmpi.h"

// Turns one method call into a run of indications: Count sets the length of the loop, and each
// turn builds an instance from the one class path, hands it to the broker and releases it. The
// stub macro at the end stores the broker pointer here before a call can arrive.
static const CMPIBroker* broker;

static CMPIStatus AnnouncingInvokeMethod(CMPIMethodMI* mi, const CMPIContext* context,
                                         const CMPIResult* result, const CMPIObjectPath* path,
                                         const char* method, const CMPIArgs* in, CMPIArgs* out) {
    (void)mi, (void)method, (void)out;
    const CMPIData count = CMGetArg(in, "Count", NULL);
    if (count.type != CMPI_uint32 || CMIsNullValue(count)) CMReturn(CMPI_RC_ERR_INVALID_PARAMETER);
    const char* nameSpace = CMGetCharPtr(CMGetNameSpace(path, NULL));
    CMPIObjectPath* classPath = CMNewObjectPath(broker, nameSpace, "Example_DeviceChanged", NULL);
    if (!classPath) CMReturn(CMPI_RC_ERR_FAILED);

    CMPIUint32 taken = 0;
    for (CMPIUint32 i = 0; i < count.value.uint32; ++i) {
        CMPIInstance* indication = CMNewInstance(broker, classPath, NULL);
        // Ends the run early, yet the call still succeeds and answers what was taken so far.
        if (!indication) break;
        // Room for the longest name: n, the ten digits of a 32-bit number and the closing NUL make
        // 12.
        char name[16];
        snprintf(name, sizeof name, "n%u", (unsigned)i);
        CMSetProperty(indication, "Name", name, CMPI_chars);
        // The comparison gives 1 or 0, so a refused delivery is left out of the count and the loop
        // goes on.
        taken += CBDeliverIndication(broker, context, nameSpace, indication).rc == CMPI_RC_OK;
        CMRelease(indication);
    }
    CMReturnData(result, &taken, CMPI_uint32);
    CMReturnDone(result);
    CMReturn(CMPI_RC_OK);
}

static CMPIStatus AnnouncingMethodCleanup(CMPIMethodMI* mi, const CMPIContext* context,
                                          CMPIBoolean terminating) {
    (void)mi, (void)context, (void)terminating;
    CMReturn(CMPI_RC_OK);
}

CMMethodMIStub(Announcing, TestAnnouncingProvider, broker, CMNoHook)
