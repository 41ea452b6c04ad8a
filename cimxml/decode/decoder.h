// The machine that turns parser events into objects. It keeps no tree of the document, only a stack
// of what is under construction, which tells each element where it stands:
//
//     <IPARAMVALUE>            Parameter
//       <CLASS>                Parameter, Class
//         <PROPERTY>           Parameter, Class, Property
//           <QUALIFIER>        Parameter, Class, Property, Qualifier
//             <VALUE.ARRAY>    Parameter, Class, Property, Qualifier, Array
//
// An element's start rule may push one item, which leaves the stack with the element and is handed
// to its end rule. An element without a rule changes nothing, and its children are read as if it
// were not there. A rule that cannot go on calls decodingError; what it had made is left to the
// collector, and the rest of the body is read only for the ID and the name that the answer needs.
#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "decode/message.h"
#include "ozmlib/collector.h"
#include "protocol/last_error.h"
#include "protocol/vocabulary.h"

struct XML_ParserStruct;

namespace kelvor::cimxml {

/// Throws Refusal, for which the decoder tells the element at which decoding stopped, where it stands
/// in the document and, if given, what is wrong there ("it has no NAME"). Only for rules.
[[noreturn]] void decodingError(std::u16string_view what = {});

/// Thrown by a conversion whose text does not fit the type that it is read as. The decoder turns it into
/// a refusal that names what the value was for.
struct UnfitValue {};
[[noreturn]] inline void valueDoesNotFit() {
    throw UnfitValue();
}

/// The attributes of a start tag. Their names are case-sensitive.
class Attributes {
public:
    explicit Attributes(const char** pairs) : pairs_(pairs) {}

    /// Exactly as it was sent.
    std::optional<std::string_view> text(std::string_view name) const;
    /// For names and keywords: without line breaks around it.
    std::optional<std::string_view> getAttributeValue(std::string_view name) const;
    /// The same as a new string, or NULL.
    CIMString* getAttributeCIMString(std::string_view name) const;

    /// A decodingError when it is missing or empty.
    std::string_view required(std::string_view name) const;
    /// Whether it is "true" in any case; nothing when it is missing.
    std::optional<bool> truth(std::string_view name) const;

private:
    const char** pairs_;
};

/// A new string; one without text for "".
CIMString* stringFromText(std::string_view text);

/// What an item of the stack is, and the object that it has.
enum class Role {
    None,             ///< The stack is empty.
    Parameter,        ///< CIMProperty: an argument of a call, or an output parameter of a response.
    ReturnValue,      ///< CIMList: the return values of the message.
    Declaration,      ///< CIMQualifierType
    Class,            ///< CIMClass
    Instance,         ///< CIMInstance
    Qualifier,        ///< CIMQualifier
    Property,         ///< CIMProperty
    Method,           ///< CIMMethod
    MethodParameter,  ///< CIMProperty
    Array,            ///< CIMList of values.
    ReferenceArray,   ///< CIMList of values.
    Path,             ///< CIMObjectPath that will become a reference.
    PathOfObject,     ///< CIMObjectPath that comes with a class or an instance.
    Key               ///< CIMProperty
};

struct CIMXMLStackItem {
    Role role = Role::None;
    std::variant<std::monostate, CIMProperty*, CIMList*, CIMQualifierType*, CIMClass*, CIMInstance*,
                 CIMQualifier*, CIMMethod*, CIMObjectPath*>
        object;
    CIMType type = kTypeString;  ///< As which the text of a value within it is read.
    bool hasValue = false;
    /// For a property of a class, what its attribute EmbeddedObject announced.
    EmbeddedKind announced = EmbeddedKind::None;

    template <typename T>
    T& as() const {
        return *std::get<T*>(object);
    }

