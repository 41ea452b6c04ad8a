// The indication library, or the stubs that stand in for it.
#pragma once

#include "kelvor/handle.h"

namespace kelvor::objmgr {

/// A failure is only logged: the object manager runs on without indications.
void StartIndications(KelvorHandle* table, CIMString* nameSpace);
void stopIndications();

ReturnCode* ozm_DeliverIndication(CIMString* nameSpace, CIMInstance* indication);
ReturnCode* ozm_RemoveIndicationListener(CIMString* listener);
int ozm_IsIndicationServiceRunning();

}  // namespace kelvor::objmgr
