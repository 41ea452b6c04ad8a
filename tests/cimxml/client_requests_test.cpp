// The request encoders: against hand-written requests, and through the server to the decoders.
#include "client/request_encoders.h"
#include "client/response_decoders.h"
#include "decode/embedded_objects.h"
#include "exchange.h"
#include "platform/commonkit.h"

namespace kelvor::test {
namespace {

using namespace cimxml;
using testing::HasSubstr;

class ClientRequests : public Exchange {
protected:
    /// Sends a whole request, which must be valid, and expects the call and then the decoder's result.
    template <typename Decode>
    void loop(const char* request, const std::string& expectedCall, Decode&& decode,
              const std::string& result) {
        SCOPED_TRACE(expectedCall);
        ASSERT_NE(request, nullptr);
        const Answer sent(request);
        EXPECT_THAT(sent.header,
                    HasSubstr("Content-Length: " + std::to_string(sent.document.size()) + "\r\n"));
        const std::string response = manager.ask(sent.document);
        EXPECT_EQ(takeCalls(), expectedCall);
        EXPECT_EQ(decode(response.c_str()), result);
    }

    template <typename... Ignored>
    void loopVoid(const char* request, const std::string& expectedCall,
                  ReturnCode* (*decode)(const char*, Ignored...)) {
        loop(
            request, expectedCall, [&](const char* text) { return textOf(decode(text, Ignored()...)); }, "0");
    }

    /// The decoder's result as text; a list result goes into a list of the type, if one is given.
    template <typename T, typename... Ignored>
    static auto by(ReturnCode* (*decode)(const char*, T**, Ignored...), CIMListType listType = -1) {
        return [=](const char* text) {
            T* result = nullptr;
            if constexpr (std::is_same_v<T, CIMList>) result = listType < 0 ? nullptr : newList(listType);
            EXPECT_EQ(textOf(decode(text, &result, Ignored()...)), "0");
            return textOf(result);
        };
    }

