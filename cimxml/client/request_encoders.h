// The client's side of each operation: its arguments become the text of a request.
//
// Each encoder answers a whole HTTP request or, with bodyOnly, the document alone, as a pointer-free
// collector block; or NULL, after a line in the message log. The arguments stay the caller's. Every
// parameter is written, defaults and nulls too. The path gives the namespace of the call and what the
// operation is about. Names and filters may be NULL, and a NULL propertyList asks for all properties.
#pragma once

#include "cimapi.h"

namespace kelvor::cimxml {

// ---- Classes

char* CIMXMLencode_getClass(const CIMObjectPath* path, int localOnly, int includeQualifiers,
                            int includeClassOrigin, const CIMList* propertyList, int bodyOnly);
char* CIMXMLencode_enumerateClasses(const CIMObjectPath* path, int deepInheritance, int localOnly,
                                    int includeQualifiers, int includeClassOrigin, int bodyOnly);
char* CIMXMLencode_enumerateClassNames(const CIMObjectPath* path, int deepInheritance, int bodyOnly);
inline constexpr auto CIMXMLencode_enumClassNames = CIMXMLencode_enumerateClassNames;
char* CIMXMLencode_createClass(const CIMObjectPath* path, const CIMClass* newClass, int bodyOnly);
char* CIMXMLencode_modifyClass(const CIMObjectPath* path, const CIMClass* modifiedClass, int bodyOnly);
char* CIMXMLencode_deleteClass(const CIMObjectPath* path, int bodyOnly);

// ---- Instances

char* CIMXMLencode_getInstance(const CIMObjectPath* path, int localOnly, int includeQualifiers,
                               int includeClassOrigin, const CIMList* propertyList, int bodyOnly);
char* CIMXMLencode_enumerateInstances(const CIMObjectPath* path, int deepInheritance, int localOnly,
                                      int includeQualifiers, int includeClassOrigin,
                                      const CIMList* propertyList, int bodyOnly);
char* CIMXMLencode_enumerateInstanceNames(const CIMObjectPath* path, int bodyOnly);
char* CIMXMLencode_createInstance(const CIMObjectPath* path, const CIMInstance* newInstance, int bodyOnly);
/// An instance without keys, as GetInstance gives it, is named by the keys of the path.
char* CIMXMLencode_modifyInstance(const CIMObjectPath* path, const CIMInstance* modifiedInstance,
                                  int includeQualifiers, const CIMList* propertyList, int bodyOnly);
char* CIMXMLencode_deleteInstance(const CIMObjectPath* path, int bodyOnly);
char* CIMXMLencode_getProperty(const CIMObjectPath* path, const CIMString* propertyName, int bodyOnly);
char* CIMXMLencode_setProperty(const CIMObjectPath* path, const CIMString* propertyName,
                               const CIMValue* newValue, int bodyOnly);
char* CIMXMLencode_execQuery(const CIMObjectPath* path, const CIMString* query,
                             const CIMString* queryLanguage, int bodyOnly);
/// The input parameters are a property list, which may be empty but not NULL.
char* CIMXMLencode_invokeMethod(const CIMObjectPath* path, const CIMString* methodName,
                                const CIMList* inParameters, int bodyOnly);

// ---- Associations, of an instance when the path has keys, else of a class

char* CIMXMLencode_associators(const CIMObjectPath* path, const CIMString* assocClass,
                               const CIMString* resultClass, const CIMString* role,
                               const CIMString* resultRole, int includeQualifiers, int includeClassOrigin,
                               const CIMList* propertyList, int bodyOnly);
char* CIMXMLencode_associatorNames(const CIMObjectPath* path, const CIMString* assocClass,
                                   const CIMString* resultClass, const CIMString* role,
                                   const CIMString* resultRole, int bodyOnly);
char* CIMXMLencode_references(const CIMObjectPath* path, const CIMString* resultClass, const CIMString* role,
                              int includeQualifiers, int includeClassOrigin, const CIMList* propertyList,
                              int bodyOnly);
char* CIMXMLencode_referenceNames(const CIMObjectPath* path, const CIMString* resultClass,
                                  const CIMString* role, int bodyOnly);

// ---- Qualifier types

/// Both find the qualifier's name in the place of the path's class name.
char* CIMXMLencode_getQualifier(const CIMObjectPath* path, int bodyOnly);
char* CIMXMLencode_deleteQualifier(const CIMObjectPath* path, int bodyOnly);
char* CIMXMLencode_setQualifier(const CIMObjectPath* path, const CIMQualifierType* declaration, int bodyOnly);
char* CIMXMLencode_enumerateQualifiers(const CIMObjectPath* path, int bodyOnly);

// ---- Namespaces: CreateInstance and DeleteInstance of a CIM_Namespace, sent to that namespace itself

char* CIMXMLencode_createNamespace(const CIMString* nameSpace, int bodyOnly);
char* CIMXMLencode_deleteNamespace(const CIMString* nameSpace, int bodyOnly);

}  // namespace kelvor::cimxml
