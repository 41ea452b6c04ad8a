/*
 * Decodes a CIM-XML document in one pass: expat's events run the steps of element rules, which
 * build objects on a stack. The start of an element records the heights of the object stack and
 * the text buffer, and its end uses them to find what belongs to it. A step that refuses something
 * marks the message faulty while the parse goes on; malformed XML, a forbidden declaration, too
 * deep a nest or lack of memory makes parse answer false. A decoder for an embedded document is
 * linked to the outer one, so that limits on size, depth and copying hold for the whole chain.
 */
#include "decode/decoder.h"

#include <expat.h>

#include <climits>
#include <cstdlib>

#include "decode/element_rules.h"
#include "ozmlib/errors.h"
#include "ozmlib/format.h"
#include "protocol/text_pieces.h"

namespace kelvor::cimxml {
namespace {

using OwnedParser = Owned<XML_ParserStruct, XML_ParserFree>;

/// Room for the deepest nest of references. An open element costs expat fifty times its shortest tag.
constexpr size_t kMaxOpenElements = 1024;
constexpr char kTooDeep[] = "its elements nest more than 1024 deep";
static_assert(kMaxOpenElements == 1024, "kTooDeep tells the limit");

// XML_FALSE makes the stop final: XML_Parse then fails with XML_ERROR_ABORTED, by which
// tellWhyNotParsed knows a stop made here.
void stopParser(void* parser) {
    XML_StopParser(static_cast<XML_Parser>(parser), XML_FALSE);
}

/// The parser hands itself to its handlers. It lives on the C heap: it holds no collector pointer,
/// and its larger blocks would each take the collector's lock.
///
/// Entities and attribute defaults let a small document unfold into a huge one, and CIM-XML has no
/// use for them, so the parser stops at the first that a document declares.
OwnedParser newParser(const char* encoding) {
    // With a NULL encoding, expat goes by the document's own declaration or byte order mark.
    OwnedParser parser(made(XML_ParserCreate(encoding)));
    // Left to itself, each parser would ask the kernel for a salt of its own.
    static const unsigned long hashSalt = (uint64_t{arc4random()} << 32) | arc4random();
    // Has an effect only before parsing begins.
    XML_SetHashSalt(parser.get(), hashSalt);
    // Handlers thus get the parser, which they need to stop it, and reach their own data through
    // userDataOf.
    XML_UseParserAsHandlerArg(parser.get());
    // The pack swallows the arguments that differ, so one lambda fits the signatures of all three
    // handlers.
    constexpr auto kStop = [](void* self, auto...) { stopParser(self); };
    XML_SetEntityDeclHandler(parser.get(), kStop);
    XML_SetAttlistDeclHandler(parser.get(), kStop);
    // Expat skips some references to undeclared entities without an error, as when a document
    // names an external DTD; their text would be missing unnoticed.
    XML_SetSkippedEntityHandler(parser.get(), kStop);
    return parser;
}

// XML_Parse takes its length as an int, so a longer document is refused before the cast could cut
// it. XML_TRUE marks the text as complete, which makes a truncated document an error.
bool parseWhole(XML_Parser parser, std::string_view document) {
    return document.size() <= INT_MAX &&
           XML_Parse(parser, document.data(), static_cast<int>(document.size()), XML_TRUE) == XML_STATUS_OK;
}

/// As much of a value as a refusal quotes.
constexpr size_t kLongestQuotedValue = 64;

/// What the value of the innermost item is for, as a client knows it: "property 'Speed'".
std::u16string purposeOf(const CIMXMLStackItem& item) {
    const auto named = [](std::u16string_view kind, const auto* element) {
        return std::u16string(kind) + u" '" + std::u16string(nameOf(element)) + u"'";
    };
    switch (item.role) {
        // Properties, parameters and keys are all held as a CIMProperty, so only the role tells
        // them apart.
        case Role::Property: return named(u"property", &item.as<CIMProperty>());
        case Role::Parameter:
        case Role::MethodParameter: return named(u"parameter", &item.as<CIMProperty>());
        case Role::Key: return named(u"key", &item.as<CIMProperty>());
        case Role::Qualifier: return named(u"qualifier", &item.as<CIMQualifier>());
        case Role::Declaration: return named(u"qualifier type", &item.as<CIMQualifierType>());
        case Role::ReturnValue: return u"the return value";
        default: return u"a value";
    }
}

// T must be the type given to XML_SetUserData, as the cast checks nothing: size_t in isWellFormed,
// Decoder in Decoder::parse.
template <typename T>
T& userDataOf(void* parser) {
    return *static_cast<T*>(XML_GetUserData(static_cast<XML_Parser>(parser)));
}

/// Leaves the text to the decoder, which knows the element and where it stands.
struct Undecodable : Refusal {
    // May be empty; the message then ends after the line and column.
    std::u16string what;
};

}  // namespace

// Doesn't return. To be called from within a step, where handleEvent catches the exception, adds
// the place and marks the message faulty.
void decodingError(std::u16string_view what) {
    throw Undecodable{{}, std::u16string(what)};
}

// Empty text gives an empty string and not NULL, which getAttributeCIMString keeps for a missing
// attribute.
CIMString* stringFromText(std::string_view text) {
    return made(text.empty() ? newCIMStringEmpty() : newString(text));
}

// Looks at syntax, depth and forbidden declarations only; the names and order of elements don't
// matter.
bool isWellFormed(std::string_view document, const char* encoding) {
    const OwnedParser parser = newParser(encoding);
    size_t openElements = 0;
    XML_SetUserData(parser.get(), &openElements);
    XML_SetStartElementHandler(parser.get(), [](void* self, auto...) {
        if (++userDataOf<size_t>(self) > kMaxOpenElements) stopParser(self);
    });
    XML_SetEndElementHandler(parser.get(), [](void* self, auto...) { --userDataOf<size_t>(self); });
    return parseWhole(parser.get(), document);
}

// ---- Attributes

std::optional<std::string_view> Attributes::text(std::string_view name) const {
    // Expat lists names and values in turn and ends with a null pointer. The views returned point
    // into its memory and last only until the handler returns.
    for (const char** pair = pairs_; *pair; pair += 2) {
        // The first characters are compared before the whole names, so the name sought must not be
        // empty.
        if (pair[0][0] == name[0] && pair[0] == name) return pair[1];
    }
    return std::nullopt;
}

std::optional<std::string_view> Attributes::getAttributeValue(std::string_view name) const {
    const std::optional<std::string_view> value = text(name);
    return value ? std::optional(trimCRLF(*value)) : std::nullopt;
}

CIMString* Attributes::getAttributeCIMString(std::string_view name) const {
    const std::optional<std::string_view> value = getAttributeValue(name);
    return value ? stringFromText(*value) : nullptr;
}

// Treats a missing attribute and an empty one alike. For NAME the complaint ends in "it has no
// NAME".
std::string_view Attributes::required(std::string_view name) const {
    const std::string_view value = getAttributeValue(name).value_or("");
    if (value.empty()) {
        std::u16string what = u"it has no ";
        appendConverted(what, name, OnMalformed::Replace);
        decodingError(what);
    }
    return value;
}

// Has three outcomes: nothing for a missing attribute, true for "true" in any case, and false for
// all other text, so "1" and "yes" are false.
std::optional<bool> Attributes::truth(std::string_view name) const {
    const std::optional<std::string_view> value = getAttributeValue(name);
    return value ? std::optional(equalsIgnoringCase(*value, "true")) : std::nullopt;
}

// ---- Decoder

Decoder::Decoder(CIMXMLMessageData& result, std::span<const ElementRule> rules, Decoder* outer)
    : message(result), rules_(rules), outer_(outer), nesting_(outer ? outer->nesting_ : 0) {
    constexpr size_t kUsualDepth = 8;
    objects_.reserve(kUsualDepth);
    // The bottom item, which belongs to no element, gives the first steps a top to work on.
    objects_.emplace_back();
    elements_.reserve(2 * kUsualDepth);
}

/// No exception may cross expat.
template <typename Step>
void Decoder::handleEvent(Step&& step) noexcept {
    try {
        try {
            // After a failed allocation no further step runs: the push of an element may be what
            // failed, and an end event that still came would pop the wrong one.
            if (!outOfMemory_) step();
        } catch (const Undecodable& undecodable) {
            // Runs while the parser still stands at the event, so line and column are right. If
            // memory runs out in here, the outer try catches that too.
            tellWhereUndecodable(undecodable.what);
            throw;
        }
    } catch (const Refusal&) {
        // The parser isn't stopped, so the rest is still checked as XML, and rules marked
        // addressesAnswer can still run.
        message.faulty = true;
    } catch (const std::bad_alloc&) {
        outOfMemory_ = true;
        stopParser(parser_);
    }
}

// True means only that the document was parsed to its end. A refused one gives true as well, so
// message.faulty has to be checked too.
bool Decoder::parse(std::string_view document, const char* encoding) {
    // Adds up the sizes along the chain: a document of 10,000 bytes that embeds one of 4,000,
    // which embeds one of 1,000, makes 15,000 for the innermost. The limit applies to embedded
    // documents only.
    nestedBytes_ = document.size() + (outer_ ? outer_->nestedBytes_ : 0);
    if (outer_ && nestedBytes_ > kMaxNestedBytes) return false;

    const OwnedParser parser = newParser(encoding);
    // Valid only during this call, as the parser is freed on return; whatever asks for a line or
    // column must run before.
    parser_ = parser.get();
    XML_SetUserData(parser_, this);
    XML_SetStartElementHandler(parser_, [](void* self, const char* name, const char** pairs) {
        auto& decoder = userDataOf<Decoder>(self);
        decoder.handleEvent([&] { decoder.cimxml_startElement(name, Attributes(pairs)); });
    });
    XML_SetCharacterDataHandler(parser_, [](void* self, const char* chunk, int length) {
        auto& decoder = userDataOf<Decoder>(self);
        decoder.handleEvent([&] { decoder.cimxml_characterData({chunk, static_cast<size_t>(length)}); });
    });
    XML_SetEndElementHandler(parser_, [](void* self, const char* /*name*/) {
        auto& decoder = userDataOf<Decoder>(self);
        decoder.handleEvent([&] { decoder.cimxml_endElement(); });
    });

    if (parseWhole(parser_, document)) return true;
    // Asked first, because lack of memory also stops the parser and would otherwise be told as a
    // parse error.
    if (outOfMemory_) {
        cimxml_operationFailed(u"Memory allocation failed while decoding the document.");
    } else {
        CIM_LOG(kLogError, u"Parse error at line %d: %s", static_cast<int>(XML_GetCurrentLineNumber(parser_)),
                XML_ErrorString(XML_GetErrorCode(parser_)));
        // An embedded object is told of by the element that holds it, and an error that a step told
        // before is what the client is to hear.
        if (!outer_ && isRequest(message.kind) && !cimxml_getlasterror()) tellWhyNotParsed();
    }
    return false;
}

void Decoder::tellWhyNotParsed() const {
    const XML_Error error = XML_GetErrorCode(parser_);
    const char* reason = XML_ErrorString(error);
    // The parser stops itself only for what is well formed but not taken.
    if (error == XML_ERROR_ABORTED) {
        reason = elements_.size() > kMaxOpenElements
                     ? kTooDeep
                     : "it declares an entity or attribute defaults, which a request may not";
    }
    // Lines count from 1, and so do columns here.
    const auto line = static_cast<uint32_t>(XML_GetCurrentLineNumber(parser_));
    const auto column = static_cast<uint32_t>(XML_GetCurrentColumnNumber(parser_) + 1);
    const OwnedReturnCode told(newReturnCodeFmt(
        CIM_ERR_FAILED, u"The request body cannot be parsed as XML: %hs, at line %lu, column %lu", reason,
        line, column));
    // XML_Parse has returned by now, so this exception can leave through parse without crossing
    // expat.
    if (!told) throw std::bad_alloc();
    cimxml_setlasterror(told.get());
}

void Decoder::tellWhereUndecodable(std::u16string_view what) const {
    // A copy, because current_ is a view and the format needs a terminated string.
    const std::string element(current_);
    const auto line = static_cast<uint32_t>(XML_GetCurrentLineNumber(parser_));
    const auto column = static_cast<uint32_t>(XML_GetCurrentColumnNumber(parser_) + 1);
    std::u16string told = formatWide(u"CIMXML decoding error at element %hs, line %lu, column %lu",
                                     element.c_str(), line, column);
    if (!what.empty()) told.append(u": ").append(what);
    cimxml_operationFailed(told + u'.');
}

std::string_view Decoder::parentElement() const {
    // The last open element is the one whose rule runs.
    for (size_t above = elements_.size(); above > 1; --above) {
        if (const ElementRule* rule = elements_[above - 2].rule) return rule->name;
    }
    return "";
}

void Decoder::cimxml_startElement(std::string_view name, const Attributes& attributes) {
    // Points into expat's memory, which is enough for the start step; cimxml_endElement sets it
    // anew from the rule.
    current_ = name;
    const ElementRule* rule = findRule(name);
    // Pushed for unknown elements and faulty messages too, and before the depth check, since each
    // end event pops one without looking. The sizes are taken before the start step can push an
    // object.
    elements_.push_back({rule, objects_.size(), text_.size()});
    if (elements_.size() > kMaxOpenElements) return stopParser(parser_);
    if (rule && rule->start && (!message.faulty || rule->addressesAnswer)) rule->start(*this, attributes);
}

// Expat may deliver one text in several pieces, so they are gathered until the element ends. Text
// in elements whose rule takes none is dropped.
void Decoder::cimxml_characterData(std::string_view chunk) {
    const ElementRule* rule = elements_.back().rule;
    if (rule && rule->text && !message.faulty) text_.append(chunk);
}

void Decoder::cimxml_endElement() {
    const ExpatElement element = elements_.back();
    elements_.pop_back();
    if (!element.rule || message.faulty) return;
    // The starts of inner elements have changed the name since, and an error told now is about
    // this one.
    current_ = element.rule->name;

    if (element.rule->text) {
        // All open elements share one buffer. If an outer element has gathered 5 characters and
        // this one 3, the view starts at 5, and the resize to 5 afterwards gives the outer one its
        // own text back. The resize must come last, as the view points into the buffer.
        const std::string_view text = std::string_view(text_).substr(element.textBefore);
        try {
            element.rule->text(*this, text);
        } catch (const UnfitValue&) {
            refuseUnfitValue(text);
        }
        text_.resize(element.textBefore);
    }
    // True when the start or text step left an object. It is popped before the end step, which
    // therefore finds the holder on top.
    if (objects_.size() > element.objectsBefore) {
        const CIMXMLStackItem item = stack_pop();
        if (element.rule->end) element.rule->end(*this, item);
    }
}

void Decoder::refuseUnfitValue(std::string_view text) {
    // The elements of an array are for what holds the array.
    const bool inArray = top().is({Role::Array, Role::ReferenceArray}) && objects_.size() > 1;
    // An array has no name to quote, so the name comes from the item below it, while the type is
    // that of the array.
    const CIMXMLStackItem& holder = inArray ? belowTop() : top();
    std::u16string complaint = u"The value '";
    // The cut may fall inside a multibyte character, which Replace allows for.
    appendConverted(complaint, text.substr(0, kLongestQuotedValue), OnMalformed::Replace);
    complaint += u"' does not fit the type ";
    appendConverted(complaint, getCIMTypeName(top().type), OnMalformed::Replace);
    refuse(complaint + u" of " + purposeOf(holder) + u".", CIM_ERR_INVALID_PARAMETER);
}

CIMXMLStackItem Decoder::stack_pop() {
    // Copied, since a reference would not outlive the pop.
    const CIMXMLStackItem item = top();
    objects_.pop_back();
    return item;
}

// The common rules come first and so win over a rule of the same name in the decoder's own table.
// For an unknown element the answer is NULL: it is passed over, but the elements inside it are
// still looked up.
const ElementRule* Decoder::findRule(std::string_view name) const {
    for (const std::span<const ElementRule> table : {commonRules(), rules_}) {
        for (const ElementRule& rule : table) {
            if (rule.name == name) return &rule;
        }
    }
    return nullptr;
}

// An inner decoder starts from the count of the outer one, so the limit is on the depth of the
// whole chain.
void Decoder::enterNested() {
    if (++nesting_ > kMaxNesting) decodingError();
}

CIMString* Decoder::copyTargetNameSpace() {
    // Passed on to the outermost decoder, so that one counter covers the copies made for all
    // embedded documents.
    if (outer_) return outer_->copyTargetNameSpace();
    if (!message.target) return nullptr;
    // Counted before copying. A namespace of 500 characters copied for 1,000 elements counts as
    // 500,000, so many short elements can't multiply a long name without limit.
    copiedCharacters_ += viewOf(message.target->nameSpace).size();
    if (copiedCharacters_ > kMaxCopiedCharacters) decodingError();
    return made(copyCIMString(message.target->nameSpace));
}

}  // namespace kelvor::cimxml
