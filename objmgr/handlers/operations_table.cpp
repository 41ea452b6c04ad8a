#include "handlers/operations_table.h"

#include "modules/indications.h"
#include "modules/repository.h"
#include "modules/security.h"

namespace kelvor::objmgr {

constinit KelvorHandle operationsTable = {
    .ozm_CreateNamespace = ozm_CreateNamespace,
    .ozm_DeleteNamespace = ozm_DeleteNamespace,
    .ozm_EnumNamespace = ozm_EnumNamespace,
    .ozm_EnumClassNames = ozm_EnumClassNames,
    .ozm_EnumClasses = ozm_EnumClasses,
    .ozm_DeleteQualifierType = ozm_DeleteQualifierType,
    .ozm_GetQualifierType = ozm_GetQualifierType,
    .ozm_SetQualifierType = ozm_SetQualifierType,
    .ozm_EnumQualTypes = ozm_EnumQualTypes,
    .ozm_CreateClass = ozm_CreateClass,
    .ozm_DeleteClass = ozm_DeleteClass,
    .ozm_GetClass = ozm_GetClass,
    .ozm_SetClass = ozm_SetClass,
    .ozm_GetProperty = ozm_GetProperty,
    .ozm_SetProperty = ozm_SetProperty,
    .ozm_SetInstance = ozm_SetInstance,
    .ozm_CreateInstance = ozm_CreateInstance,
    .ozm_DeleteInstance = ozm_DeleteInstance,
    .ozm_EnumInstances = ozm_EnumInstances,
    .ozm_EnumInstanceNames = ozm_EnumInstanceNames,
    .ozm_GetInstance = ozm_GetInstance,
    .ozm_ExecQuery = ozm_ExecQuery,
    .ozm_InvokeMethod = ozm_InvokeMethod,
    .ozm_Associators = ozm_Associators,
    .ozm_AssociatorNames = ozm_AssociatorNames,
    .ozm_References = ozm_References,
    .ozm_ReferenceNames = ozm_ReferenceNames,
    .ozm_DeliverIndication = ozm_DeliverIndication,
    .ozm_RemoveIndicationListener = ozm_RemoveIndicationListener,
    .ozm_IsIndicationServiceRunning = ozm_IsIndicationServiceRunning,
    .repository = &repository,
    .security = &security,
    .ozm_getUserName = ozm_getUserName,
    .ozm_setUserName = ozm_setUserName,
    .ozm_getRoleName = ozm_getRoleName,
    .ozm_setRoleName = ozm_setRoleName,
};

}  // namespace kelvor::objmgr
