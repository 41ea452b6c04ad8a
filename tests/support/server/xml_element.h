#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kelvor::test {

struct XmlElement {
    std::string name;
    std::map<std::string, std::string, std::less<>> attributes;
    std::string text;
    std::vector<XmlElement> children;

    /// Throws when the document is not well formed.
    static XmlElement parse(std::string_view document);

    /// Empty when it is absent.
    std::string operator[](std::string_view attribute) const;
    /// The outermost elements of that name, this one included, in the order of the document.
    std::vector<const XmlElement*> findAll(std::string_view wanted) const;
    /// Throws when there is none.
    const XmlElement& find(std::string_view wanted) const;
};

}  // namespace kelvor::test
