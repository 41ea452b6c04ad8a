#include "encode/paths.h"

#include <string>

#include "encode/values.h"

namespace kelvor::cimxml {
namespace {

using PathWriter = bool (*)(XmlWriter&, const CIMObjectPath&);

std::u16string_view localHost() {
    static const std::u16string address = widen(viewOf(get_system_ip()));
    return address.empty() ? std::u16string_view(u"localhost") : address;
}

void cim_keyvalue_toxml(XmlWriter& xml, const CIMValue& value) {
    const std::string_view otherwise = isNumericType(value.type) ? "numeric" : "string";
    xml.append("<KEYVALUE VALUETYPE=\"", value.type == kTypeBoolean ? "boolean" : otherwise, "\"");
    typeAttribute(value.type)(xml);
    xml.append(">");
    pcdata_encodeformat(xml, value);
    xml.append("</KEYVALUE>\n");
}

void cim_keybinding_toxml(XmlWriter& xml, const CIMProperty& key) {
    const bool isReference = typeOf(key.value) == kTypeReference;
    if (!isWritableKey(key)) {
        if (!isReference) CIM_LOG(kLogDebug, u"cim_keyvalue_toxml - pcdata_encodeformat failed");
        return CIM_LOG(kLogDebug, u"cim_keybinding_toxml - failed; subelements are null");
    }
    const Element element(xml, "KEYBINDING", attribute("NAME", key.name));
    if (isReference) {
        cim_valuereference_toxml(xml, key.value);
    } else {
        cim_keyvalue_toxml(xml, *key.value);
    }
}

void cim_host_toxml(XmlWriter& xml, std::u16string_view host) {
    xml.append("<HOST>");
    xml.xml_escape_to_pool(host.empty() ? localHost() : host);
    xml.append("</HOST>\n");
}

void cim_namespace_toxml(XmlWriter& xml, std::u16string_view component) {
    emptytag_with_attribute(xml, "NAMESPACE", attribute("NAME", component));
}

bool cim_namespacepath_toxml(XmlWriter& xml, const CIMObjectPath& path) {
    const Element element(xml, "NAMESPACEPATH");
    cim_host_toxml(xml, viewOf(path.host));
    return cim_localnamespacepath_toxml(xml, path);
}

bool isLocated(const CIMObjectPath& path) {
    return hasClassName(&path) && hasNameSpace(path);
}

/// An element of two parts: where the object is, and its name.
bool writePath(XmlWriter& xml, const CIMObjectPath& path, std::string_view name, PathWriter writePlace,
               PathWriter writeName) {
    if (!isLocated(path)) return false;
    const Element element(xml, name);
    return writePlace(xml, path) && writeName(xml, path);
}

}  // namespace

std::u16string_view nameSpaceOf(const CIMObjectPath& path) {
    const std::u16string_view stored = viewOf(path.nameSpace);
    return equalsIgnoringCase(stored, u"root/cimv2/interop") ? u"/interop" : stored;
}

bool hasNameSpace(const CIMObjectPath& path) {
    return viewOf(path.nameSpace).find_first_not_of(kNameSpaceSeparators) != std::u16string_view::npos;
}

bool isWritableKey(const CIMProperty& key) {
    const CIMType type = typeOf(key.value);
    if (nameOf(&key).empty()) return false;
    if (type == kTypeReference) return hasClassName(pathOf(key.value));
    return type == kTypeString || (isTextType(type) && !isWrittenAsNull(key.value));
}

bool cim_localnamespacepath_toxml(XmlWriter& xml, const CIMObjectPath& path) {
    if (!hasNameSpace(path)) return false;
    const Element element(xml, "LOCALNAMESPACEPATH");
    std::u16string_view rest = nameSpaceOf(path);
    for (std::u16string_view component; !(component = takePiece(rest, kNameSpaceSeparators)).empty();)
        cim_namespace_toxml(xml, component);
    return true;
}

bool cim_classname_toxml(XmlWriter& xml, const CIMObjectPath& path) {
    if (!hasClassName(&path)) return false;
    emptytag_with_attribute(xml, "CLASSNAME", attribute("NAME", path.className));
    return true;
}

bool cim_instancename_toxml(XmlWriter& xml, const CIMObjectPath& path) {
    if (!hasClassName(&path)) return false;
    const Element element(xml, "INSTANCENAME", attribute("CLASSNAME", path.className));
    writeEach(xml, path.keys, cim_keybinding_toxml);
    return true;
}

bool cim_localclasspath_toxml(XmlWriter& xml, const CIMObjectPath& path) {
    return writePath(xml, path, "LOCALCLASSPATH", cim_localnamespacepath_toxml, cim_classname_toxml);
}

bool cim_localinstancepath_toxml(XmlWriter& xml, const CIMObjectPath& path) {
    return writePath(xml, path, "LOCALINSTANCEPATH", cim_localnamespacepath_toxml, cim_instancename_toxml);
}

bool cim_classpath_toxml(XmlWriter& xml, const CIMObjectPath& path) {
    return writePath(xml, path, "CLASSPATH", cim_namespacepath_toxml, cim_classname_toxml);
}

bool cim_instancepath_toxml(XmlWriter& xml, const CIMObjectPath& path) {
    return writePath(xml, path, "INSTANCEPATH", cim_namespacepath_toxml, cim_instancename_toxml);
}

bool objectname_toxml(XmlWriter& xml, const CIMObjectPath& path) {
    return hasKeys(path) ? cim_instancename_toxml(xml, path) : cim_classname_toxml(xml, path);
}

bool localpath_toxml(XmlWriter& xml, const CIMObjectPath& path) {
    return hasKeys(path) ? cim_localinstancepath_toxml(xml, path) : cim_localclasspath_toxml(xml, path);
}

bool fullpath_toxml(XmlWriter& xml, const CIMObjectPath& path) {
    return hasKeys(path) ? cim_instancepath_toxml(xml, path) : cim_classpath_toxml(xml, path);
}

bool cim_objectpath_toxml(XmlWriter& xml, const CIMObjectPath& path) {
    if (!isLocated(path)) return false;
    const Element element(xml, "OBJECTPATH");
    return fullpath_toxml(xml, path);
}

}  // namespace kelvor::cimxml
