// Values on their way in to a slot and out again.
#include "exchange.h"

namespace kelvor::test {
namespace {

using testing::HasSubstr;

// Sends an instance of class C with one property P, and checks both the value that arrives in the
// slot and the XML that comes back. decoded must run before answered, because answered asks for
// the instance that decoded left in the manager. Comparing the two separately tells a reading
// error from a writing error. References, embedded objects and method parameters take the same
// path, and the tests for keys and parameters read the record of calls instead of an instance.
class Values : public Exchange {
protected:
    /// Sends an instance with the one property, and answers the value that the slot got.
    std::string decoded(const std::string& propertyElement) {
        EXPECT_EQ(
            call("CreateInstance", xml::parameter("NewInstance", instance("C", propertyElement))).error(),
            "");
        // The slot may have got no property at all; the null then shows up as a failed comparison
        // and not as a crash in this helper.
        const CIMProperty* got = getCIMPropertyAt(manager.instance->properties, 0);
        return textOf(got ? got->value : nullptr);
    }

    /// The property as GetInstance then gives it back.
    std::string answered() {
        const std::string content = call("GetInstance", xml::parameter("InstanceName", kThingName)).content();
        // The prefix also fits PROPERTY.ARRAY and PROPERTY.REFERENCE. The end is searched from the
        // back, because an embedded instance can bring a closing INSTANCE tag of its own inside
        // the value.
        const size_t start = content.find("<PROPERTY");
        return content.substr(start, content.rfind("</INSTANCE>") - start);
    }
};

TEST_F(Values, ScalarsComeBackAsTheyWent) {
    // Numbers may have blanks around them, a sign, leading zeros or a hex prefix: -0x80 gives
    // -128, and +065535 is 65535 and not octal. A blank is kept where it is the value, as for
    // char16. The carriage return has to be answered as a reference, since an XML parser turns a
    // raw one into a line feed. The 63 letters make the four-byte character start at offset 63 and
    // run past offset 64. An unknown type such as novel is read as a string.
    const std::string cases[][4] = {
        // type, sent, as the slot sees it, as answered
        {"uint8", " 0xFf\n", "UINT8 255", "255"},
        {"sint8", "-0x80", "SINT8 -128", "-128"},
        {"Uint16", "+065535", "UINT16 65535", "65535"},
        {"sint16", "-32768", "SINT16 -32768", "-32768"},
        {"uint32", "4294967295", "UINT32 4294967295", "4294967295"},
        {"sint32", "2147483647", "SINT32 2147483647", "2147483647"},
        {"uint64", "18446744073709551615", "UINT64 18446744073709551615", "18446744073709551615"},
        {"sint64", "-9223372036854775808", "SINT64 -9223372036854775808", "-9223372036854775808"},
        {"real32", "0.1", "", "0.100000"},
        {"real32", "1.17549435E-38", "", "1.17549435e-38"},
        {"real64", "-2.5", "REAL64 -2.500000", "-2.500000"},
        {"real64", "1e-9", "", "1.0000000000000001e-09"},
        {"real64", "1e100", "", "1.0000000000000000e+100"},
        {"real64", "NaN", "", "NaN"},
        {"real32", "-INF", "", "-INF"},
        {"boolean", " TRUE ", "BOOLEAN TRUE", "true"},
        {"char16", "\xE2\x82\xAC", "CHAR16 \xE2\x82\xAC", "\xE2\x82\xAC"},
        {"char16", " ", "CHAR16  ", " "},
        {"datetime", "\"20260101120000.000000+060\"", "DATETIME 20260101120000.000000+060",
         "20260101120000.000000+060"},
        {"datetime", " 99991231235959.999999-720\n", "", "99991231235959.999999-720"},
        {"datetime", "********235959.******:000", "", "********235959.******:000"},
        {"string", "\n\ta&#13;b", "STRING \n\ta\rb", "\n\ta&#13;b"},
        {"string", "<![CDATA[<a>]]>]]&gt;&amp;lt;'\"\\\"", "STRING <a>]]>&lt;'\"\\\"",
         "&lt;a&gt;]]&gt;&amp;lt;&apos;&quot;\\&quot;"},
        {"string", std::string(63, 'x') + "\xF0\x9F\x98\x80", "", std::string(63, 'x') + "\xF0\x9F\x98\x80"},
        {"novel", "text", "STRING text", "text"},
    };
    for (const auto& [type, sent, seen, back] : cases) {
        const std::string got = decoded(property(type, xml::value(sent)));
        // An empty third column means that the slot is not compared, only the answer. For real32
        // 0.1, for example, just the text 0.100000 is checked.
        EXPECT_TRUE(seen.empty() || got == seen) << got;
        // Only the end is compared, so a type name sent as Uint16 or novel may be written
        // differently in the TYPE attribute.
        EXPECT_THAT(answered(), testing::EndsWith(xml::value(back) + "</PROPERTY>")) << sent;
    }
}

// An empty VALUE element gives a string of length zero, and no VALUE element gives null. The
// answer has to keep the two apart in the same way.
TEST_F(Values, AnEmptyStringIsNotNull) {
    EXPECT_EQ(decoded(property("string", xml::value(""))), "STRING ");
    EXPECT_EQ(answered(),
              "<PROPERTY NAME=\"P\" TYPE=\"string\" PROPAGATED=\"false\"><VALUE></VALUE></PROPERTY>");
    EXPECT_EQ(decoded(property("string", "")), "STRING null");
    EXPECT_EQ(answered(), "<PROPERTY NAME=\"P\" TYPE=\"string\" PROPAGATED=\"false\"></PROPERTY>");
}

// For numbers, booleans and datetimes, blank text is no value and no error either. The answer then
// has no VALUE element, so the blank text itself does not come back.
TEST_F(Values, WithoutUsableTextAValueIsNull) {
    EXPECT_EQ(decoded(property("uint8", xml::value(" "))), "UINT8 null");
    EXPECT_EQ(decoded(property("boolean", xml::value(""))), "BOOLEAN null");
    EXPECT_EQ(answered(), "<PROPERTY NAME=\"P\" TYPE=\"boolean\" PROPAGATED=\"false\"></PROPERTY>");
    EXPECT_EQ(decoded(property("datetime", xml::value("\n"))), "DATETIME null");
}

TEST_F(Values, ArrayElementsKeepTheirPlaces) {
    // The null in the middle has to hold its place, or the 3 would move from index 2 to index 1.
    const std::string numbers = array(xml::value("1") + "<VALUE.NULL/>" + xml::value("3"));
    EXPECT_EQ(decoded(property("uint8", numbers)), "UINT8_ARRAY [UINT8 1, UINT8 null, UINT8 3]");
    EXPECT_EQ(answered(), "<PROPERTY.ARRAY NAME=\"P\" TYPE=\"uint8\" PROPAGATED=\"false\">" + numbers +
                              "</PROPERTY.ARRAY>");

    // Three cases look alike when handled carelessly: an empty string at the start, a null, and an
    // empty string at the very end.
    const std::string texts = array(xml::value("") + "<VALUE.NULL/>" + xml::value("b") + xml::value(""));
    EXPECT_EQ(decoded(property("string", texts)), "STRING_ARRAY [STRING , STRING null, STRING b, STRING ]");
    EXPECT_THAT(answered(), HasSubstr(texts));

    // A VALUE.ARRAY with nothing in it is an array of no elements; without VALUE.ARRAY the array
    // itself is null, as the next case shows.
    EXPECT_EQ(decoded(property("string", array(""))), "STRING_ARRAY []");
    EXPECT_EQ(answered(), "<PROPERTY.ARRAY NAME=\"P\" TYPE=\"string\" PROPAGATED=\"false\">" + array("") +
                              "</PROPERTY.ARRAY>");
    EXPECT_EQ(decoded(xml::element("PROPERTY.ARRAY", "NAME='P' TYPE='string'", "")), "STRING_ARRAY null");
    EXPECT_EQ(answered(),
              "<PROPERTY.ARRAY NAME=\"P\" TYPE=\"string\" PROPAGATED=\"false\"></PROPERTY.ARRAY>");
}

TEST_F(Values, EveryFormOfReferenceComesBack) {
    const std::string local = xml::localNamespacePath("a/b/c");
    const std::string hosted = xml::element("NAMESPACEPATH", "", "<HOST>h&amp;:5988</HOST>" + local);
    // One key is itself a reference with keys of its own, and the other is an empty string, which
    // must not turn into null.
    const std::string association =
        instanceName("A", xml::named("KEYBINDING", "R", reference(kThingName)) + key("Empty", "string", ""));
    // The path element decides how much is kept: a bare name has no namespace, the local forms add
    // a/b/c, and the full forms add the host too. The host is sent as h&amp; and must arrive as
    // h&.
    const std::pair<std::string, std::string> cases[] = {
        {className("D"), "D"},
        {xml::element("LOCALCLASSPATH", "", local + className("D")), "a/b/c:D"},
        {xml::element("CLASSPATH", "", hosted + className("D")), "//h&:5988/a/b/c:D"},
        {association, "A(R=REFERENCE Thing(Id=UINT32 7), Empty=STRING )"},
        {xml::element("LOCALINSTANCEPATH", "", local + kThingName), "a/b/c:Thing(Id=UINT32 7)"},
        {xml::element("INSTANCEPATH", "", hosted + kThingName), "//h&:5988/a/b/c:Thing(Id=UINT32 7)"},
    };
    for (const auto& [path, seen] : cases) {
        const std::string sent =
            xml::element("PROPERTY.REFERENCE", "NAME='P' REFERENCECLASS='Base'", reference(path));
        EXPECT_EQ(decoded(sent), "REFERENCE " + seen);
        EXPECT_EQ(outlineOf(answered()), outlineOf(sent));
    }
}

TEST_F(Values, AKeyWithoutTypeGoesByItsValueType) {
    const auto typed = [](const std::string& valueType, const std::string& text) {
        // Each key is named after its value type, so the recorded call shows which rule applied.
        // Without a TYPE, numeric does not say which number type is meant, and the 7 stays a
        // string.
        return xml::named("KEYBINDING", valueType,
                          xml::element("KEYVALUE", "VALUETYPE='" + valueType + "'", text));
    };
    call("DeleteInstance",
         xml::parameter("InstanceName", instanceName("C", typed("numeric", "7") + typed("boolean", "true"))));
    EXPECT_EQ(takeCalls(), "DeleteInstance(root/cimv2:C(numeric=STRING 7, boolean=BOOLEAN TRUE))");
}

TEST_F(Values, AnEmbeddedObjectHasTheTypeOfWhatItHolds) {
    // The backslash and quote are content here and must survive, whereas the case further down has
    // backslashes before the quotes of an attribute, which are read as plain quotes.
    const std::string inner = instance("D", property("string", xml::value("\\\"]]&gt;")));
    const std::string seenInner = "OBJECT root/cimv2:D{P=STRING \\\"]]>}";
    const std::string innerValue = xml::value(xml::escaped(inner));
    const std::string classValue = xml::value(xml::escaped("<CLASS NAME='D'/>"));
    // The type follows from the text: an INSTANCE gives an object, a CLASS gives a class, and
    // empty text gives a null class. In an array the element that is present decides, so the null
    // before it becomes a null object. An XML declaration in front is skipped, and its UTF-16
    // claim does not change how the text is read.
    const std::pair<std::string, std::string> cases[] = {
        {embedding(inner), seenInner},
        {embedding(instance("M", embedding(inner))), "OBJECT root/cimv2:M{P=" + seenInner + "}"},
        {embedding("<CLASS NAME='D'/>"), "CLASS class root/cimv2:D{}"},
        {embedding("<INSTANCE CLASSNAME=\\\"D\\\"/>"), "OBJECT root/cimv2:D{}"},
        {embedding("\n<?xml version='1.0' encoding='UTF-16'?>" + inner), seenInner},
        {embedding(""), "CLASS null"},
        {property(
             "string",
             "<QUALIFIER NAME='EmbeddedObject' TYPE='boolean'><VALUE>true</VALUE></QUALIFIER>" + innerValue),
         seenInner},
        {property("string", array("<VALUE.NULL/>" + innerValue), "EmbeddedObject='object'"),
         "OBJECT_ARRAY [OBJECT null, " + seenInner + "]"},
        {property("string", array(classValue), "EmbeddedObject='object'"),
         "CLASS_ARRAY [CLASS class root/cimv2:D{}]"},
    };
    for (const auto& [sent, seen] : cases) {
        EXPECT_EQ(decoded(sent), seen);
        // The argument is evaluated first, so the answer to the instance just sent goes in as the
        // next request and must be read as the same value.
        EXPECT_EQ(decoded(answered()), seen);
    }
}

TEST_F(Values, MethodParametersOfEveryKindComeBack) {
    const auto parameter = [](const std::string& attributes, const std::string& content) {
        return xml::element("PARAMVALUE", "NAME='A' " + attributes, content);
    };
    const std::string references =
        xml::element("VALUE.REFARRAY", "", reference(kThingName) + "<VALUE.NULL/>");
    // PARAMTYPE gives the type and the content decides between a single value and an array.
    // Without PARAMTYPE, a class name arrives as a string but an instance name as a reference.
    const std::pair<std::string, std::string> cases[] = {
        {parameter("PARAMTYPE='sint32'", array(xml::value("-1"))), "SINT32_ARRAY [SINT32 -1]"},
        {parameter("PARAMTYPE='datetime'", ""), "DATETIME null"},
        {parameter("PARAMTYPE='reference'", reference(className("D"))), "REFERENCE D"},
        {parameter("PARAMTYPE='reference'", references),
         "REFERENCE_ARRAY [REFERENCE Thing(Id=UINT32 7), REFERENCE null]"},
        {parameter("PARAMTYPE='string' EmbeddedObject='instance'", xml::value(xml::escaped(instance("D")))),
         "OBJECT root/cimv2:D{}"},
        {parameter("", className("D")), "STRING D"},
        {parameter("", kThingName), "REFERENCE Thing(Id=UINT32 7)"},
    };
    for (const auto& [sent, seen] : cases) {
        const std::string content = ask(methodRequest("Run", sent)).content();
        // The answer from its first PARAMVALUE on is sent again as the parameter of a second call,
        // which shows that what is written can also be read.
        ask(methodRequest("Run", content.substr(content.find("<PARAMVALUE"))));
        const std::string expected = "InvokeMethod(root/cimv2:Thing(Id=UINT32 7), Run, [A=" + seen + "])";
        // Both calls must be recorded alike, one directly after the other. The record has to be
        // empty again for the next case, which expects just its own two.
        EXPECT_EQ(takeCalls(), expected + expected);
    }
}

}  // namespace
}  // namespace kelvor::test
