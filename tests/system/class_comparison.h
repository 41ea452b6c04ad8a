#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ozmlib/text.h"
#include "support/server/cim_client.h"
#include "support/server/xml_element.h"

namespace kelvor::test {

/// The CLASS element of a GetClass with the defaults, after expecting an answer that the DTD takes and
/// that is no error.
std::string getClass(CimClient& client, std::string_view className);

/// Expects of a CLASS that was read (LocalOnly, with qualifiers) every member, type, value and qualifier
/// of the one that was sent, and its members in name order.
void expectReadBack(const XmlElement& sent, const XmlElement& read);

/// Expects of a CLASS read with LocalOnly false that PROPAGATED is true on exactly the members, and the
/// qualifiers of members and parameters, that its LocalOnly read of the same class lacks.
void expectPropagationMarks(const XmlElement& local, const XmlElement& deep);

/// A class as it was sent, then each of its ancestors, the nearest first.
using Lineage = std::vector<const XmlElement*>;
using QualifierNames = std::set<std::string, CaseBlindLess>;

/// Expects of a CLASS read with LocalOnly false that the class, each member and each parameter carries the
/// qualifiers that their flavors give: its own, then those of the same element in each ancestor, the nearest
/// first, that are not restricted and that no nearer class sets; with the values sent, and PROPAGATED true
/// on exactly those that an ancestor gives. Restricted names the qualifier types that do not reach
/// subclasses.
void expectInheritedQualifiers(const Lineage& sent, const QualifierNames& restricted, const XmlElement& deep);

/// Expects of each property of a CLASS the attribute EmbeddedObject that its qualifiers call for:
/// "object" for EmbeddedObject, "instance" for EmbeddedInstance, none without either.
void expectEmbeddedObjectMarks(const XmlElement& cimClass);

}  // namespace kelvor::test
