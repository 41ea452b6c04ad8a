// The three slots of CMPIProviderIF that tell a provider which indications are wanted.
#pragma once

#include "cmpihost.h"

namespace kelvor::cmpi {

ReturnCode* cmpi_authorizeIndicationFilter(CMPIProvider* provider, void* unused, CIMSelectExp* filter,
                                           CIMObjectPath* indicationClass, CIMObjectPath* path,
                                           CIMString* owner);
ReturnCode* cmpi_activateIndicationFilter(CMPIProvider* provider, void* unused, CIMSelectExp* filter,
                                          CIMObjectPath* indicationClass, CIMObjectPath* path, int first);
ReturnCode* cmpi_deactivateIndicationFilter(CMPIProvider* provider, void* unused, CIMSelectExp* filter,
                                            CIMObjectPath* indicationClass, CIMObjectPath* path, int last);

}  // namespace kelvor::cmpi