    bool is(std::initializer_list<Role> roles) const {
        return std::find(roles.begin(), roles.end(), role) != roles.end();
    }
};

class Decoder;

struct ElementRule {
    std::string_view name;
    void (*start)(Decoder& decoder, const Attributes& attributes) = nullptr;
    /// Runs when the start rule pushed an item, which has left the stack by then.
    void (*end)(Decoder& decoder, const CIMXMLStackItem& item) = nullptr;
    /// Runs at the end tag. Only elements with this rule have their text gathered.
    void (*text)(Decoder& decoder, std::string_view text) = nullptr;
    /// Its start rule runs even after a decoding error, as the answer needs what it finds.
    bool addressesAnswer = false;
};

/// Reads one document. It belongs on the stack, where the collector sees it.
class Decoder {
public:
    /// How deep references and embedded objects may lie within each other. All that handles them
    /// later is recursive.
    static constexpr int kMaxNesting = 64;
    /// How long an embedded object and the documents around it may be together: each level holds
    /// copies of its text.
    static constexpr size_t kMaxNestedBytes = size_t{128} << 20;
    /// How many characters of the target's namespace the embedded objects of a message may get in all.
    /// A tiny object would otherwise cost many times its text.
    static constexpr size_t kMaxCopiedCharacters = size_t{16} << 20;

    /// The rules come on top of the common ones. An embedded object names the decoder around it.
    Decoder(CIMXMLMessageData& result, std::span<const ElementRule> rules, Decoder* outer = nullptr);

    /// False when the document is not well formed, declares entities or attributes, or nests its
    /// elements far deeper than any message does. An encoding holds over the one that it declares.
    bool parse(std::string_view document, const char* encoding = nullptr);

    /// The innermost item, and the one around it.
    CIMXMLStackItem& top() { return objects_.back(); }
    CIMXMLStackItem& belowTop() { return objects_[objects_.size() - 2]; }
    void stack_push(const CIMXMLStackItem& item) { objects_.push_back(item); }
    bool stack_isEmpty() const { return objects_.back().role == Role::None; }

    /// The name of the element around the one whose rule runs, "" at the top. An element without a
    /// rule does not count, as its children are read as if it were not there.
    std::string_view parentElement() const;

    /// A decodingError beyond kMaxNesting.
    void enterNested();
    void leaveNested() { --nesting_; }

    /// The namespace of the outermost message's target, or NULL without a target. A decodingError
    /// beyond kMaxCopiedCharacters.
    CIMString* copyTargetNameSpace();

    CIMXMLMessageData& message;

private:
    /// One open element.
    struct ExpatElement {
        const ElementRule* rule;
        size_t objectsBefore;
        size_t textBefore;
    };

    template <typename Step>
    void handleEvent(Step&& step) noexcept;
    void cimxml_startElement(std::string_view name, const Attributes& attributes);
    void cimxml_characterData(std::string_view chunk);
    void cimxml_endElement();
    CIMXMLStackItem stack_pop();
    /// Refuses with CIM_ERR_INVALID_PARAMETER, naming the value and what it was for.
    [[noreturn]] void refuseUnfitValue(std::string_view text);
    /// Stores, as the last error, why the parser stopped and where.
    void tellWhyNotParsed() const;
    /// Stores, as the last error, at which element a rule could not go on, where, and what was wrong.
    void tellWhereUndecodable(std::u16string_view what) const;
    const ElementRule* findRule(std::string_view name) const;

    std::span<const ElementRule> rules_;
    Decoder* outer_;
    int nesting_;
    size_t nestedBytes_ = 0;
    size_t copiedCharacters_ = 0;  ///< Counted by the outermost decoder.
    XML_ParserStruct* parser_ = nullptr;
    bool outOfMemory_ = false;
    gc::Vector<CIMXMLStackItem> objects_;  ///< Never empty: the first item has Role::None.
    std::vector<ExpatElement> elements_;
    std::string_view current_;  ///< The name of the element whose rule runs.
    std::string text_;
};

/// Whether Decoder::parse would get through the text, without decoding it.
bool isWellFormed(std::string_view document, const char* encoding);

}  // namespace kelvor::cimxml
