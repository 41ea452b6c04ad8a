#include "encode/objects.h"

#include <type_traits>

#include "encode/members.h"
#include "encode/paths.h"
#include "encode/values.h"

namespace kelvor::cimxml {
namespace {

template <typename Object>
constexpr bool kIsClass = std::is_same_v<Object, CIMClass>;

/// These three are arrays to every client, however they were declared.
bool isAlwaysArray(std::u16string_view name) {
    return equalsIgnoringCase(name, u"ValueMap") || equalsIgnoringCase(name, u"Values") ||
           equalsIgnoringCase(name, u"Modelcorrespondence");
}

auto scope_encodeformat(uint32_t scope) {
    return [scope](XmlWriter& xml) {
        xml.append(" ");
        for (const ScopeName& row : kScopeNames) {
            xml.append(" ");
            attribute_encodeformat(xml, row.name, truthWord(scope & row.bit));
        }
    };
}

bool object_toxml(XmlWriter& xml, const CIMClass& cimClass) {
    return cim_class_toxml(xml, cimClass);
}

bool object_toxml(XmlWriter& xml, const CIMInstance& instance) {
    return cim_instance_toxml(xml, instance);
}

/// A wrapper element around the object, after its name or path when there is a writer for that.
template <typename Object>
bool writeWrapped(XmlWriter& xml, std::string_view wrapper, const Object& object,
                  bool (*writePath)(XmlWriter&, const CIMObjectPath&)) {
    if (!hasClassName(object.objectPath)) return false;
    const Element element(xml, wrapper);
    if (writePath) writePath(xml, *object.objectPath);
    return object_toxml(xml, object);
}

/// A class belongs to this machine, whatever host its path may hold.
bool get_class_classpath(XmlWriter& xml, const CIMObjectPath& path) {
    return cim_classpath_toxml(xml, CIMObjectPath{path.className, path.nameSpace});
}

}  // namespace

bool cim_qualifierdeclaration_toxml(XmlWriter& xml, const CIMQualifierType& declaration) {
    const std::u16string_view name = viewOf(declaration.name);
    if (name.empty()) return false;
    const CIMType type = typeOf(declaration.value);
    const Element element(xml, "QUALIFIER.DECLARATION", attribute("NAME", name), typeAttribute(type),
                          attribute("ISARRAY", truthWord(isArrayType(type) || isAlwaysArray(name))),
                          qualifierflavor_encodeformat(declaration.flavors));
    emptytag_with_attribute(xml, "SCOPE", scope_encodeformat(declaration.scope));
    plainvalue_toxml(xml, declaration.value);
    return true;
}

bool cim_class_toxml(XmlWriter& xml, const CIMClass& cimClass) {
    if (!hasClassName(cimClass.objectPath)) {
        CIM_LOG(kLogError, u"cim_class_toxml failed: Could not encode classname");
        return false;
    }
    const Element element(xml, "CLASS", attribute("NAME", cimClass.objectPath->className),
                          attribute("SUPERCLASS", cimClass.superClassName));
    qualifierlist_toxml(xml, cimClass.qualifiers);
    propertylist_toxml(xml, cimClass.properties);
    methodlist_toxml(xml, cimClass.methods);
    return true;
}

bool cim_instance_toxml(XmlWriter& xml, const CIMInstance& instance) {
    if (!hasClassName(instance.objectPath)) return false;
    const Element element(xml, "INSTANCE", attribute("CLASSNAME", instance.objectPath->className));
    propertylist_toxml(xml, instance.properties);
    return true;
}

bool cim_namedinstance_toxml(XmlWriter& xml, const CIMInstance& instance) {
    if (writeWrapped(xml, "VALUE.NAMEDINSTANCE", instance, cim_instancename_toxml)) return true;
    CIM_LOG(kLogDebug, instance.objectPath
                           ? u"get_instance_instancename - cim_instancename_toxml failed"
                           : u"get_instance_instancename - Instance does not have an ObjectPath!");
    CIM_LOG(kLogError, u"cim_namedinstance_toxml - get_instance_instancename failed");
    return false;
}

template <typename Object>
bool cim_valueobject_toxml(XmlWriter& xml, const Object& object) {
    return writeWrapped(xml, "VALUE.OBJECT", object, nullptr);
}

template <typename Object>
bool cim_namedobject_toxml(XmlWriter& xml, const Object& object) {
    return writeWrapped(xml, "VALUE.NAMEDOBJECT", object,
                        kIsClass<Object> ? nullptr : cim_instancename_toxml);
}

template <typename Object>
bool cim_objectwithpath_toxml(XmlWriter& xml, const Object& object) {
    return object.objectPath && hasNameSpace(*object.objectPath) &&
           writeWrapped(xml, "VALUE.OBJECTWITHPATH", object,
                        kIsClass<Object> ? get_class_classpath : cim_instancepath_toxml);
}

template <typename Object>
bool cim_objectwithlocalpath_toxml(XmlWriter& xml, const Object& object) {
    return object.objectPath && hasNameSpace(*object.objectPath) &&
           writeWrapped(xml, "VALUE.OBJECTWITHLOCALPATH", object,
                        kIsClass<Object> ? cim_localclasspath_toxml : cim_localinstancepath_toxml);
}

template bool cim_valueobject_toxml(XmlWriter&, const CIMClass&);
template bool cim_valueobject_toxml(XmlWriter&, const CIMInstance&);
template bool cim_namedobject_toxml(XmlWriter&, const CIMClass&);
template bool cim_namedobject_toxml(XmlWriter&, const CIMInstance&);
template bool cim_objectwithpath_toxml(XmlWriter&, const CIMClass&);
template bool cim_objectwithpath_toxml(XmlWriter&, const CIMInstance&);
template bool cim_objectwithlocalpath_toxml(XmlWriter&, const CIMClass&);
template bool cim_objectwithlocalpath_toxml(XmlWriter&, const CIMInstance&);

}  // namespace kelvor::cimxml
