// What providers can hand over but no request can say, and the writers and readers that no answer uses.
#include "decode/embedded_objects.h"
#include "encode/brace_lists.h"
#include "encode/objects.h"
#include "exchange.h"
#include "protocol/http_headers.h"

namespace kelvor::test {
namespace {

using namespace cimxml;
using testing::HasSubstr;

// Puts values, classes and instances straight into the manager or a writer, to reach states that a
// request could not set up, and checks the XML made from them. asProperty goes through a whole
// GetProperty request, while written calls one writer with a pool of its own. Further tests cover
// escaping, the parsers for single objects, lists in braces and HTTP header lines. Several of them
// feed written text back to the matching reader.
class Writers : public Exchange {
protected:
    // The manager takes over the value and frees the one it held before, so callers pass a freshly
    // made value and must not use it afterwards.
    std::string asProperty(CIMValue* value) {
        manager.value.reset(value);
        return call("GetProperty", xml::parameter("InstanceName", kThingName) +
                                       xml::parameter("PropertyName", xml::value("P")))
            .content();
    }

    static std::string returned(const std::string& content) {
        return xml::element("IRETURNVALUE", "", content);
    }
};

// A writer that is itself a template has to be passed with its type argument, as in
// cim_namedobject_toxml with CIMClass, because Write cannot be deduced from a bare template name.
template <typename Write, typename Object>
std::string written(Write write, const Object& object) {
    PoolString pool{};
    XmlWriter xml(pool);
    write(xml, object);
    // The result is copied before the pool goes out of scope. It ends at the first zero byte, as
    // the length is not passed.
    return pool.text;
}

TEST_F(Writers, WhatXmlCannotCarryIsReplaced) {
    const char16_t text[] = {1, u'a', 0, 0xD800, u'b', 0xFFFF};
    const std::string unknown = "\xEF\xBF\xBD";
    // The length is given explicitly because the third unit is zero and would otherwise end the
    // text. The control character, the zero, the lone surrogate and 0xFFFF each become one U+FFFD,
    // and the b after the surrogate is kept.
    EXPECT_EQ(asProperty(newCIMValue(kTypeString, newString(std::u16string_view(text, std::size(text))))),
              returned(xml::value(unknown + "a" + unknown + unknown + "b" + unknown)));
    // Booleans are handed over as 32-bit numbers, and any value other than zero has to be written
    // as true, not just 1.
    constexpr uint32_t kTrueEnough = 2;
    EXPECT_EQ(asProperty(newCIMValue(kTypeBoolean, &kTrueEnough)), returned(xml::value("true")));
}

TEST(Escaping, KeepsEveryCharacterOfALongTextWhole) {
    // Long enough to be written in pieces, with pairs of surrogates and references on every border.
    std::u16string text;
    std::string expected;
    // Each round adds five units and ten bytes: two letters, a surrogate pair that takes four
    // bytes, and a less-than sign that becomes four characters. The loop stops after 39322 rounds,
    // at 196610 units.
    while (text.size() < 3 * (size_t{1} << 16)) {
        text += u"ab\U0001F600<";
        expected += "ab\xF0\x9F\x98\x80&lt;";
    }
    PoolString pool{};
    XmlWriter xml(pool);
    // Each start puts another unit of the five on the borders; the text has no lone surrogate.
    const std::pair<size_t, size_t> starts[] = {{0, 0}, {1, 1}, {2, 2}, {4, 6}};
    for (const auto& [unit, byte] : starts) {
        xml.xml_escape_to_pool(std::u16string_view(text).substr(unit));
        EXPECT_EQ(std::string_view(pool.text, pool.length), std::string_view(expected).substr(byte)) << unit;
        // Setting the length back lets the next round write from the start of the same pool.
        pool.length = 0;
    }
    EXPECT_FALSE(xml.failed());
}

TEST(Escaping, FindsWhatNeedsItAnywhereInARunOfPlainText) {
    // Units beyond ASCII whose low byte alone would look plain, or like a tab or a line feed, among them.
    constexpr auto kContent = TextPlace::Content;
    constexpr auto kAttribute = TextPlace::Attribute;
    // 0x0141 ends in 0x41, the letter A, 0x0178 in 0x78, the filler x, and 0xFF3C in 0x3C, the
    // less-than sign, so a check of the low byte alone would go wrong. Tabs and line feeds stay as
    // they are in content but become references in attributes, where an XML parser would turn them
    // into spaces.
    const std::tuple<char16_t, TextPlace, std::string> special[] = {{u'"', kContent, "&quot;"},
                                                                    {u'&', kContent, "&amp;"},
                                                                    {u'\'', kContent, "&apos;"},
                                                                    {u'<', kContent, "&lt;"},
                                                                    {u'>', kContent, "&gt;"},
                                                                    {u'\r', kContent, "&#13;"},
                                                                    {0x1F, kContent, "\xEF\xBF\xBD"},
                                                                    {0x7F, kContent, "\x7F"},
                                                                    {0xE9, kContent, "\xC3\xA9"},
                                                                    {u'~', kContent, "~"},
                                                                    {0x0141, kContent, "\xC5\x81"},
                                                                    {0x0178, kContent, "\xC5\xB8"},
                                                                    {0x800A, kContent, "\xE8\x80\x8A"},
                                                                    {0xFF3C, kContent, "\xEF\xBC\xBC"},
                                                                    {u'\n', kContent, "\n"},
                                                                    {u'\t', kContent, "\t"},
                                                                    {u'\n', kAttribute, "&#10;"},
                                                                    {u'\t', kAttribute, "&#9;"},
                                                                    {u'<', kAttribute, "&lt;"},
                                                                    {0x20AC, kAttribute, "\xE2\x82\xAC"}};
    PoolString pool{};
    XmlWriter xml(pool);
    for (const auto& [unit, place, written] : special) {
        // The unit visits all 40 places, so it is also found at the first, at the last and on any
        // border inside the run. At place 3, for example, 3 letters come before it and 36 after
        // it.
        for (size_t at = 0; at < 40; ++at) {
            std::u16string text(40, u'x');
            text[at] = unit;
            xml.xml_escape_to_pool(text, place);
            EXPECT_EQ(std::string_view(pool.text, pool.length),
                      std::string(at, 'x') + written + std::string(39 - at, 'x'))
                << static_cast<int>(unit) << " at " << at;
            pool.length = 0;
        }
    }
}

TEST_F(Writers, APropertyOfAnyKindIsAnswered) {
    EXPECT_EQ(asProperty(newCIMValueNULL(kTypeUint8)), returned(""));
    EXPECT_EQ(asProperty(newCIMValue(kTypeObject, newInstance(newString("D"), nullptr, nullptr))),
              returned("<VALUE><![CDATA[<INSTANCE CLASSNAME=\"D\"></INSTANCE>]]></VALUE>"));
    // This path has a host but no namespace, and only the bare class name is written; the host is
    // dropped.
    EXPECT_EQ(asProperty(newCIMValue(kTypeReference, newClassObjectPathFromWide(u"D", nullptr, u"host"))),
              returned(reference("<CLASSNAME NAME=\"D\"/>")));
    EXPECT_THAT(
        asProperty(newCIMValue(kTypeReference, newClassObjectPathFromWide(u"D", u"/a\\b//c", nullptr))),
        HasSubstr("PATH><NAMESPACE NAME=\"a\"/><NAMESPACE NAME=\"b\"/><NAMESPACE NAME=\"c\"/></LOCAL"));
}

TEST_F(Writers, NoTypeMakesAnAnswerInvalid) {
    // These types are odd for a place where they are declared without a value. Each goes into
    // every slot that has a type: return value, parameter, property, qualifier, key and
    // declaration.
    for (const CIMType type :
         {kTypeReference, kTypeObject, kTypeClass, kTypeEmpty, kTypeNarrowText, arrayOf(kTypeUint8),
          arrayOf(kTypeReference), arrayOf(kTypeClass), arrayOf(kTypeNull)}) {
        SCOPED_TRACE(type);
        // Each call makes a new property, because the parameter list, the class and the object
        // path each need one of their own.
        const auto typed = [&] { return newProperty(newString("P"), nullptr, nullptr, type, nullptr, 0); };
        CIMMethod* method = newMethod(newString("M"), nullptr, 0, nullptr, type, newCIMPropertyList());
        appendToList(method->parameters, typed());
        classAddMethod(manager.cimClass.get(), method);
        classAddProperty(manager.cimClass.get(), typed());
        classAddQualifier(manager.cimClass.get(), newQualifier(newString("Q"), 0, nullptr, type, 0));
        objectPathAddKey(manager.instance->objectPath, typed());
        setQualifierValue(manager.declaration.get(), newCIMValueNULL(type));
        manager.value.reset(newCIMValueNULL(type));

        // The method must still have a TYPE attribute, whichever of the types it was given.
        EXPECT_THAT(call("EnumerateClasses").content(), HasSubstr("<METHOD NAME=\"M\" TYPE="));
        EXPECT_EQ(call("EnumerateQualifiers").error(), "");
        EXPECT_EQ(call("EnumerateInstanceNames", xml::parameter("ClassName", className("C"))).error(), "");
        // The return value is null, so the closing tag must follow directly after the last
        // attribute.
        EXPECT_THAT(ask(methodRequest("Run", "")).content(), testing::EndsWith("\"></RETURNVALUE>"));
    }
}

TEST_F(Writers, AnEmbeddedObjectIsMarkedAsOneAlsoWhenItIsHeldAsText) {
    const std::string marked =
        "<PROPERTY NAME=\"P\" EmbeddedObject=\"instance\" TYPE=\"string\" PROPAGATED=\"false\">\n"
        "<QUALIFIER NAME=\"EmbeddedObject\" TYPE=\"boolean\" PROPAGATED=\"false\"  OVERRIDABLE=\"false\" "
        "TRANSLATABLE=\"false\">\n<VALUE>true</VALUE>\n</QUALIFIER>\n<VALUE>";
    const OwnedInstance holder = cimxmlParseInstance(instance("C", embedding(instance("D"))));
    // The instance was parsed into an object, so its value is written as CDATA and the attribute
    // can say instance.
    const std::string text = written(cim_instance_toxml, *holder);
    EXPECT_THAT(text, HasSubstr(marked + "<![CDATA[<INSTANCE"));

    const OwnedInstance qualified = cimxmlParseInstance(text);
    // Only the value is exchanged; the qualifier read from the text above stays on the property
    // and is now the sole sign of an embedded object.
    setCIMValue(getCIMPropertyAt(qualified->properties, 0)->value, kTypeString, newString("<INSTANCE/>"));
    // Held as text, it is what its qualifier says.
    std::string byQualifier = marked;
    // Ten characters are the word instance with its two quotes. The qualifier is only a boolean,
    // so the attribute falls back to object, and the text is escaped instead of put in CDATA.
    byQualifier.replace(byQualifier.find("\"instance\""), 10, "\"object\"");
    EXPECT_THAT(written(cim_instance_toxml, *qualified),
                HasSubstr(byQualifier + "&lt;INSTANCE/&gt;</VALUE>"));
}

TEST_F(Writers, ObjectsWithTheirNamesAndLocalPaths) {
    const std::string place = xml::localNamespacePath("root/cimv2");
    const std::string thing =
        instance("Thing", "<PROPERTY NAME='Id' TYPE='uint32' PROPAGATED='true'><VALUE>7</VALUE></PROPERTY>");
    const std::string thingClass = xml::named("CLASS", "Thing");
    const auto wrapped = [](const char* wrapper, const std::string& content) {
        return outlineOf(xml::element(wrapper, "", content));
    };

    EXPECT_EQ(outlineOf(written(cim_namedobject_toxml<CIMInstance>, *manager.instance)),
              wrapped("VALUE.NAMEDOBJECT", kThingName + thing));
    // A class already carries its name, so unlike the instance above it has no name element in
    // front of it.
    EXPECT_EQ(outlineOf(written(cim_namedobject_toxml<CIMClass>, *manager.cimClass)),
              wrapped("VALUE.NAMEDOBJECT", thingClass));
    EXPECT_EQ(outlineOf(written(cim_objectwithlocalpath_toxml<CIMInstance>, *manager.instance)),
              wrapped("VALUE.OBJECTWITHLOCALPATH",
                      xml::element("LOCALINSTANCEPATH", "", place + kThingName) + thing));
    EXPECT_EQ(outlineOf(written(cim_objectwithlocalpath_toxml<CIMClass>, *manager.cimClass)),
              wrapped("VALUE.OBJECTWITHLOCALPATH",
                      xml::element("LOCALCLASSPATH", "", place + className("Thing")) + thingClass));
    // An instance without a path has no name to write, and the result is nothing at all rather
    // than an empty wrapper.
    EXPECT_EQ(written(cim_namedinstance_toxml, CIMInstance{}), "");
}

TEST(ObjectTexts, EachReaderTakesItsOwnKindOnly) {
    EXPECT_EQ(textOf(cimxmlParseClass("<CLASS NAME='C'/>").get()), "class C{}");
    EXPECT_EQ(textOf(cimxmlParseObjectPath(kThingName).get()), "Thing(Id=UINT32 7)");
    // Well-formed XML of another kind gives a null result, so callers have to check before they
    // use what a parser returns.
    EXPECT_FALSE(cimxmlParseClass(instance("C")));
    EXPECT_FALSE(cimxmlParseInstance(kThingName));
    EXPECT_FALSE(cimxmlParseInstance(xml::value("1")));
}

TEST(BraceLists, ReadBackWhatTheyWrite) {
    const OwnedList<CIMValue> values =
        bracelist_tovaluelist("before {\"a\", \"f(x,y)\",plain,null,\"lost\"} after");
    EXPECT_EQ(textOf(values.get()), "[STRING a, STRING f(x,y), STRING plain]");

    // The writer puts quotes around every entry, also around plain, which had none. release hands
    // the string over to the new value, which then owns it.
    const OwnedValue text(newCIMValue(kTypeString, strqualifier_arrayvalue_tostring(values.get()).release()));
    EXPECT_EQ(textOf(text.get()), "STRING { \"a\", \"f(x,y)\", \"plain\" }");
    // Text in the form of a list is written as an array of values, whereas a lone opening brace,
    // checked below, stays a single VALUE.
    EXPECT_EQ(outlineOf(written(strqualifier_value_toxml, *text)),
              outlineOf(array(xml::value("a") + xml::value("f(x,y)") + xml::value("plain"))));
    EXPECT_EQ(written(strqualifier_value_toxml, *newCIMValue(kTypeString, newString("{"))),
              "<VALUE>{</VALUE>\n");
}

TEST(HeaderLines, ReadBackWhatTheBuildersWrite) {
    const std::string batch = build_cimRequest_header("GetClass", "root", 1234, true);
    // The lines are views into batch, so the header text has to be kept in a variable for as long
    // as they are used.
    const std::vector<std::string_view> lines = splitLines(batch);
    EXPECT_EQ(getContentLength(lines), 1234);
    EXPECT_EQ(getMessageKindFromHeaders(lines), CIMXMLMessageKind::OperationRequest);
    // Names are found regardless of case, and the line keeps its carriage return. A batch request
    // has CIMBatch in place of CIMObject.
    EXPECT_EQ(findHeaderLine(lines, "cimbatch"), "CIMBatch: \r");
    EXPECT_EQ(findHeaderLine(lines, "CIMObject"), std::nullopt);

    const std::string refusal = build_cimexpResponse_header("request-not-valid");
    EXPECT_EQ(getMessageKindFromHeaders(splitLines(refusal)), CIMXMLMessageKind::ExportResponse);
    // The reason for the refusal is in the last line, and getHeaderValue removes the carriage
    // return that findHeaderLine leaves in place.
    EXPECT_EQ(getHeaderValue(splitLines(refusal).back()), "request-not-valid");
    EXPECT_EQ(getContentLength(splitLines(refusal)), 0);
    EXPECT_EQ(getMessageKindFromHeaders({}), CIMXMLMessageKind::Unknown);
}

}  // namespace
}  // namespace kelvor::test
