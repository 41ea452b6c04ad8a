#pragma once

#include "support/server/xml_element.h"

namespace kelvor::test {

/// Expects of a CLASS that was read (LocalOnly, with qualifiers) every member, type, value and qualifier
/// of the one that was sent, and its members in name order.
void expectReadBack(const XmlElement& sent, const XmlElement& read);

/// Expects of a CLASS read with LocalOnly false that PROPAGATED is true on exactly the members, and the
/// qualifiers of members and parameters, that its LocalOnly read of the same class lacks.
void expectPropagationMarks(const XmlElement& local, const XmlElement& deep);

/// Expects of each property of a CLASS the attribute EmbeddedObject that its qualifiers call for:
/// "object" for EmbeddedObject, "instance" for EmbeddedInstance, none without either.
void expectEmbeddedObjectMarks(const XmlElement& cimClass);

}  // namespace kelvor::test
