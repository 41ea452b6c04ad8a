// Bodies that must get an ERROR and reach no slot, and near misses that must be served.
#include "exchange.h"
#include "support/texts.h"

namespace kelvor::test {
namespace {

using testing::MatchesRegex;
using Refusals = Exchange;

// Sends broken, incomplete, mistyped or oversized requests and checks the ERROR, the name and ID
// it is answered under, and that takeCalls stays empty. The helpers build the bodies, many of them
// as variations of kGetClass or as deep nestings. Three stages of refusal can be told apart by
// their text: the body is no readable request, an element cannot be decoded, or an operation finds
// a parameter missing or unfit. Near misses, up to the exact limits, must still be served, so that
// a stricter check does not pass unnoticed.
const std::string kGetClass = xml::request("GetClass", xml::parameter("ClassName", className("C")));
/// It names the element and where it stands, and perhaps what is wrong there.
constexpr char kDecodingError[] =
    "1 CIMXML decoding error at element [A-Z.]+, line [0-9]+, column [0-9]+(: [^.]+)?\\.";

// Cuts off what stands before the CIM element, as a document type must come before the root and
// after any XML declaration. The subset then starts at column 16, behind the 15 characters of
// "<!DOCTYPE CIM [", and the expected columns of the tests count on that.
std::string withDoctype(const std::string& subset) {
    return "<!DOCTYPE CIM [" + subset + "]>" + kGetClass.substr(kGetClass.find("<CIM"));
}

// Wraps the name in that many references, from the inside out: 0 gives kThingName itself, and 2
// gives A with a key R that refers to another A, whose R refers to the Thing.
std::string nestedReferences(int levels) {
    std::string name = kThingName;
    for (int i = 0; i < levels; ++i) name = instanceName("A", xml::named("KEYBINDING", "R", reference(name)));
    return name;
}

// Each level escapes the whole object below it once more, so a "<" of the innermost instance reads
// &lt; one level up and &amp;lt; two levels up. The decoder has to start afresh on the text of
// each level.
std::string nestedInstances(int levels) {
    std::string object = instance("Innermost");
    for (int i = 0; i < levels; ++i) object = instance("C", embedding(object));
    return object;
}

/// Well formed, but the parser would have to keep every level.
const std::string kAbyss = repeated("<a>", 2000) + repeated("</a>", 2000);

// The leading 1 is the ERROR code, which Answer::error() puts before the description.
std::string notParsed(const std::string& reason, int line, int column) {
    return "1 The request body cannot be parsed as XML: " + reason + ", at line " + std::to_string(line) +
           ", column " + std::to_string(column);
}

// Without exactly one readable request there is no operation to answer under, so the response is
// named Unknown, even where the text does contain GetClass.
TEST_F(Refusals, WhatIsNoSingleRequestIsAnsweredAsUnknown) {
    // A chain of 40000 entities, each defined by the one before. It must be refused at the first
    // declaration, before anything is expanded.
    std::string entityChain = "<!ENTITY e0 'x'>";
    for (int i = 1; i < 40000; ++i)
        entityChain += "<!ENTITY e" + std::to_string(i) + " '&e" + std::to_string(i - 1) + ";'>";
    const std::string simple = xml::element("SIMPLEREQ", "", xml::named("IMETHODCALL", "GetClass"));
    const std::string noOperation = "1 Message does not contain the operation type!";

    // The word METHODCALL in a comment, a CDATA section, a processing instruction, plain text or a
    // NAME does not make an operation; it takes the element. For the entity chain, column 28 is
    // the quote that opens the value of e0: 15 characters of document type and 12 of "<!ENTITY e0
    // " stand before it. The same count leads to column 47 for the attribute default, with 31
    // characters before its quote.
    const std::pair<std::string, std::string> cases[] = {
        {"", "4 Invalid message!"},
        {" " + kGetClass, "4 Invalid message!"},
        {"<CIM/>", noOperation},
        {"<CIM><!-- <METHODCALL --><![CDATA[<METHODCALL ]]><?pi <METHODCALL ?>METHODCALL</CIM>", noOperation},
        {xml::message(xml::element("SIMPLERSP", "", xml::named("IMETHODRESPONSE", "METHODCALL"))),
         noOperation},
        {xml::message(xml::element("MULTIREQ", "", simple + simple)),
         "7 Multiple requests are not supported!!"},
        // The parser's reason, and where it stopped.
        {withDoctype(entityChain),
         notParsed("it declares an entity or attribute defaults, which a request may not", 1, 28)},
        {withDoctype("<!ATTLIST CLASSNAME NAME CDATA 'C'>"),
         notParsed("it declares an entity or attribute defaults, which a request may not", 1, 47)},
        {xml::request("GetClass", xml::parameter("ClassName", xml::value("\xFF"))),
         notParsed("not well-formed (invalid token)", 1, 306)},
        {xml::request("GetClass", kAbyss), notParsed("its elements nest more than 1024 deep", 1, 3332)},
    };
    for (const auto& [body, error] : cases) {
        const Answer answer = ask(body);
        EXPECT_EQ(answer.error(), error) << body.substr(0, 200);
        EXPECT_EQ(answer.attribute("IMETHODRESPONSE", "NAME"), "Unknown");
        // The ID is one that the codec makes up: a group of four digits, five of two and one of
        // eight, with colons between.
        EXPECT_THAT(answer.attribute("MESSAGE", "ID"), MatchesRegex("[0-9]{4}(:[0-9]{2}){5}:[0-9]{8}"));
    }
    EXPECT_EQ(takeCalls(), "");
}

// A null body is told the same as an empty one, with code 4 for a bad parameter. A null table is
// not the sender's doing and gets the general code 1.
TEST_F(Refusals, NullArguments) {
    EXPECT_EQ(Answer(answerOf(nullptr, &manager.table)).error(), "4 Invalid message!");
    EXPECT_EQ(Answer(answerOf(kGetClass.c_str(), nullptr)).error(), "1 The KELVOR Handle is NULL!");
}

// Cuts the request at each length from the namespace path up to one character short of the whole.
// The parser says "unclosed token" when the cut falls inside a tag and "no element found" when it
// falls between tags.
TEST_F(Refusals, NoTruncatedRequestIsServedOrToldAnEarlierError) {
    for (size_t length = kGetClass.find("<LOCALNAMESPACEPATH"); length < kGetClass.size(); ++length) {
        // Leaves a different error behind before each cut, as this request lacks its ClassName. If
        // the codec kept an old error text, the next answer would show it instead of the parser's
        // reason.
        manager.ask(xml::request("GetClass"));
        EXPECT_THAT(
            ask(kGetClass.substr(0, length)).error(),
            MatchesRegex("1 The request body cannot be parsed as XML: (unclosed token|no element found), "
                         "at line 1, column [0-9]+"))
            << length;
    }
    EXPECT_EQ(takeCalls(), "");
}

// The counterpart of the refusals: all these bodies must lead to the very same call.
TEST_F(Refusals, HarmlessOdditiesAreServed) {
    // Runs to the end of the body and so includes the closing tags of MESSAGE and CIM, which is
    // why the variants below only open them.
    const std::string call = kGetClass.substr(kGetClass.find("<SIMPLEREQ"));
    // Covered are a byte order mark, an empty document type, a missing declaration, a MESSAGE
    // without attributes, unknown elements beside and around known ones, and a class name with
    // line breaks around it, which are trimmed. MULTIREQ in a comment or as a value must not be
    // taken for the element.
    for (const std::string& body : {
             "\xEF\xBB\xBF" + kGetClass,
             withDoctype(""),
             "<CIM><MESSAGE>" + call,
             "<CIM><MESSAGE ID='1'><!-- <MULTIREQ> --><NEWS/>" + call,
             xml::request(
                 "GetClass",
                 xml::parameter("ClassName", xml::element("NEWS", "", className("&#13;&#10;C&#13;&#10;"))) +
                     xml::parameter("Other", xml::value("MULTIREQ"))),
         }) {
        EXPECT_EQ(ask(body).error(), "") << body;
        EXPECT_EQ(takeCalls(), "GetClass(root/cimv2:C, 1, 1, 0, -)");
    }
}

// Names are matched exactly, so "getclass" is unknown, and ExportIndication is no operation when
// it comes in an IMETHODCALL. The answer is code 7 without a description.
TEST_F(Refusals, AnUnknownOperationIsToldSoUnderItsOwnNameAndId) {
    for (const char* name : {"OpenEnumerateInstances", "getclass", "CreateNamespace", "ExportIndication"}) {
        // The parser reads this ID as a line feed, a quote, "><a" and then the five characters
        // "&lt;". The answer has to escape it again: a raw line feed would come back as a blank,
        // and an unescaped "&" would turn the end into "<".
        const Answer answer = ask(xml::request(name, "", "root", "&#10;\"&gt;&lt;a&amp;lt;"));
        EXPECT_EQ(answer.error(), "7 -");
        EXPECT_EQ(answer.attribute("IMETHODRESPONSE", "NAME"), name);
        EXPECT_EQ(answer.attribute("MESSAGE", "ID"), "\n\"><a&lt;");
    }
    // The reverse mix-up: an operation's name in an export call is unknown as well.
    const Answer exported = ask(exportRequest("EnumerateClasses", xml::localNamespacePath("root")));
    EXPECT_EQ(exported.error(), "7 -");
    EXPECT_EQ(exported.attribute("EXPMETHODRESPONSE", "NAME"), "EnumerateClasses");
    EXPECT_EQ(takeCalls(), "");
}

// An unrelated parameter must not pass for the missing one, so most rows send "Other" alone.
TEST_F(Refusals, MissingParameters) {
    const std::string other = xml::parameter("Other", "");
    // Gets SetProperty past its first check, so that the missing PropertyName is what it reports.
    const std::string thing = xml::parameter("InstanceName", kThingName);
    // Each names the parameter that it lacks, and the sender is at fault.
    const std::string cases[][3] = {
        {"GetQualifier", other, "4 KELVORhdle_getQualifier failed - QualifierName parameter is null."},
        {"DeleteQualifier", "", "4 KELVORhdle_deleteQualifier failed - QualifierName parameter is null."},
        {"SetQualifier", other,
         "4 KELVORhdle_setQualifier - failed; QualifierDeclaration parameter is null."},
        {"GetClass", xml::parameter("ClassName", ""),
         "4 KELVORhdle_getClass - failed; ClassName parameter is null."},
        {"CreateClass", other, "4 KELVORhdle_createClass failed - NewClass parameter is null."},
        {"CreateInstance", other, "4 KELVORhdle_createInstance failed - NewInstance parameter is null."},
        {"ModifyInstance", other, "4 KELVORhdle_modifyInstance failed - modifiedInstance parameter is null"},
        {"GetInstance", "", "4 KELVORhdle_getInstance failed - InstanceName parameter is null."},
        {"DeleteInstance", other, "4 KELVORhdle_deleteInstance failed - InstanceName parameter is NULL!"},
        {"EnumerateInstances", other,
         "4 KELVORhdle_enumerateInstances failed - ClassName parameter is null."},
        {"SetProperty", thing, "4 KELVORhdle_setProperty failed - PropertyName parameter is null!"},
        {"ExecQuery", other, "4 KELVORhdle_execQuery failed - QueryLanguage parameter is null."},
        {"Associators", other, "4 KELVORhdle_associators failed - ObjectName parameter type is null."},
    };
    for (const auto& [operation, parameters, error] : cases)
        EXPECT_EQ(call(operation, parameters).error(), error);

    // Builds a call without a namespace path, an object or parameters. This is told with code 1
    // and the handler's name, before any parameter is looked for.
    const auto withoutTarget = [&](const char* element) {
        return ask(xml::message(xml::named(element, "GetClass")));
    };
    EXPECT_EQ(withoutTarget("IMETHODCALL").error(), "1 KELVORhdle_getClass: failed - Null parameter(s).");
    EXPECT_EQ(withoutTarget("METHODCALL").error(), "1 KELVORhdle_invokeMethod: failed - Null parameter(s).");
    // Under METHODCALL the name GetClass is just a method, so invokeMethod complains and the
    // answer is a METHODRESPONSE.
    EXPECT_EQ(withoutTarget("METHODCALL").attribute("METHODRESPONSE", "NAME"), "GetClass");
    EXPECT_EQ(takeCalls(), "");
}

// Tries all five contents with each parameter; those listed as fitting must be served and the
// others refused with code 4. ReferenceNames, for instance, takes contents 0 and 1, a class name
// or an instance name, and LocalOnly takes none of them.
TEST_F(Refusals, AParameterOfAnotherKindIsInvalid) {
    const std::string contents[] = {className("C"), kThingName, "<CLASS NAME='C'/>", instance("C"),
                                    array("")};
    struct Parameter {
        std::string operation;
        std::string name;
        std::vector<size_t> fitting;  ///< Places in contents.
    };
    const Parameter parameters[] = {
        {"DeleteClass", "ClassName", {0}},     {"GetQualifier", "QualifierName", {0}},
        {"GetInstance", "InstanceName", {1}},  {"ReferenceNames", "ObjectName", {0, 1}},
        {"CreateClass", "NewClass", {2}},      {"ModifyInstance", "ModifiedInstance", {3}},
        {"EnumerateClasses", "LocalOnly", {}}, {"GetClass", "PropertyList", {4}},
    };
    for (const Parameter& parameter : parameters) {
        // Checks both sides at once: a fitting element gives no ERROR and reaches a slot, an unfit
        // one gives code 4 and reaches none.
        const auto expect = [&](const std::string& element, bool fits) {
            // The good ClassName lets operations that need one get as far as the tested parameter.
            // When ClassName itself is tested, the unfit one comes first and must not be saved by
            // the good one behind it.
            const Answer answer =
                call(parameter.operation, element + xml::parameter("ClassName", className("C")));
            // attribute() gives "-" when the answer has no ERROR element at all.
            EXPECT_EQ(answer.attribute("ERROR", "CODE"), fits ? "-" : "4") << element;
            EXPECT_EQ(takeCalls().empty(), !fits) << element;
        };
        for (size_t i = 0; i < std::size(contents); ++i)
            expect(xml::parameter(parameter.name, contents[i]),
                   std::count(parameter.fitting.begin(), parameter.fitting.end(), i));
        // A number declared as uint64 fits nowhere, neither alone nor in an array. PropertyList
        // does take the empty array of contents, but not one of numbers.
        for (const std::string& content : {xml::value("7"), array(xml::value("7"))})
            expect(xml::element("IPARAMVALUE", "NAME='" + parameter.name + "' PARAMTYPE='uint64'", content),
                   false);
    }
}

// The NewInstance is good in all these requests and the bad content sits in a parameter that the
// operation does not use. The request is refused all the same, because everything is decoded
// before the slot is called.
TEST_F(Refusals, ARequestThatCannotBeDecodedIsNotHalfServed) {
    const auto valued = [](const char* type, const char* text) {
        return instance("C", property(type, xml::value(text)));
    };
    // Each qualifier is well formed by itself; a thousand of them on one property are refused.
    std::string manyQualifiers;
    for (int i = 0; i < 1000; ++i)
        manyQualifiers += "<QUALIFIER NAME='Q" + std::to_string(i) + "' TYPE='string'/>";

    // The groups are elements without their required name, type or content, embedded texts that
    // are not exactly one object, type names that a request may not use, and sizes over a limit.
    // With 65 levels, references and embedded instances are one past what is served. A misfit such
    // as -1 for uint8 is a decoding error when it is inside an embedded object; directly in the
    // instance it would be told as an invalid parameter.
    for (const std::string& content : std::vector<std::string>{
             "<INSTANCE/>",
             "<CLASSNAME/>",
             "<INSTANCENAME/>",
             "<IPARAMVALUE/>",
             "<MULTIREQ/>",
             reference(""),
             reference("<NAMESPACE/>"),
             reference(xml::localNamespacePath(std::string(2000, 'n')) + className("C")),
             instanceName("C", "<KEYBINDING/>"),
             instance("C", "<PROPERTY NAME='P'/>"),
             instance("C", "<PROPERTY.REFERENCE/>"),
             instance("C", "<QUALIFIER TYPE='string'/>"),
             instance("C", "<METHOD NAME='M' TYPE='uint8'/>"),
             instance("C", property("string", manyQualifiers)),
             instance("C", embedding("no object")),
             instance("C", embedding("<INSTANCE CLASSNAME='D'>")),
             instance("C", embedding(kThingName)),
             instance("C", embedding(valued("uint8", "-1"))),
             instance("C", embedding("<!DOCTYPE a [<!ENTITY e 'D'>]><INSTANCE CLASSNAME='&e;'/>")),
             valued("cimnull", ""),
             valued("empty", ""),
             valued("size_single", ""),
             valued("size_unlimited", ""),
             instance("C", embedding(instance("D", kAbyss + "\\\""))),
             nestedReferences(65),
             nestedInstances(65),
             repeated("<VALUE.REFERENCE><KEYBINDING NAME='K'>", 200) +
                 repeated("</KEYBINDING></VALUE.REFERENCE>", 200),
         }) {
        const Answer answer = call("CreateInstance", xml::parameter("NewInstance", instance("C")) +
                                                         xml::parameter("Other", content));
        EXPECT_THAT(answer.error(), MatchesRegex(kDecodingError)) << content.substr(0, 200);
        // The body was readable as XML, so unlike an unparsable one it keeps its own operation
        // name and ID.
        EXPECT_EQ(answer.attribute("IMETHODRESPONSE", "NAME"), "CreateInstance");
        EXPECT_EQ(answer.attribute("MESSAGE", "ID"), "42");
    }
    EXPECT_EQ(takeCalls(), "");
}

// The position is where the element's tag begins, with lines and columns counted from 1. The
// column can be computed from the offset because the request stands on a single line.
TEST_F(Refusals, ADecodingErrorTellsTheElementAndWhereItStands) {
    const std::string body = xml::request("CreateClass", xml::parameter("NewClass", "<CLASS/>"));
    const std::string column = std::to_string(body.find("<CLASS/>") + 1);
    EXPECT_EQ(ask(body).error(),
              "1 CIMXML decoding error at element CLASS, line 1, column " + column + ": it has no NAME.");
    // Outside any parameter.
    const std::string lines = xml::request("CreateClass", "\n\n  <CLASS NAME='C'/>");
    EXPECT_EQ(ask(lines).error(), "1 CIMXML decoding error at element CLASS, line 3, column 3.");
    EXPECT_EQ(takeCalls(), "");
}

// A key without a name cannot be matched to a property, so the codec refuses it with a message
// that tells the sender what to write. The refusal must come wherever such a name turns up: as a
// target, in a reference, in a modified instance's name or in a parameter that the operation
// ignores.
TEST_F(Refusals, AnInstanceNameThatGivesAKeyWithoutItsNameIsNotServed) {
    const std::string notServed =
        "4 An INSTANCENAME that holds a %s outside a KEYBINDING is not served: "
        "name the key in a KEYBINDING";
    // Fills in the element; the 2 is the length of the "%s" that is replaced.
    const auto told = [&](const char* element) {
        std::string text = notServed;
        return text.replace(text.find("%s"), 2, element);
    };
    const std::string value = "<KEYVALUE VALUETYPE='string'>x</KEYVALUE>";
    // The key inside this reference is properly named. What is refused is the reference itself,
    // when it stands directly in an INSTANCENAME.
    const std::string path = reference(instanceName("D", key("K", "string", "y")));
    // The requests are sent while this list is built, and the comparison follows afterwards. The
    // takeCalls below therefore covers them all, and has to come before the two calls that are
    // served.
    const std::pair<std::string, std::string> cases[] = {
        {call("GetInstance", xml::parameter("InstanceName", instanceName("C", value))).error(),
         told("KEYVALUE")},
        {call("DeleteInstance", xml::parameter("InstanceName", instanceName("C", path))).error(),
         told("VALUE.REFERENCE")},
        {call("References", xml::parameter("ObjectName", instanceName("C", "<KEYVALUE>1</KEYVALUE>")))
             .error(),
         told("KEYVALUE")},
        {call("CreateInstance", xml::parameter("NewInstance", instance("C")) +
                                    xml::parameter("Other", instanceName("C", reference(className("D")))))
             .error(),
         told("VALUE.REFERENCE")},
        {ask(xml::methodCall("Run", "root/cimv2", instanceName("C", value), "")).error(), told("KEYVALUE")},
        // Within a reference, and within the name of a modified instance.
        {call("DeleteInstance",
              xml::parameter(
                  "InstanceName",
                  instanceName("C", xml::named("KEYBINDING", "R", reference(instanceName("D", value))))))
             .error(),
         told("KEYVALUE")},
        {call("ModifyInstance",
              xml::parameter("ModifiedInstance", xml::element("VALUE.NAMEDINSTANCE", "",
                                                              instanceName("C", value) + instance("C"))))
             .error(),
         told("KEYVALUE")},
    };
    for (const auto& [error, expected] : cases) EXPECT_EQ(error, expected);
    EXPECT_EQ(takeCalls(), "");

    // Named, the same key is served.
    EXPECT_EQ(call("GetInstance", xml::parameter("InstanceName", instanceName("C", key("K", "string", "x"))))
                  .error(),
              "");
    // The same reference as above is served once a KEYBINDING names it.
    EXPECT_EQ(call("DeleteInstance",
                   xml::parameter("InstanceName", instanceName("C", xml::named("KEYBINDING", "R", path))))
                  .error(),
              "");
}

// A misfit gets code 4, and the text repeats the value as it was sent, with its type and the
// property, key, qualifier or parameter that holds it.
TEST_F(Refusals, AValueThatDoesNotFitItsTypeIsAnInvalidParameterThatIsNamed) {
    const auto valued = [](const char* type, const char* text) {
        return instance("C", property(type, xml::value(text)));
    };
    const auto fits = [](const char* value, const char* type, const std::string& what) {
        return "4 The value '" + std::string(value) + "' does not fit the type " + type + " of " + what + ".";
    };
    // From here on this string hides the function property(), so the lambda valued, which calls
    // it, has to stay above.
    const std::string property = "property 'P'";
    // Many values lie just past a limit: -129 is one below the range of sint8, 0x80 is 128 and one
    // above it, and the uint64 row is 2 to the power of 64. The emoji is one character but takes
    // two UTF-16 units, so it is no char16, and neither is "a " with its blank. A datetime has 25
    // characters with a three-digit offset; +0600 makes it 26. In an array the value at fault is
    // named, 256 and not 1.
    const std::pair<std::string, std::string> cases[] = {
        {valued("uint8", "300"), fits("300", "uint8", property)},
        {valued("uint32", " 42abc"), fits(" 42abc", "uint32", property)},
        {valued("sint8", "-129"), fits("-129", "sint8", property)},
        {valued("sint8", "0x80"), fits("0x80", "sint8", property)},
        {valued("uint64", "18446744073709551616"), fits("18446744073709551616", "uint64", property)},
        {valued("sint64", "9223372036854775808"), fits("9223372036854775808", "sint64", property)},
        {valued("sint32", "--1"), fits("--1", "sint32", property)},
        {valued("sint32", "0x"), fits("0x", "sint32", property)},
        {valued("sint32", "1.0"), fits("1.0", "sint32", property)},
        {valued("real32", "1e39"), fits("1e39", "real32", property)},
        {valued("real64", "+-1"), fits("+-1", "real64", property)},
        {valued("real64", "one"), fits("one", "real64", property)},
        {valued("char16", "\xF0\x9F\x98\x80"), fits("\xF0\x9F\x98\x80", "char16", property)},
        {valued("char16", "300"), fits("300", "char16", property)},
        {valued("char16", "a "), fits("a ", "char16", property)},
        {valued("boolean", "yes"), fits("yes", "boolean", property)},
        {valued("boolean", "1"), fits("1", "boolean", property)},
        {valued("datetime", "x"), fits("x", "datetime", property)},
        {valued("datetime", "20260101120000.000000+0600"),
         fits("20260101120000.000000+0600", "datetime", property)},
        {valued("datetime", "20260101120000,000000+060"),
         fits("20260101120000,000000+060", "datetime", property)},
        {valued("datetime", "\"2026\""), fits("\"2026\"", "datetime", property)},
        {instance("C", "<PROPERTY.ARRAY NAME='A' TYPE='uint8'>" + array(xml::value("1") + xml::value("256")) +
                           "</PROPERTY.ARRAY>"),
         fits("256", "uint8", "property 'A'")},
        {instance("C", "") + xml::parameter("Other", instanceName("C", key("K", "uint8", "256"))),
         fits("256", "uint8", "key 'K'")},
    };
    for (const auto& [content, error] : cases) {
        EXPECT_EQ(call("CreateInstance", xml::parameter("NewInstance", content)).error(), error) << content;
    }
    // One above the largest uint16, 65535, and this time named as a qualifier.
    EXPECT_EQ(call("CreateClass",
                   xml::parameter("NewClass",
                                  "<CLASS NAME='C'>" + xml::qualifier("Q", "uint16", "65536") + "</CLASS>"))
                  .error(),
              fits("65536", "uint16", "qualifier 'Q'"));
    // A flag has to be spelled as a word; 1 does not count as true.
    EXPECT_EQ(call("GetClass",
                   xml::parameter("ClassName", className("C")) + xml::parameter("LocalOnly", xml::value("1")))
                  .error(),
              fits("1", "boolean", "parameter 'LocalOnly'"));
    EXPECT_EQ(takeCalls(), "");
}

// The stray parameter comes before the METHODCALL and already fails the decoding, yet the answer
// carries the method's name, which stands further on in the body.
TEST_F(Refusals, AnErrorBeforeTheCallIsStillAnsweredUnderItsName) {
    const Answer early = ask(xml::message(xml::parameter("Early", "") + xml::named("METHODCALL", "Run")));
    EXPECT_THAT(early.error(), MatchesRegex(kDecodingError));
    EXPECT_EQ(early.attribute("METHODRESPONSE", "NAME"), "Run");

    // With no NAME to repeat, the response is called Unknown, but the ID of the MESSAGE is still
    // returned.
    const Answer nameless = ask(xml::message("<IMETHODCALL/>"));
    EXPECT_THAT(nameless.error(), MatchesRegex(kDecodingError));
    EXPECT_EQ(nameless.attribute("IMETHODRESPONSE", "NAME"), "Unknown");
    EXPECT_EQ(nameless.attribute("MESSAGE", "ID"), "42");
}

// Nesting 64 deep is allowed, so the refusal must come from the amount of text. The request grows
// by 3 MiB, but that text is part of the object on all the levels, and decoding them one after the
// other would handle it more than 64 times, some 192 MiB.
TEST_F(Refusals, ALongTextCannotBeMultipliedByNesting) {
    std::string nested = nestedInstances(64);
    // The letters of the class name are untouched by escaping, so the place can be found in the
    // finished text, and the x's need no escaping either.
    nested.insert(nested.find("Innermost"), size_t{3} << 20, 'x');
    EXPECT_THAT(call("CreateInstance", xml::parameter("NewInstance", nested)).error(),
                MatchesRegex(kDecodingError));
}

// 200 instances with 100 embedded ones each make 20000 innermost objects. If all of them carried
// the namespace of the request, 1000 letters would grow to 20 million.
TEST_F(Refusals, ALongNameSpaceCannotBeMultipliedByEmbeddedObjects) {
    // Two levels down, so that the decoders of the embedded objects must share one budget.
    const std::string hundred = instance("D", repeated(embedding(instance("E")), 100));
    const std::string many = xml::parameter("NewInstance", instance("C", repeated(embedding(hundred), 200)));
    EXPECT_THAT(ask(xml::request("CreateInstance", many, std::string(1000, 'n'))).error(),
                MatchesRegex(kDecodingError));
    // Has to be asked before the next request, which does reach its slot.
    EXPECT_EQ(takeCalls(), "");
    // The same objects with a name of 100 letters are served, so it is not their number that is
    // refused above.
    EXPECT_EQ(ask(xml::request("CreateInstance", many, std::string(100, 'n'))).error(), "");
}

// The other side of the limit: 64 levels pass where 65 are refused.
TEST_F(Refusals, NestingUpToTheLimitIsServed) {
    EXPECT_EQ(call("DeleteInstance", xml::parameter("InstanceName", nestedReferences(64))).error(), "");
    EXPECT_EQ(call("CreateInstance", xml::parameter("NewInstance", nestedInstances(64))).error(), "");
    // Taken now because the next CreateInstance replaces the instance that the manager keeps.
    const std::string sent = textOf(manager.instance.get());

    // Sends the codec's own answer back as a request, with the IRETURNVALUE still around it, which
    // is passed over like other unknown wrappers. If writing or reading lost anything on any
    // level, the two texts would differ.
    const std::string answered = call("GetInstance", xml::parameter("InstanceName", kThingName)).content();
    // This check matters for the next one: after a refusal the manager would still hold the first
    // instance, and the texts would be equal for no good reason.
    EXPECT_EQ(call("CreateInstance", xml::parameter("NewInstance", answered)).error(), "");
    EXPECT_EQ(textOf(manager.instance.get()), sent);
}

}  // namespace
}  // namespace kelvor::test
