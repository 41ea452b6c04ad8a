// The layout of the XML that the codec writes. Every writer appends to one pool, and one that cannot
// write its element (an object without a name, a null value) appends nothing.
//
//     const Element element(xml, "CLASS", attribute("NAME", name), attribute("SUPERCLASS", superName));
//     qualifierlist_toxml(xml, cimClass.qualifiers);
#pragma once

#include <string_view>

#include "cimapi.h"
#include "platform/commonkit.h"

namespace kelvor::cimxml {

/// Where a text stands: a parser turns the tabs and line feeds of an attribute into blanks.
enum class TextPlace { Content, Attribute };

/// Never throws: when memory runs out it remembers that, for its owner to ask at the end.
class XmlWriter {
public:
    /// Makes the pool empty. It is either all zero or has a buffer, which is used again.
    explicit XmlWriter(PoolString& pool, const char* label = "unknown");

    bool failed() const { return failed_; }

    /// Markup, and words that need no escaping.
    template <typename... Pieces>
    void append(const Pieces&... pieces) {
        (appendPiece(pieces), ...);
    }

    /// As UTF-8, with references for what is special and U+FFFD for what XML cannot carry.
    void xml_escape_to_pool(std::u16string_view text, TextPlace place = TextPlace::Content);

    /// A hint before each of count results, so that a long answer is not moved again and again.
    void expectResults(size_t count, size_t written);

    /// Sections may nest, as embedded objects do.
    void openCdata();
    void closeCdata();

private:
    void appendPiece(std::string_view piece) { failed_ = failed_ || !appendToPool(pool_, piece); }

    void reserve(size_t capacity);

    PoolString& pool_;
    bool failed_;
    int openSections_ = 0;
};

// ---- Attributes. The tags below take callables that write one or more, each after a blank.

/// Both write nothing for a value without text.
void attribute_encodeformat(XmlWriter& xml, std::string_view name, std::u16string_view text);
void attribute_encodeformat(XmlWriter& xml, std::string_view name, std::string_view word);

inline auto attribute(std::string_view name, std::u16string_view text) {
    return [=](XmlWriter& xml) { attribute_encodeformat(xml, name, text); };
}

inline auto attribute(std::string_view name, const CIMString* text) {
    return attribute(name, viewOf(text));
}

/// The word is not escaped, and not copied.
inline auto attribute(std::string_view name, std::string_view word) {
    return [=](XmlWriter& xml) { attribute_encodeformat(xml, name, word); };
}

constexpr std::string_view truthWord(bool truth) {
    return truth ? "true" : "false";
}

// ---- Tags. Each ends its line.

template <typename... Attributes>
void start_tag(XmlWriter& xml, std::string_view name, const Attributes&... attributes) {
    xml.append("<", name);
    (attributes(xml), ...);
    xml.append(">\n");
}

inline void end_tag(XmlWriter& xml, std::string_view name) {
    xml.append("</", name, ">\n");
}

template <typename... Attributes>
void emptytag_with_attribute(XmlWriter& xml, std::string_view name, const Attributes&... attributes) {
    xml.append("<", name);
    (attributes(xml), ...);
    xml.append("/>\n");
}

/// Writes the start tag now and the end tag when its scope ends.
class [[nodiscard]] Element {
public:
    template <typename... Attributes>
    Element(XmlWriter& xml, std::string_view name, const Attributes&... attributes) : xml_(xml), name_(name) {
        start_tag(xml, name, attributes...);
    }
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;
    ~Element() { end_tag(xml_, name_); }

private:
    XmlWriter& xml_;
    std::string_view name_;
};

/// Runs an element's writer on each record of a list; NULL has none.
template <typename T, typename Result>
void writeEach(XmlWriter& xml, const CIMList* list, Result (*write)(XmlWriter&, const T&)) {
    for (const T* record : elements<T>(list)) {
        if (record) write(xml, *record);
    }
}

}  // namespace kelvor::cimxml
