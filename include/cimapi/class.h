// The declaration of a class. Adding a qualifier, property or method replaces a namesake in its place.
#pragma once

#include "cimapi/list.h"

/// With a path whose members are all NULL.
OZM_API CIMClass* newCIMClassEmpty();
/// The class is not abstract, whatever the qualifiers say: only classAddQualifier makes it so.
OZM_API CIMClass* newCIMClass(CIMString* name, CIMString* nameSpace, CIMString* superClassName,
                              CIMList* qualifiers, CIMList* properties, CIMList* methods);
/// The class needs a name. The host and the keys of its path are not copied.
OZM_API CIMClass* copyCIMClass(const CIMClass* cimClass);
OZM_API void freeCIMClass(CIMClass* cimClass);
OZM_API int isValidCIMClass(const CIMClass* cimClass);

OZM_API CIMString* getClassName(const CIMClass* cimClass);
OZM_API CIMString* getCIMClassNameVoid(const void* cimClass);
OZM_API CIMString* getClassNameSpace(const CIMClass* cimClass);
OZM_API int setClassNameSpace(CIMClass* cimClass, CIMString* nameSpace);
OZM_API int classHasSuper(const CIMClass* cimClass);
OZM_API CIMString* getClassSuperName(const CIMClass* cimClass);
OZM_API ReturnCode* setClassSuperName(CIMClass* cimClass, CIMString* superClassName);

OZM_API CIMList* classGetQualifierList(const CIMClass* cimClass);
OZM_API CIMQualifier* classGetQualifier(const CIMClass* cimClass, const CIMString* name);
/// A true ABSTRACT makes the class abstract, and is refused when the class has a key.
OZM_API ReturnCode* classAddQualifier(CIMClass* cimClass, CIMQualifier* qualifier);

OZM_API CIMList* classGetPropertyList(const CIMClass* cimClass);
OZM_API CIMProperty* classGetProperty(const CIMClass* cimClass, const CIMString* name);
/// A reference makes the class an association, and a key ends its being abstract.
OZM_API ReturnCode* classAddProperty(CIMClass* cimClass, CIMProperty* property);
/// A new list of copies.
OZM_API CIMList* classGetKeyProperties(const CIMClass* cimClass);

OZM_API CIMList* classGetMethodList(const CIMClass* cimClass);
OZM_API CIMMethod* classGetMethod(const CIMClass* cimClass, const CIMString* name);
OZM_API ReturnCode* classAddMethod(CIMClass* cimClass, CIMMethod* method);
OZM_API ReturnCode* classRemoveMethod(CIMClass* cimClass, const CIMString* name);

/// 1 when it has, or once had, a reference property.
OZM_API int isClassAssociation(const CIMClass* cimClass);
/// 1 when it is marked abstract and has no key.
OZM_API int isClassAbstract(const CIMClass* cimClass);
/// 1 when it is not marked abstract; the properties are not looked at.
OZM_API int isClassKeyed(const CIMClass* cimClass);

CIM_DECLARE_LIST(CIMClass);
OZM_API int isEmptyCIMClassList(const CIMList* list);
OZM_API int isValidCIMClassList(const CIMList* list);
OZM_API CIMClass* getCIMClassByName(const CIMList* list, const CIMString* name);
OZM_API ReturnCode* replaceInCIMClassListByName(CIMList* list, const CIMString* name, CIMClass* element);
OZM_API ReturnCode* removeFromCIMClassList(CIMList* list, const CIMString* name);
