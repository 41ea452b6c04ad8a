// The operation functions. Each reads its parameters, calls one slot of the object manager's table
// and answers with what that gave, or refuses the request before any slot is called.
#pragma once

#include "operations/request.h"

namespace kelvor::cimxml {

/// Runs the operation that a decoded request names, and leaves an answer in the record whatever
/// becomes of it. Throws std::bad_alloc only when there is no memory even for an ERROR.
void dispatch(PoolString& record, CIMXMLMessageData& message, KelvorHandle& handle);

using Operation = void(Request& request);

// schema_operations.cpp
Operation KELVORhdle_enumerateQualifiers, KELVORhdle_getQualifier, KELVORhdle_setQualifier;
Operation KELVORhdle_deleteQualifier, KELVORhdle_enumerateClassNames, KELVORhdle_enumerateClasses;
Operation KELVORhdle_getClass, KELVORhdle_createClass, KELVORhdle_modifyClass, KELVORhdle_deleteClass;

// instance_operations.cpp
Operation KELVORhdle_createInstance, KELVORhdle_setInstance, KELVORhdle_deleteInstance;
Operation KELVORhdle_getInstance, KELVORhdle_enumerateInstances, KELVORhdle_enumerateInstanceNames;
Operation KELVORhdle_getProperty, KELVORhdle_setProperty, KELVORhdle_execQuery;
Operation KELVORhdle_invokeMethod, KELVORhdle_exportIndication;

// association_operations.cpp
Operation KELVORhdle_associators, KELVORhdle_associatorNames, KELVORhdle_references,
    KELVORhdle_referenceNames;

}  // namespace kelvor::cimxml
