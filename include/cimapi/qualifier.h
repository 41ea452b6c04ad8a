// Qualifiers and their declarations, the qualifier types.
#pragma once

#include "cimapi/list.h"

/// The standard names, in capitals. They are static: never change or free them, nor hand them to a
/// constructor.
OZM_API const CIMString* qualifierGetKeyString();
OZM_API const CIMString* qualifierGetAssociationString();
OZM_API const CIMString* qualifierGetAbstractString();
OZM_API const CIMString* qualifierGetOverrideString();
OZM_API const CIMString* qualifierGetPropagatedString();
OZM_API const CIMString* qualifierGetEmbeddedInstanceString();
OZM_API const CIMString* qualifierGetEmbeddedObjectString();

/// A NULL value becomes a null value of the type. The STRING value of a KEY or ASSOCIATION qualifier
/// becomes BOOLEAN true, whatever it says.
OZM_API CIMQualifier* newQualifier(CIMString* name, uint32_t flavors, CIMValue* value, CIMType type,
                                   uint32_t propagated);
/// With copies of the name and the defaults.
OZM_API CIMQualifier* newQualifierFromType(const CIMQualifierType* declaration);
/// These three are true and propagated.
OZM_API CIMQualifier* newQualifierKey();
OZM_API CIMQualifier* newQualifierAbstract();
OZM_API CIMQualifier* newQualifierAssociation();
OZM_API CIMQualifier* copyCIMQualifier(const CIMQualifier* qualifier);
OZM_API void freeQualifier(CIMQualifier* qualifier);
OZM_API int isValidCIMQualifier(const CIMQualifier* qualifier);

OZM_API CIMString* getQualifierName(const CIMQualifier* qualifier);
OZM_API CIMString* getCIMQualifierNameVoid(const void* qualifier);
OZM_API CIMValue* getQualifierValue(const CIMQualifier* qualifier);
OZM_API CIMType getQualifierValueType(const CIMQualifier* qualifier);
/// The STRING value of a KEY qualifier becomes BOOLEAN true.
OZM_API ReturnCode* setQualifierValue(CIMQualifier* qualifier, CIMValue* value);
OZM_API uint32_t getQualifierFlavors(const CIMQualifier* qualifier);
OZM_API ReturnCode* setQualifierFlavors(CIMQualifier* qualifier, uint32_t flavors);
OZM_API uint32_t isQualifierPropagated(const CIMQualifier* qualifier);
OZM_API CIMQualifier* setQualifierPropagated(CIMQualifier* qualifier, uint32_t propagated);

OZM_API int isQualFlavorEnableOverride(uint32_t flavors);
OZM_API int isQualFlavorDisableOverride(uint32_t flavors);
OZM_API int isQualFlavorRestricted(uint32_t flavors);
OZM_API int isQualFlavorTosubclass(uint32_t flavors);
OZM_API int isQualFlavorTranslate(uint32_t flavors);

/// getCIMValue, or CIM_ERR_TYPE_MISMATCH.
OZM_API ReturnCode* getValueOfQualifier(const CIMQualifier* qualifier, void** data, CIMType expected,
                                        uint32_t* count = nullptr);
/// The word of a BOOLEAN value; 0 for any other value.
OZM_API uint32_t isBoolQualEnabled(const CIMQualifier* qualifier);
OZM_API uint32_t isBoolQualEnabledInList(const CIMList* qualifiers, const CIMString* name);

CIM_DECLARE_LIST(CIMQualifier);
OZM_API CIMList* copyCIMQualifierList(const CIMList* list);
OZM_API int isEmptyCIMQualifierList(const CIMList* list);
OZM_API uint32_t getCIMQualifierListLength(const CIMList* list);
OZM_API int isValidCIMQualfierList(const CIMList* list);
OZM_API CIMQualifier* getQualifierByName(const CIMList* list, const CIMString* name);
OZM_API ReturnCode* replaceInCIMQualifierListByName(CIMList* list, const CIMString* name,
                                                    CIMQualifier* element);
OZM_API ReturnCode* removeFromCIMQualifierList(CIMList* list, const CIMString* name);

// ---- Qualifier types

/// A NULL value becomes a null value of the type. The scope needs a bit of kScopeMask.
OZM_API CIMQualifierType* newQualifierType(CIMString* name, uint32_t flavors, CIMValue* value, CIMType type,
                                           uint32_t propagated, uint32_t scope);
OZM_API CIMQualifierType* copyQualifierType(const CIMQualifierType* declaration);
OZM_API void freeQualifierType(CIMQualifierType* declaration);
OZM_API int isValidCIMQualifierType(const CIMQualifierType* declaration);

OZM_API CIMString* getQualifierTypeName(const CIMQualifierType* declaration);
OZM_API CIMString* getCIMQualifierTypeNameVoid(const void* declaration);
OZM_API CIMValue* getQualifierTypeValue(const CIMQualifierType* declaration);
OZM_API CIMType getQualifierTypeValueType(const CIMQualifierType* declaration);
/// Replaces the default value.
OZM_API ReturnCode* addQualifierTypeValue(CIMQualifierType* declaration, CIMValue* value);
OZM_API uint32_t getQualifierTypeFlavors(const CIMQualifierType* declaration);
OZM_API uint32_t isQualifierTypePropagated(const CIMQualifierType* declaration);
OZM_API uint32_t getQualifierTypeScope(const CIMQualifierType* declaration);

OZM_API int isQualifierTypeScopeClass(const CIMQualifierType* declaration);
OZM_API int isQualifierTypeScopeAssociation(const CIMQualifierType* declaration);
OZM_API int isQualifierTypeScopeIndication(const CIMQualifierType* declaration);
OZM_API int isQualifierTypeScopeProperty(const CIMQualifierType* declaration);
OZM_API int isQualifierTypeScopeReference(const CIMQualifierType* declaration);
/// 1 when it has any scope besides kScopeIndication.
OZM_API int isQualifierTypeScopeAny(const CIMQualifierType* declaration);

CIM_DECLARE_LIST(CIMQualifierType);
OZM_API CIMList* copyCIMQualifierTypeList(const CIMList* list);
OZM_API int isEmptyCIMQualifierTypeList(const CIMList* list);
OZM_API uint32_t getCIMQualifierTypeListLength(const CIMList* list);
OZM_API int isValidCIMQualfierTypeList(const CIMList* list);
OZM_API CIMQualifierType* getQualifierTypeByName(const CIMList* list, const CIMString* name);
OZM_API ReturnCode* replaceInCIMQualifierTypeListByName(CIMList* list, const CIMString* name,
                                                        CIMQualifierType* element);
OZM_API ReturnCode* removeFromCIMQualifierTypeList(CIMList* list, const CIMString* name);
