// The validity tests, which accept everything: callers test for NULL themselves.
#include "cimapi/conveniences.h"

// The parameter has no name because it is never looked at: NULL gets 1 like anything else. A
// result of 1 therefore says nothing about whether the argument may be dereferenced.
#define ALWAYS_VALID(function, Argument) \
    int function(Argument) {             \
        return 1;                        \
    }

// Callers depend on these exact names, isValidCIMQualfierList with its spelling included, so
// renaming one breaks them. A test that began to refuse arguments would also change what callers
// see, as until now no call has answered 0.
ALWAYS_VALID(isValidCIMClass, const CIMClass*)
ALWAYS_VALID(isValidCIMInstance, const CIMInstance*)
ALWAYS_VALID(isValidCIMMethod, const CIMMethod*)
ALWAYS_VALID(isValidCIMObjectPath, const CIMObjectPath*)
ALWAYS_VALID(isValidCIMProperty, const CIMProperty*)
ALWAYS_VALID(isValidCIMQualifier, const CIMQualifier*)
ALWAYS_VALID(isValidCIMQualifierType, const CIMQualifierType*)
ALWAYS_VALID(isValidCIMString, const CIMString*)
ALWAYS_VALID(isValidCIMValue, const CIMValue*)
ALWAYS_VALID(isValidReturnCode, const ReturnCode*)
ALWAYS_VALID(isValidType, CIMType)

ALWAYS_VALID(isValidCIMClassList, const CIMList*)
ALWAYS_VALID(isValidCIMInstanceList, const CIMList*)
ALWAYS_VALID(isValidCIMMethodList, const CIMList*)
ALWAYS_VALID(isValidCIMObjectPathList, const CIMList*)
ALWAYS_VALID(isValidCIMPropertyList, const CIMList*)
ALWAYS_VALID(isValidCIMQualfierList, const CIMList*)
ALWAYS_VALID(isValidCIMQualfierTypeList, const CIMList*)
ALWAYS_VALID(isValidCIMStringList, const CIMList*)
ALWAYS_VALID(isValidListParam, const CIMList*)
ALWAYS_VALID(isValidListSIMPLE, const CIMList*)
ALWAYS_VALID(isValidListSTRICT, const CIMList*)
ALWAYS_VALID(isValidListVERYSTRICT, const CIMList*)
