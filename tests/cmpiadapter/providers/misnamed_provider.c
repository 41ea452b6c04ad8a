// A provider library whose factory is named for another provider, as when a stub's second argument
// differs from the name of the file.
#include "cmpi/cmpi.h"

CMPIMethodMI* OtherProvider_Create_MethodMI(const CMPIBroker* broker, const CMPIContext* context,
                                            CMPIStatus* status) {
    (void)broker, (void)context, (void)status;
    return NULL;
}
