// The client's side of each answer: its text becomes a status and the operation's results.
//
// The text is a header block, an empty line and the document. The status line is not read: the caller
// deals with statuses other than 200 and joins chunks. The caller owns the ReturnCode and the results.
//
// A list of results is appended to the list in the caller's variable, which is made when that is
// NULL; a single result replaces the variable's content. An ERROR sets the variable to NULL without
// freeing what it held, and any other failure leaves it as it was.
#pragma once

#include <optional>

#include "decode/message.h"

namespace kelvor::cimxml {

/// Nothing for a text that is no well-formed response. Throws std::bad_alloc.
std::optional<CIMXMLMessageData> cimxml_decode_message(const char* text, void* ignored = nullptr);

// ---- Classes

ReturnCode* CIMXMLdecode_getClass(const char* text, CIMClass** found);
ReturnCode* CIMXMLdecode_enumerateClasses(const char* text, CIMList** classes);
/// The paths have no namespace.
ReturnCode* CIMXMLdecode_enumerateClassNames(const char* text, CIMList** paths);
ReturnCode* CIMXMLdecode_createClass(const char* text);
ReturnCode* CIMXMLdecode_modifyClass(const char* text);
ReturnCode* CIMXMLdecode_deleteClass(const char* text);

// ---- Instances. Those that come with a name or a path have it as theirs.

ReturnCode* CIMXMLdecode_getInstance(const char* text, CIMInstance** found);
ReturnCode* CIMXMLdecode_enumerateInstances(const char* text, CIMList** instances);
ReturnCode* CIMXMLdecode_enumerateInstanceNames(const char* text, CIMList** paths, void* ignored = nullptr);
ReturnCode* CIMXMLdecode_createInstance(const char* text, CIMObjectPath** created, void* ignored = nullptr);
ReturnCode* CIMXMLdecode_modifyInstance(const char* text);
ReturnCode* CIMXMLdecode_deleteInstance(const char* text, void* ignored = nullptr);
/// The answer tells no type, so the value is a string, an array of strings or a reference.
ReturnCode* CIMXMLdecode_getProperty(const char* text, CIMValue** value);
ReturnCode* CIMXMLdecode_setProperty(const char* text);
ReturnCode* CIMXMLdecode_execQuery(const char* text, CIMList** instances);
/// Each variable is replaced, by NULL when the answer has nothing for it.
ReturnCode* CIMXMLdecode_invokeMethod(const char* text, CIMList** outParameters, CIMValue** returnValue);
ReturnCode* CIMXMLdecode_exportIndication(const char* text);

// ---- Associations

/// Both expect instances when they are given an instance list, else classes.
ReturnCode* CIMXMLdecode_associators(const char* text, CIMList** objects);
ReturnCode* CIMXMLdecode_references(const char* text, CIMList** objects);
ReturnCode* CIMXMLdecode_associatorNames(const char* text, CIMList** paths);
ReturnCode* CIMXMLdecode_referenceNames(const char* text, CIMList** paths);

// ---- Qualifier types

ReturnCode* CIMXMLdecode_getQualifier(const char* text, CIMQualifierType** declaration);
/// Replaces the variable's content with a new list.
ReturnCode* CIMXMLdecode_enumerateQualifiers(const char* text, CIMList** declarations);
ReturnCode* CIMXMLdecode_setQualifier(const char* text);
ReturnCode* CIMXMLdecode_deleteQualifier(const char* text);

// ---- The answers to the requests that create, delete and list namespaces

ReturnCode* CIMXMLdecode_createInstanceResult(const char* text);
ReturnCode* CIMXMLdecode_deleteInstanceResult(const char* text);
ReturnCode* CIMXMLdecode_enumerateInstanceNamesResult(const char* text, CIMList** paths);

}  // namespace kelvor::cimxml
