// The elements that name namespaces, classes and instances. Each writer answers whether it wrote its
// element: it needs a class name, a namespace or both, as the element has them.
#pragma once

#include <string_view>

#include "encode/xml_writer.h"

namespace kelvor::cimxml {

inline constexpr char16_t kNameSpaceSeparators[] = u"/\\";

/// What getObjectPathNameSpace answers, but the path stays as it is.
std::u16string_view nameSpaceOf(const CIMObjectPath& path);

/// Separators alone make no namespace.
bool hasNameSpace(const CIMObjectPath& path);

inline bool hasClassName(const CIMObjectPath* path) {
    return path && !viewOf(path->className).empty();
}

inline bool hasKeys(const CIMObjectPath& path) {
    return !elements<CIMProperty>(path.keys).empty();
}

/// Other keys are left out. A null string is the empty one, which is a key like any other.
bool isWritableKey(const CIMProperty& key);

bool cim_localnamespacepath_toxml(XmlWriter& xml, const CIMObjectPath& path);

bool cim_classname_toxml(XmlWriter& xml, const CIMObjectPath& path);
bool cim_instancename_toxml(XmlWriter& xml, const CIMObjectPath& path);
bool cim_localclasspath_toxml(XmlWriter& xml, const CIMObjectPath& path);
bool cim_localinstancepath_toxml(XmlWriter& xml, const CIMObjectPath& path);
/// A path without a host gets this machine's address.
bool cim_classpath_toxml(XmlWriter& xml, const CIMObjectPath& path);
bool cim_instancepath_toxml(XmlWriter& xml, const CIMObjectPath& path);

// These write the instance form when the path has keys, else the class form.

/// INSTANCENAME or CLASSNAME.
bool objectname_toxml(XmlWriter& xml, const CIMObjectPath& path);
/// LOCALINSTANCEPATH or LOCALCLASSPATH.
bool localpath_toxml(XmlWriter& xml, const CIMObjectPath& path);
/// INSTANCEPATH or CLASSPATH, bare and within OBJECTPATH.
bool fullpath_toxml(XmlWriter& xml, const CIMObjectPath& path);
bool cim_objectpath_toxml(XmlWriter& xml, const CIMObjectPath& path);

}  // namespace kelvor::cimxml
