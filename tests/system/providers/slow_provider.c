// Any method creates the file "entered" in the working directory and returns once "released" exists.
#include <stdio.h>
#include <unistd.h>

#include "cmpi/cmpi.h"

// Holds a call inside the provider under the control of two files: the method reports its arrival
// with one, waits for the other and then answers 0.
static const CMPIBroker* broker;

static CMPIStatus SlowMethodCleanup(CMPIMethodMI* mi, const CMPIContext* context, CMPIBoolean terminating) {
    (void)mi, (void)context, (void)terminating;
    CMReturn(CMPI_RC_OK);
}

static CMPIStatus SlowInvokeMethod(CMPIMethodMI* mi, const CMPIContext* context, const CMPIResult* result,
                                   const CMPIObjectPath* path, const char* method, const CMPIArgs* in,
                                   CMPIArgs* out) {
    (void)mi, (void)context, (void)path, (void)method, (void)in, (void)out;
    // Comes before the wait, so whoever sees the file knows that the call is being held. The loop
    // looks every 2 ms and has no time limit.
    fclose(fopen("entered", "w"));
    while (access("released", F_OK) != 0) usleep(2000);

    const CMPIUint32 done = 0;
    CMReturnData(result, &done, CMPI_uint32);
    CMReturnDone(result);
    CMReturn(CMPI_RC_OK);
}

CMMethodMIStub(Slow, TestSlowProvider, broker, CMNoHook)
