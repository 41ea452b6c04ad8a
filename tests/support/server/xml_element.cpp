/*
 * Turns an XML document into a tree of XmlElement with expat, and searches that tree by element
 * name. The handlers share a stack of open elements through expat's user data: a start tag pushes,
 * text goes to the top, and an end tag moves the finished element into its parent. What the
 * searches return points into the tree, so the tree has to outlive it.
 */
#include "support/server/xml_element.h"

#include <expat.h>

#include <stdexcept>

#include "ozmlib/guards.h"

namespace kelvor::test {
namespace {

/// The elements that are open, behind one that receives the root.
using OpenElements = std::vector<XmlElement>;

void onStart(void* data, const char* name, const char** attributes) {
    XmlElement& element = static_cast<OpenElements*>(data)->emplace_back();
    element.name = name;
    // Expat passes names and values in turn, ended by a null pointer.
    for (; *attributes; attributes += 2) element.attributes[attributes[0]] = attributes[1];
}

void onEnd(void* data, const char*) {
    auto& open = *static_cast<OpenElements*>(data);
    // For the root, the element below is the nameless one that parse() puts in first, so there are
    // two on the stack at every end tag.
    open[open.size() - 2].children.push_back(std::move(open.back()));
    open.pop_back();
}

void onText(void* data, const char* text, int length) {
    // Expat may deliver one text in several pieces, hence the append. Text around a child runs
    // together: a, child, b gives "ab".
    static_cast<OpenElements*>(data)->back().text.append(text, length);
}

void gather(const XmlElement& element, std::string_view wanted, std::vector<const XmlElement*>& found) {
    // A match is not searched further, so elements of the same name inside it are left out.
    if (element.name == wanted) return found.push_back(&element);
    for (const XmlElement& child : element.children) gather(child, wanted, found);
}

}  // namespace

XmlElement XmlElement::parse(std::string_view document) {
    OpenElements open(1);
    const Owned<XML_ParserStruct, XML_ParserFree> parser(XML_ParserCreate(nullptr));
    XML_SetUserData(parser.get(), &open);
    XML_SetElementHandler(parser.get(), onStart, onEnd);
    XML_SetCharacterDataHandler(parser.get(), onText);
    // XML_TRUE says that no more input follows, so a document that breaks off is an error too.
    // After success the front element holds the root.
    if (XML_Parse(parser.get(), document.data(), static_cast<int>(document.size()), XML_TRUE) !=
        XML_STATUS_OK) {
        throw std::runtime_error("not well formed: " + std::string(document.substr(0, 500)));
    }
    return std::move(open.front().children.front());
}

std::string XmlElement::operator[](std::string_view attribute) const {
    const auto found = attributes.find(attribute);
    return found != attributes.end() ? found->second : "";
}

std::vector<const XmlElement*> XmlElement::findAll(std::string_view wanted) const {
    std::vector<const XmlElement*> found;
    gather(*this, wanted, found);
    return found;
}

const XmlElement& XmlElement::find(std::string_view wanted) const {
    const auto found = findAll(wanted);
    if (found.empty()) throw std::runtime_error("no " + std::string(wanted) + " in " + name);
    return *found.front();
}

}  // namespace kelvor::test