    static CIMObjectPath* classPath(const char16_t* name = u"C", const char16_t* nameSpace = u"root/cimv2") {
        return newClassObjectPathFromWide(name, nameSpace, nullptr);
    }
    CIMObjectPath* thingPath() const { return copyObjectPath(manager.instance->objectPath); }
    static CIMList* names(const char16_t* text) {
        return *text ? parseCIMString(newString(text), u",") : newCIMStringList();
    }
};

const std::string kThing = "root/cimv2:Thing(Id=UINT32 7)";

TEST_F(ClientRequests, SchemaOperationsGoThroughTheServerAndBack) {
    const CIMClass* newClass =
        cimxmlParseClass(xml::named("CLASS", "N", property("uint8", xml::value("1")))).release();
    const std::string stored = "(root/cimv2:N, class root/cimv2:N{P=UINT8 1})";
    loopVoid(CIMXMLencode_createClass(classPath(), newClass, 0), "CreateClass" + stored,
             CIMXMLdecode_createClass);
    loopVoid(CIMXMLencode_modifyClass(classPath(), newClass, 0), "SetClass" + stored,
             CIMXMLdecode_modifyClass);
    loopVoid(CIMXMLencode_deleteClass(classPath(), 0), "DeleteClass(root/cimv2:C)", CIMXMLdecode_deleteClass);
    loop(CIMXMLencode_getClass(classPath(), 0, 0, 1, names(u""), 0), "GetClass(root/cimv2:C, 0, 0, 1, [])",
         by(CIMXMLdecode_getClass), "class N{P=UINT8 1}");
    loop(CIMXMLencode_enumerateClasses(classPath(nullptr), 1, 0, 1, 0, 0),
         "EnumClasses(root/cimv2:, 1, 0, 1, 0)", by(CIMXMLdecode_enumerateClasses, kListClass),
         "[class N{P=UINT8 1}]");
    loop(CIMXMLencode_enumerateClassNames(classPath(), 1, 0), "EnumClassNames(root/cimv2:C, 1)",
         by(CIMXMLdecode_enumerateClassNames), "[Thing]");

    loopVoid(CIMXMLencode_setQualifier(classPath(), manager.declaration.get(), 0),
             "SetQualifierType(root/cimv2:Container, Key=BOOLEAN null)", CIMXMLdecode_setQualifier);
    loopVoid(CIMXMLencode_deleteQualifier(classPath(u"Key"), 0), "DeleteQualifierType(root/cimv2:Key)",
             CIMXMLdecode_deleteQualifier);
    loop(CIMXMLencode_getQualifier(classPath(u"Key"), 0), "GetQualifierType(root/cimv2, Key)",
         by(CIMXMLdecode_getQualifier), "Key=BOOLEAN null");
    loop(CIMXMLencode_enumerateQualifiers(classPath(), 0), "EnumQualTypes(root/cimv2:Container)",
         by(CIMXMLdecode_enumerateQualifiers), "[Key=BOOLEAN null]");
}

TEST_F(ClientRequests, InstanceOperationsGoThroughTheServerAndBack) {
    const CIMObjectPath* thing = thingPath();
    loop(CIMXMLencode_getInstance(thing, 0, 1, 0, names(u"a,b"), 0),
         "GetInstance(" + kThing + ", 0, 1, 0, [a, b])", by(CIMXMLdecode_getInstance), "Thing{Id=UINT32 7}");
    loop(CIMXMLencode_enumerateInstances(classPath(), 1, 0, 0, 1, nullptr, 0),
         "EnumInstances(root/cimv2:C, 0, 1, 0, 1, -)", by(CIMXMLdecode_enumerateInstances),
         "[Thing(Id=UINT32 7){Id=UINT32 7}]");
    loop(CIMXMLencode_enumerateInstanceNames(classPath(), 0), "EnumInstanceNames(root/cimv2:C)",
         by(CIMXMLdecode_enumerateInstanceNamesResult), "[Thing(Id=UINT32 7)]");
    loop(CIMXMLencode_execQuery(classPath(), newString("SELECT"), newString("CQL"), 0),
         "ExecQuery(root/cimv2:Container, SELECT, CQL)", by(CIMXMLdecode_execQuery),
         "[//192.0.2.2/root/cimv2:Thing(Id=UINT32 7){Id=UINT32 7}]");
    loopVoid(CIMXMLencode_deleteInstance(thing, 0), "DeleteInstance(" + kThing + ")",
             CIMXMLdecode_deleteInstance);
    loopVoid(CIMXMLencode_setProperty(thing, newString("P"), newCIMValue(kTypeReference, classPath()), 0),
             "SetProperty(" + kThing + ", P, REFERENCE root/cimv2:C)", CIMXMLdecode_setProperty);
    loop(CIMXMLencode_getProperty(thing, newString("P"), 0), "GetProperty(" + kThing + ", P)",
         by(CIMXMLdecode_getProperty), "REFERENCE root/cimv2:C");
    loop(
        CIMXMLencode_invokeMethod(thing, newString("Run"), manager.instance->properties, 0),
        "InvokeMethod(" + kThing + ", Run, [Id=UINT32 7])",
        [](const char* text) {
            CIMList* outputs = nullptr;
            CIMValue* result = nullptr;
            EXPECT_EQ(textOf(CIMXMLdecode_invokeMethod(text, &outputs, &result)), "0");
            return textOf(outputs) + textOf(result);
        },
        "[Id=UINT32 7]REFERENCE root/cimv2:C");

    const CIMInstance* keyless = cimxmlParseInstance(instance("Thing")).release();
    loopVoid(CIMXMLencode_modifyInstance(thing, keyless, 0, names(u"a"), 0),
             "SetInstance(" + kThing + ", root/cimv2:Thing{}, 0, [a])", CIMXMLdecode_modifyInstance);
    loop(CIMXMLencode_createInstance(classPath(), keyless, 0),
         "CreateInstance(root/cimv2:Thing, root/cimv2:Thing{})", by(CIMXMLdecode_createInstance), "Thing");
    loopVoid(CIMXMLencode_createNamespace(newString("a/b"), 0),
             "CreateInstance(a/b:CIM_Namespace, a/b:CIM_Namespace{Name=STRING a/b, ClassInfo=UINT16 0})",
             CIMXMLdecode_createInstanceResult);
    loopVoid(CIMXMLencode_deleteNamespace(newString("a/b"), 0),
             "DeleteInstance(a/b:CIM_Namespace(Name=STRING a/b))", CIMXMLdecode_deleteInstanceResult);
}

TEST_F(ClientRequests, AssociationOperationsGoThroughTheServerAndBack) {
    const std::string here = "//" + std::string(get_system_ip()) + "/";
    const CIMString *a = newString("A"), *b = newString("B"), *r = newString("r"), *s = newString("s");
    loop(CIMXMLencode_associators(thingPath(), a, b, r, s, 1, 0, nullptr, 0),
         "Associators(" + kThing + ", A, B, r, s, 1, 0, -)", by(CIMXMLdecode_associators, kListInstance),
         "[" + here + kThing + "{Id=UINT32 7}]");
    loop(CIMXMLencode_references(classPath(), b, nullptr, 0, 1, nullptr, 0),
         "References(root/cimv2:C, B, -, 0, 1, -)", by(CIMXMLdecode_references, kListClass),
         "[class " + here + "root/cimv2:Thing{}]");
    loop(CIMXMLencode_associatorNames(thingPath(), nullptr, b, nullptr, s, 0),
         "AssociatorNames(" + kThing + ", -, B, -, s)", by(CIMXMLdecode_associatorNames),
         "[" + here + kThing + "]");
    loop(CIMXMLencode_referenceNames(thingPath(), b, r, 0), "ReferenceNames(" + kThing + ", B, r)",
         by(CIMXMLdecode_referenceNames), "[" + here + kThing + "]");
}

TEST_F(ClientRequests, ReadLikeThoseOfAStandardClient) {
    const auto expectCall = [](const char* document, const std::string& expected) {
        const auto simpleRequest = [](const std::string& text) {
            const size_t start = text.find("<SIMPLEREQ>");
            return outlineOf(text.substr(start, text.find("</MESSAGE>") - start));
        };
        EXPECT_THAT(document, testing::StartsWith("<?xml"));
        EXPECT_EQ(simpleRequest(document), simpleRequest(expected));
    };
    const std::string rest = xml::parameter("IncludeQualifiers", xml::value("true")) +
                             xml::parameter("IncludeClassOrigin", xml::value("false")) +
                             xml::parameter("PropertyList", "");
    CIMObjectPath* pseudo = classPath();
    setObjectPathName(pseudo, newString("__Namespace"));
    expectCall(CIMXMLencode_getClass(pseudo, 0, 1, 0, nullptr, 1),
               xml::request("GetClass", xml::parameter("ClassName", className("CIM_Namespace")) +
                                            xml::parameter("LocalOnly", xml::value("false")) + rest));

    const std::string filters = xml::parameter("AssocClass", className("A")) +
                                xml::parameter("ResultClass", "") + xml::parameter("Role", xml::value("r")) +
                                xml::parameter("ResultRole", "") + rest;
    for (const bool ofClass : {true, false}) {
        expectCall(
            CIMXMLencode_associators(ofClass ? classPath() : thingPath(), newString("A"), nullptr,
                                     newString("r"), nullptr, 1, 0, nullptr, 1),
            xml::request("Associators",
                         xml::parameter("ObjectName", ofClass ? className("C") : kThingName) + filters));
    }
    expectCall(
        CIMXMLencode_invokeMethod(thingPath(), newString("Run"), manager.instance->properties, 1),
        methodRequest("Run", xml::element("PARAMVALUE", "NAME='Id' PARAMTYPE='uint32'", xml::value("7"))));
}

std::string headerPattern(const std::string& objectLine, const std::string& kindLine,
                          const std::string& methodLine) {
    return "POST /KELVOR2 HTTP/1.1\r\nContent-Length: [0-9]+\r\n" + objectLine +
           "Connection: Keep-Alive\r\nHost: [0-9.]+\r\nUser-Agent: OZM_CLIENT_ADAPTER\r\n" + kindLine +
           "\r\nCIMProtocolVersion: 1.2\r\n" + methodLine +
           "\r\nContent-Type: text/xml;charset=UTF-8\r\n"
           "Date: [A-Z][a-z]{2} [A-Z][a-z]{2} [0-9]{2} [0-9:]{8} [0-9]{4}\r\nAccept: text/xml, "
           "application/xml\r\n";
}

TEST_F(ClientRequests, HeadersNameTheCallAndCannotBeAddedTo) {
    const auto expectHeader = [](const char* request, const std::string& object, const std::string& method) {
        EXPECT_THAT(Answer(request).header,
                    testing::MatchesRegex(headerPattern("CIMObject: " + object + "\r\n",
                                                        "CIMOperation: MethodCall", "CIMMethod: " + method)));
    };
    expectHeader(CIMXMLencode_getClass(classPath(u"C", u"//root/\u00E4\r\nEvil: 1"), 1, 1, 0, nullptr, 0),
                 "root/%C3%A4%0D%0AEvil%3A%201", "getClass");

    CIMObjectPath* path = thingPath();
    objectPathAddKey(path,
                     newPropertyKey(newString("S"), nullptr, newCIMValue(kTypeString, newString("a\"b"))));
    objectPathAddKey(path, newPropertyKey(newString("R"), nullptr, newCIMValue(kTypeReference, classPath())));
    expectHeader(CIMXMLencode_invokeMethod(path, newString("Run\n"), newCIMPropertyList(), 0),
                 "root/cimv2%3AThing.Id%3D7%2CS%3D%22a%5C%22b%22%2CR%3D%22root/cimv2%3AC%22", "Run%0A");
    EXPECT_THAT(CIMXMLencode_deleteClass(classPath(u"C", nullptr), 0), testing::Not(HasSubstr("CIMObject")));
}

TEST_F(ClientRequests, NoneGoesOutWithLessThanItWasGiven) {
    const CIMString* name = newString("P");
    CIMList* references = newCIMValueList();
    appendToList(references, newCIMValue(kTypeReference, classPath()));
    CIMList* arguments = newCIMPropertyList();
    appendToList(arguments,
                 newPropertyKey(newString("A"), nullptr, newCIMValue(kTypeReference, classPath(nullptr))));

    int place = 0;
    for (const char* request : {
             CIMXMLencode_getClass(nullptr, 1, 1, 0, nullptr, 0),
             CIMXMLencode_createClass(classPath(), nullptr, 0),
             CIMXMLencode_createInstance(classPath(), newInstanceEmpty(), 0),
             CIMXMLencode_deleteInstance(classPath(nullptr), 0),
             CIMXMLencode_getQualifier(classPath(nullptr), 0),
             CIMXMLencode_setQualifier(classPath(), nullptr, 0),
             CIMXMLencode_setProperty(thingPath(), name, nullptr, 0),
             CIMXMLencode_setProperty(thingPath(), name,
                                      newCIMValue(kTypeObject, copyCIMInstance(manager.instance.get())), 0),
             CIMXMLencode_setProperty(thingPath(), name, newCIMValue(arrayOf(kTypeReference), references), 0),
             CIMXMLencode_invokeMethod(thingPath(), name, nullptr, 0),
             CIMXMLencode_invokeMethod(thingPath(), name, arguments, 0),
             CIMXMLencode_createNamespace(nullptr, 0),
             CIMXMLencode_exportIndication(nullptr, 0),
             CIMXMLencode_exportIndication(newInstanceEmpty(), 1),
         }) {
        EXPECT_EQ(request, nullptr) << place;
        ++place;
    }
}

TEST_F(ClientRequests, AnExportedIndicationArrivesWholeAndStaysUnchanged) {
    const std::string source = xml::named("PROPERTY.REFERENCE", "Source", reference(kThingName));
    const std::string inner = instance("Inner", property("string", xml::value("Gr\xC3\xBC\xC3\x9F ]]&gt;")));
    const OwnedInstance indication =
        cimxmlParseInstance(instance("Alert", embedding(instance("Outer", embedding(inner))) + source));
    const std::string before = textOf(indication.get());

    const Answer sent(CIMXMLencode_exportIndication(indication.get(), 0));
    EXPECT_THAT(sent.header, testing::MatchesRegex(headerPattern("", "CIMExport: MethodRequest",
                                                                 "CIMExportMethod: ExportIndication")));
    EXPECT_THAT(sent.header, HasSubstr("Content-Length: " + std::to_string(sent.document.size()) + "\r\n"));
    EXPECT_EQ(textOf(indication.get()), before);
    EXPECT_EQ(getCIMPropertyAt(indication->properties, 0)->qualifiers, nullptr);

    const char* body = CIMXMLencode_exportIndication(indication.get(), 1);
    EXPECT_EQ(textOf(cimxmlParseMessage(body)->method->parameters), "[NewIndication=OBJECT " + before + "]");
    EXPECT_EQ(textOf(CIMXMLdecode_exportIndication(manager.ask(body).c_str())), "0");
}

}  // namespace
}  // namespace kelvor::test
