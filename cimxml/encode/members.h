// What classes and instances are made of: qualifiers, properties, and methods with their parameters.
#pragma once

#include "encode/xml_writer.h"

namespace kelvor::cimxml {

/// Each takes NULL for an empty list.
void qualifierlist_toxml(XmlWriter& xml, const CIMList* qualifiers);
void propertylist_toxml(XmlWriter& xml, const CIMList* properties);
void methodlist_toxml(XmlWriter& xml, const CIMList* methods);

/// The attributes OVERRIDABLE and TOSUBCLASS, where the bits decide them, and TRANSLATABLE.
struct Flavors {
    uint32_t bits;
    void operator()(XmlWriter& xml) const;
};

/// The attribute ARRAYSIZE, for an array that has elements.
struct ArraySize {
    const CIMValue* value;
    void operator()(XmlWriter& xml) const;
};

}  // namespace kelvor::cimxml
