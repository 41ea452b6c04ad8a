// Qualifier declarations, classes and instances, alone and with their names or paths. Each writer
// answers whether it wrote its element; members without a name are left out.
#pragma once

#include "encode/xml_writer.h"

namespace kelvor::cimxml {

bool cim_qualifierdeclaration_toxml(XmlWriter& xml, const CIMQualifierType& declaration);
bool cim_class_toxml(XmlWriter& xml, const CIMClass& cimClass);
bool cim_instance_toxml(XmlWriter& xml, const CIMInstance& instance);

/// VALUE.NAMEDINSTANCE
bool cim_namedinstance_toxml(XmlWriter& xml, const CIMInstance& instance);

// Object is CIMClass or CIMInstance.

/// VALUE.OBJECT
template <typename Object>
bool cim_valueobject_toxml(XmlWriter& xml, const Object& object);
/// VALUE.NAMEDOBJECT
template <typename Object>
bool cim_namedobject_toxml(XmlWriter& xml, const Object& object);
/// VALUE.OBJECTWITHPATH and VALUE.OBJECTWITHLOCALPATH, which need a namespace.
template <typename Object>
bool cim_objectwithpath_toxml(XmlWriter& xml, const Object& object);
template <typename Object>
bool cim_objectwithlocalpath_toxml(XmlWriter& xml, const Object& object);

}  // namespace kelvor::cimxml
