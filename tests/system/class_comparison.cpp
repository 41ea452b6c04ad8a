#include "class_comparison.h"

#include <gmock/gmock.h>

#include <set>

#include "ozmlib/text.h"
#include "support/cimxml/cim_xml.h"

namespace kelvor::test {
namespace {

using Facts = std::set<std::string>;

std::string lowered(std::string text) {
    for (char& unit : text) unit = asciiLower(unit);
    return text;
}

/// An empty string counts as null, so it reads as no value does.
std::string valueOf(const XmlElement& element) {
    std::string text;
    for (const XmlElement& child : element.children) {
        if (!child.name.starts_with("VALUE")) continue;
        for (const XmlElement* value : child.findAll("VALUE")) {
            if (child.name == "VALUE.ARRAY") text += '\n';
            if (element["TYPE"].starts_with("real")) {
                text += std::to_string(std::stod(value->text));
            } else {
                text += element["TYPE"] == "boolean" ? lowered(value->text) : value->text;
            }
        }
    }
    return text;
}

/// One line for the element and for each member and qualifier in it.
void describe(const XmlElement& element, const std::string& owner, Facts& facts) {
    const std::string place = owner + '/' + element.name + ' ' + lowered(element["NAME"]);
    facts.insert(xml::join(place, ": ", element["TYPE"], element["REFERENCECLASS"], element["SUPERCLASS"],
                           " = ", valueOf(element)));
    for (const XmlElement& child : element.children) {
        if (!child.name.starts_with("VALUE")) describe(child, place, facts);
    }
}

Facts factsOf(const XmlElement& element) {
    Facts facts;
    describe(element, "", facts);
    return facts;
}

void expectNameOrder(const XmlElement& owner, std::string_view memberKind) {
    std::vector<std::string> names;
    for (const XmlElement& member : owner.children) {
        if (member.name.starts_with(memberKind)) names.push_back(member["NAME"]);
    }
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end(), CaseBlindLess()))
        << memberKind << " of " << owner["NAME"];
}

}  // namespace

void expectReadBack(const XmlElement& sent, const XmlElement& read) {
    const Facts sentFacts = factsOf(sent);
    Facts readFacts = factsOf(read);
    // A property may come back with the qualifiers of the one that it overrides.
    std::erase_if(readFacts, [&](const std::string& fact) {
        return !sentFacts.contains(fact) && fact.find("/PROPERTY") != std::string::npos &&
               fact.find("/QUALIFIER") != std::string::npos;
    });
    EXPECT_THAT(readFacts, testing::ContainerEq(sentFacts));
    expectNameOrder(read, "PROPERTY");
    expectNameOrder(read, "METHOD");
    for (const XmlElement* method : read.findAll("METHOD")) expectNameOrder(*method, "PARAMETER");
}

}  // namespace kelvor::test
