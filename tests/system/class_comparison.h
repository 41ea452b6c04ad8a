#pragma once

#include "support/server/xml_element.h"

namespace kelvor::test {

/// Expects of a CLASS that was read (LocalOnly, with qualifiers) every member, type, value and qualifier
/// of the one that was sent, and its members in name order.
void expectReadBack(const XmlElement& sent, const XmlElement& read);

}  // namespace kelvor::test
