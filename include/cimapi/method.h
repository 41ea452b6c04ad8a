// The declaration of a method. Its parameters are properties whose values carry their types.
#pragma once

#include "cimapi/list.h"

/// Only the name is required.
OZM_API CIMMethod* newMethod(CIMString* name, CIMString* classOrigin, uint32_t propagated,
                             CIMList* qualifiers, CIMType returnType, CIMList* parameters);
/// The mark of setMethodOverride is not copied.
OZM_API CIMMethod* copyCIMMethod(const CIMMethod* method);
OZM_API void freeMethod(CIMMethod* method);
OZM_API int isValidCIMMethod(const CIMMethod* method);

OZM_API CIMString* getMethodName(const CIMMethod* method);
OZM_API CIMString* getCIMMethodNameVoid(const void* method);
OZM_API CIMString* getMethodOrigin(const CIMMethod* method);
OZM_API ReturnCode* setMethodOrigin(CIMMethod* method, CIMString* classOrigin);
OZM_API uint32_t isMethodPropagated(const CIMMethod* method);
OZM_API ReturnCode* setMethodPropagated(CIMMethod* method, uint32_t propagated);
OZM_API CIMType getMethodRetType(const CIMMethod* method);
OZM_API ReturnCode* setMethodRetCode(CIMMethod* method, CIMType returnType);
/// 1 when it is marked, or has an OVERRIDE qualifier of any value, which then marks it.
OZM_API int methodIsOverride(const CIMMethod* method);
OZM_API CIMMethod* setMethodOverride(CIMMethod* method);

/// Adding replaces a namesake in its place; removing frees, or answers CIM_ERR_NOT_FOUND.
OZM_API CIMList* methodGetQualifiers(const CIMMethod* method);
OZM_API CIMQualifier* methodGetQualifier(const CIMMethod* method, const CIMString* name);
OZM_API ReturnCode* methodAddQualifier(CIMMethod* method, CIMQualifier* qualifier);
OZM_API ReturnCode* methodRemoveQualifer(CIMMethod* method, const CIMString* name);
OZM_API CIMList* methodGetParameters(const CIMMethod* method);
OZM_API CIMProperty* methodGetParameter(const CIMMethod* method, const CIMString* name);
OZM_API ReturnCode* methodAddParameter(CIMMethod* method, CIMProperty* parameter);
OZM_API ReturnCode* methodRemoveParameter(CIMMethod* method, const CIMString* name);

CIM_DECLARE_LIST(CIMMethod);
OZM_API CIMList* copyCIMMethodList(const CIMList* list);
OZM_API int isEmptyCIMMethodList(const CIMList* list);
OZM_API uint32_t getCIMMethodListLength(const CIMList* list);
OZM_API int isValidCIMMethodList(const CIMList* list);
OZM_API CIMMethod* getMethodByName(const CIMList* list, const CIMString* name);
OZM_API ReturnCode* replaceInCIMMethodListByName(CIMList* list, const CIMString* name, CIMMethod* element);
OZM_API ReturnCode* removeFromCIMMethodList(CIMList* list, const CIMString* name);
