// What classes and instances are made of: qualifiers, properties, and methods with their parameters.
#pragma once

#include "encode/xml_writer.h"

namespace kelvor::cimxml {

/// Each takes NULL for an empty list.
void qualifierlist_toxml(XmlWriter& xml, const CIMList* qualifiers);
void propertylist_toxml(XmlWriter& xml, const CIMList* properties);
void methodlist_toxml(XmlWriter& xml, const CIMList* methods);

/// The attributes OVERRIDABLE and TOSUBCLASS, where the bits decide them, and TRANSLATABLE.
inline auto qualifierflavor_encodeformat(uint32_t flavors) {
    return [flavors](XmlWriter& xml) {
        const auto decide = [&](std::string_view name, uint32_t yes, uint32_t no) {
            if (flavors & (yes | no)) attribute_encodeformat(xml, name, truthWord(flavors & yes));
        };
        xml.append(" ");
        decide("OVERRIDABLE", kFlavorEnableOverride, kFlavorDisableOverride);
        decide("TOSUBCLASS", kFlavorToSubclass, kFlavorRestricted);
        attribute_encodeformat(xml, "TRANSLATABLE", truthWord(flavors & kFlavorTranslate));
    };
}

}  // namespace kelvor::cimxml
