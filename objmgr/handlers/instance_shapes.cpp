/*
 * Cuts instances down to the properties of one class. The class is read through ozm_GetClass with
 * localOnly off, so inherited properties count, and its property names become the filter.
 */
#include "handlers/instance_shapes.h"

#include "handlers/operations_table.h"
#include "platform/commonkit.h"

namespace kelvor::objmgr {

ReturnCode* propertyNamesOf(CIMObjectPath* classPath, OwnedList<CIMString>& names) {
    OwnedClass cimClass;
    CIM_TRY(ozm_GetClass(classPath, /*localOnly=*/0, /*includeQualifiers=*/0, /*includeClassOrigin=*/0,
                         /*propertyNames=*/nullptr, out(cimClass)));
    OwnedList<CIMString> listed(newList(kListString));
    if (!listed) return outOfMemory();
    for (const CIMProperty* property : elements<CIMProperty>(cimClass->properties))
        CIM_TRY(append(listed.get(), OwnedString(copyCIMString(property->name))));
    // Assigned only when the list is complete, so a failure leaves names as it was.
    names = std::move(listed);
    return success();
}

void keepOnly(CIMList* names, CIMList* instances) {
    if (!names) return;
    for (CIMInstance* instance : elements<CIMInstance>(instances))
        applyInstPropertyListFilter(names, &instance);
}

}  // namespace kelvor::objmgr
