// Each operation from its request to the slot, and from the slot's result to the answer.
#include <thread>

#include "exchange.h"
#include "platform/commonkit.h"
#include "support/forced_collections.h"

namespace kelvor::test {
namespace {

using testing::HasSubstr;
using Operations = Exchange;

// Drives the codec with request texts against a table of recording slots and compares both ends,
// the call that arrived and the answer that came back. The rows of kCases are run with the slots'
// own results, with a failure in manager.outcome, and with a success that brings no result. Later
// tests replace slots or change the manager's objects to reach long answers, exhausted memory and
// results without a namespace. The last test runs many clients at once, with a manager obtained in
// each thread.
const std::string kClass = xml::parameter("ClassName", className("C"));
const std::string kInstance = xml::parameter("InstanceName", kThingName);
const std::string kObject = xml::parameter("ObjectName", kThingName);
const std::string kProperty = xml::parameter("PropertyName", xml::value("P"));
const std::string kNewThing = instance("New", property("uint8", xml::value("1")));

// Gives the same text to all the names, so a row that needs both true and false joins two calls.
// The text goes in untrimmed: the row with " false\n" shows that blanks around a boolean are
// accepted.
std::string flags(const std::string& text, std::initializer_list<const char*> names) {
    std::string parameters;
    for (const char* name : names) parameters += xml::parameter(name, xml::value(text));
    return parameters;
}

// One request with both of its expected ends. The field call is compared as a whole, so a second
// call or a changed default argument fails the row.
struct Case {
    std::string operation;
    std::string parameters;
    std::string call;
    std::string result;  ///< The first element within IRETURNVALUE; empty for no IRETURNVALUE.
};

// Rows without flags pin the defaults: a bare EnumerateClasses arrives as 0, 1, 1, 0. An empty
// PropertyList arrives as "-", an empty array as [], and VALUE.NULL is dropped from a list, so a,
// null, b becomes [a, b]. Parameter names match in any case, as "classname" shows, and __Namespace
// arrives as CIM_Namespace. DeleteInstance names the namespace "other" in its path, yet the call
// gets root/cimv2 from the request. ModifyInstance takes the class from the instance and the keys
// from the name: New(Id=UINT32 7).
const std::vector<Case> kCases = {
    {"EnumerateQualifiers", "", "EnumQualTypes(root/cimv2:Container)", "QUALIFIER.DECLARATION"},
    {"GetQualifier", xml::parameter("QualifierName", xml::value("Key")), "GetQualifierType(root/cimv2, Key)",
     "QUALIFIER.DECLARATION"},
    {"SetQualifier",
     xml::parameter("QualifierDeclaration", "<QUALIFIER.DECLARATION NAME='Q' TYPE='uint8' ISARRAY='true'/>"),
     "SetQualifierType(root/cimv2:Container, Q=UINT8_ARRAY null)", ""},
    {"DeleteQualifier", xml::parameter("QualifierName", xml::value("Key")),
     "DeleteQualifierType(root/cimv2:Key)", ""},

    {"EnumerateClassNames", "", "EnumClassNames(root/cimv2:, 0)", "CLASSNAME"},
    {"EnumerateClassNames", kClass + flags("TRUE", {"DeepInheritance"}), "EnumClassNames(root/cimv2:C, 1)",
     "CLASSNAME"},
    {"EnumerateClasses", "", "EnumClasses(root/cimv2:, 0, 1, 1, 0)", "CLASS"},
    {"EnumerateClasses", kClass + flags("true", {"DeepInheritance"}) + flags("false", {"LocalOnly"}),
     "EnumClasses(root/cimv2:C, 1, 0, 1, 0)", "CLASS"},
    {"GetClass", kClass + xml::parameter("LocalOnly", "") + xml::parameter("PropertyList", ""),
     "GetClass(root/cimv2:C, 1, 1, 0, -)", "CLASS"},
    {"GetClass",
     xml::parameter("classname", xml::value("__Namespace")) + xml::parameter("PropertyList", array("")),
     "GetClass(root/cimv2:CIM_Namespace, 1, 1, 0, [])", "CLASS"},
    {"GetClass",
     xml::parameter("ClassName", className("Container")) + flags(" false\n", {"LocalOnly"}) +
         xml::parameter("PropertyList", array(xml::value("a") + "<VALUE.NULL/>" + xml::value("b"))),
     "GetClass(root/cimv2:Container, 0, 1, 0, [a, b])", "CLASS"},
    {"CreateClass", xml::parameter("NewClass", "<CLASS NAME='C'/>"),
     "CreateClass(root/cimv2:C, class root/cimv2:C{})", ""},
    {"ModifyClass", xml::parameter("ModifiedClass", "<CLASS NAME='C'/>"),
     "SetClass(root/cimv2:C, class root/cimv2:C{})", ""},
    {"DeleteClass", kClass, "DeleteClass(root/cimv2:C)", ""},

    {"EnumerateInstanceNames", kClass, "EnumInstanceNames(root/cimv2:C)", "INSTANCENAME"},
    {"EnumerateInstances", kClass, "EnumInstances(root/cimv2:C, 1, 1, 0, 0, -)", "VALUE.NAMEDINSTANCE"},
    {"EnumerateInstances",
     kClass + flags("false", {"DeepInheritance"}) + flags("true", {"IncludeClassOrigin"}),
     "EnumInstances(root/cimv2:C, 1, 0, 0, 1, -)", "VALUE.NAMEDINSTANCE"},
    {"GetInstance", kInstance, "GetInstance(root/cimv2:Thing(Id=UINT32 7), 1, 0, 0, -)", "INSTANCE"},
    {"GetInstance",
     xml::parameter("InstanceName", instanceName("__Namespace", "")) + flags("true", {"IncludeQualifiers"}),
     "GetInstance(root/cimv2:CIM_Namespace, 1, 1, 0, -)", "INSTANCE"},
    {"CreateInstance", xml::parameter("NewInstance", kNewThing),
     "CreateInstance(root/cimv2:New, root/cimv2:New{P=UINT8 1})", "INSTANCENAME"},
    {"ModifyInstance",
     xml::parameter("ModifiedInstance", xml::element("VALUE.NAMEDINSTANCE", "", kThingName + kNewThing)),
     "SetInstance(root/cimv2:New(Id=UINT32 7), root/cimv2:New{P=UINT8 1}, 1, -)", ""},
    {"DeleteInstance",
     xml::parameter("InstanceName", reference(xml::element("LOCALINSTANCEPATH", "",
                                                           xml::localNamespacePath("other") + kThingName))),
     "DeleteInstance(root/cimv2:Thing(Id=UINT32 7))", ""},
    {"GetProperty", kInstance + kProperty, "GetProperty(root/cimv2:Thing(Id=UINT32 7), P)", "VALUE"},
    {"SetProperty", kInstance + kProperty + xml::parameter("NewValue", xml::value("5")),
     "SetProperty(root/cimv2:Thing(Id=UINT32 7), P, STRING 5)", ""},
    {"SetProperty", kInstance + kProperty, "SetProperty(root/cimv2:Thing(Id=UINT32 7), P, STRING null)", ""},
    {"ExecQuery",
     xml::parameter("QueryLanguage", xml::value("CQL")) + xml::parameter("Query", xml::value("SELECT")),
     "ExecQuery(root/cimv2:Container, SELECT, CQL)", "VALUE.OBJECTWITHPATH><INSTANCEPATH"},

    {"Associators", kObject, "Associators(root/cimv2:Thing(Id=UINT32 7), -, -, -, -, 0, 0, -)",
     "VALUE.OBJECTWITHPATH><INSTANCEPATH"},
    {"Associators",
     xml::parameter("ObjectName", className("C")) + xml::parameter("AssocClass", className("A")) +
         xml::parameter("ResultClass", className("B")) + xml::parameter("Role", xml::value("r")) +
         xml::parameter("ResultRole", xml::value("s")) + flags("true", {"IncludeQualifiers"}),
     "Associators(root/cimv2:C, A, B, r, s, 1, 0, -)", "VALUE.OBJECTWITHPATH><CLASSPATH"},
    {"AssociatorNames",
     kObject + xml::parameter("AssocClass", className("")) + xml::parameter("ResultRole", xml::value("s")),
     "AssociatorNames(root/cimv2:Thing(Id=UINT32 7), -, -, -, s)", "OBJECTPATH"},
    {"References",
     kObject + xml::parameter("ResultClass", className("B")) + flags("true", {"IncludeClassOrigin"}),
     "References(root/cimv2:Thing(Id=UINT32 7), B, -, 0, 1, -)", "VALUE.OBJECTWITHPATH"},
    {"ReferenceNames", kObject + xml::parameter("Role", xml::value("r")),
     "ReferenceNames(root/cimv2:Thing(Id=UINT32 7), -, r)", "OBJECTPATH"},
    // An instance name without keys names instances all the same, and a class name the class.
    {"ReferenceNames", xml::parameter("ObjectName", xml::element("INSTANCENAME", "CLASSNAME='C'", "")),
     "ReferenceNames(root/cimv2:C(), -, -)", "OBJECTPATH"},
    {"ReferenceNames", xml::parameter("ObjectName", className("C")), "ReferenceNames(root/cimv2:C, -, -)",
     "OBJECTPATH"},
};

// Reads the record after each row, which also clears it for the next one.
TEST_F(Operations, EachReachesItsSlotAndIsAnsweredUnderItsName) {
    for (const Case& row : kCases) {
        SCOPED_TRACE(row.call);
        const Answer answer = call(row.operation, row.parameters);
        EXPECT_EQ(takeCalls(), row.call);
        EXPECT_EQ(answer.attribute("MESSAGE", "ID"), "42");
        EXPECT_EQ(answer.attribute("IMETHODRESPONSE", "NAME"), row.operation);
        if (row.result.empty()) {
            EXPECT_EQ(answer.content(), "");
        } else {
            // A prefix is enough here, since attributes may follow the name. A result such as
            // VALUE.OBJECTWITHPATH><INSTANCEPATH pins two nested elements, which tells an
            // instance's path from a class's.
            EXPECT_THAT(answer.content(), testing::StartsWith("<IRETURNVALUE><" + row.result));
        }
    }
}

// The failure stays in manager.outcome for the whole loop, so all rows meet the same one.
TEST_F(Operations, EachPassesOnTheFailureOfItsSlot) {
    // The description holds markup, quotes, a tab and a line feed. An XML parser turns a raw tab
    // or line feed in an attribute into a blank, so these survive only if the answer writes them
    // as character references.
    manager.outcome.reset(failure(CIM_ERR_NOT_FOUND, u"<not>\t\"here\"\n"));
    for (const Case& row : kCases) {
        const Answer answer = call(row.operation, row.parameters);
        EXPECT_EQ(answer.error(), "6 <not>\t\"here\"\n") << row.call;
        EXPECT_EQ(answer.attribute("IMETHODRESPONSE", "NAME"), row.operation);
    }
    // This status goes out as code 1. The raw content is compared because it also shows that no
    // DESCRIPTION is written when the slot gave none.
    manager.outcome.reset(failure(CIM_ERR_NAMESPACE_NOT_EMPTY));
    EXPECT_EQ(call("DeleteClass", kClass).content(), "<ERROR CODE=\"1\" />");
}

// A slot may report success and still leave its result unset. Operations that owe an IRETURNVALUE
// must then answer with an ERROR instead of an empty success, while those that return nothing
// succeed as usual.
TEST_F(Operations, ASuccessWithoutItsResultIsAFailure) {
    manager.outcome.reset(success());
    for (const Case& row : kCases) {
        EXPECT_EQ(call(row.operation, row.parameters).error(),
                  row.result.empty() ? "" : "1 Requested operation failed.")
            << row.call;
    }
    // A method may return nothing, so here the same outcome is a success without RETURNVALUE.
    EXPECT_EQ(ask(methodRequest("Run", "")).content(), "");
}

// Compares the raw text and not an Answer, whose content() drops line feeds and would hide a
// change in layout. The header lines end in CR LF and a blank line parts them from the document,
// which uses plain line feeds.
TEST_F(Operations, AnAnswerIsTheseBytes) {
    EXPECT_EQ(manager.ask(xml::request("EnumerateInstances", kClass)),
              "CIMOperation: MethodResponse\r\nCIMProtocolVersion: 1.2\r\n\r\n"
              R"(<?xml version="1.0" encoding="UTF-8"?>
<CIM CIMVERSION="2.0" DTDVERSION="2.0">
<MESSAGE ID="42" PROTOCOLVERSION="1.0">
<SIMPLERSP>
<IMETHODRESPONSE NAME="EnumerateInstances">
<IRETURNVALUE>
<VALUE.NAMEDINSTANCE>
<INSTANCENAME CLASSNAME="Thing">
<KEYBINDING NAME="Id">
<KEYVALUE VALUETYPE="numeric" TYPE="uint32">7</KEYVALUE>
</KEYBINDING>
</INSTANCENAME>
<INSTANCE CLASSNAME="Thing">
<PROPERTY NAME="Id" TYPE="uint32" PROPAGATED="true">
<VALUE>7</VALUE>
</PROPERTY>
</INSTANCE>
</VALUE.NAMEDINSTANCE>
</IRETURNVALUE>
</IMETHODRESPONSE>
</SIMPLERSP>
</MESSAGE>
</CIM>
)");
}

// Answers are released by the caller, so several can be alive at once. None of the three names is
// an operation, but an answer repeats the name it was asked under, which is enough to tell them
// apart.
TEST_F(Operations, AnswersThatAreHeldTogetherShareNothing) {
    using Held = Owned<PoolString, CIMXML_releaseMessageHandler>;
    const auto hold = [&](const char* name) {
        return Held(CIMXML_RequestMessage_Handler(xml::request(name).c_str(), nullptr, &manager.table));
    };
    // The returned owner is a temporary that ends with this statement, so the message is released
    // before the next two are made. Storage that was wrongly reused would show up in them.
    hold("ReleasedAtOnce");
    const Held first = hold("First");
    const Held second = hold("Second");
    // First is read after Second was made, so a buffer shared by the two would show the wrong name
    // here.
    EXPECT_EQ(Answer(first->text).attribute("IMETHODRESPONSE", "NAME"), "First");
    EXPECT_EQ(Answer(second->text).attribute("IMETHODRESPONSE", "NAME"), "Second");
}

// 5000 names of a little over 1000 letters make an answer of about 5 MB, far more than the other
// answers here.
TEST_F(Operations, ALongEnumerationArrivesWhole) {
    constexpr size_t kCount = 5000;
    // The lambda captures nothing, so it can stand in the table as a plain function; kCount is
    // constexpr and needs no capture.
    manager.table.ozm_EnumClassNames = [](CIMObjectPath*, int, CIMList** names) {
        *names = newCIMObjectPathList();
        // The index at the end makes the names differ, so a piece that is lost, doubled or out of
        // order breaks the comparison.
        for (size_t i = 0; i < kCount; ++i)
            appendToList(*names,
                         newObjectPathWithName(newString(std::string(1000, 'C') + std::to_string(i))));
        return success();
    };
    std::string expected = "<IRETURNVALUE>\n";
    for (size_t i = 0; i < kCount; ++i)
        expected += "<CLASSNAME NAME=\"" + std::string(1000, 'C') + std::to_string(i) + "\"/>\n";
    // Searches the document because the expected text keeps its line feeds, which content()
    // removes. With both IRETURNVALUE tags included, nothing may be missing or added at either
    // end.
    EXPECT_NE(call("EnumerateClassNames").document.find(expected + "</IRETURNVALUE>"), std::string::npos);
}

TEST_F(Operations, AnAnswerThatOutgrowsMemoryBecomesAnError) {
    if (!gc::kCollects) GTEST_SKIP() << "only the collector's heap can be limited";
    // The length grows with the heap so that the answer cannot fit. If 10 MiB are in use, the
    // string has 14 Mi characters and takes 28 MiB. The limit is then near 39 MiB, while the
    // answer needs 84 MiB.
    manager.table.ozm_GetProperty = [](CIMObjectPath*, CIMString*, CIMValue** value) {
        // Each of these takes two bytes in memory and six in the answer.
        *value = newCIMValue(kTypeString, newString(std::u16string(gc::heapSize() + (4 << 20), u'"')));
        // Set after the string exists, or making the string would already fail. The 1 MiB that is
        // left is for the codec to start its answer with.
        gc::setHeapLimit(gc::heapSize() + (1 << 20));
        return success();
    };
    // Stands before the call because the slot sets the limit during it. The guard lifts it on any
    // way out of the test, so that later tests in the process are not starved.
    const ScopeGuard lift([] { gc::setHeapLimit(0); });
    EXPECT_EQ(call("GetProperty", kInstance + kProperty).error(), "1 KELVORhdle_getProperty - failed.");
}

// Covers two ways of having no namespace: null on the instance and a bare "/" on the class. In
// both cases the answer must carry the host and the namespace of the request, root/cimv2, split at
// its slash into two NAMESPACE elements.
TEST_F(Operations, AssociationResultsWithoutANamespaceGetThatOfTheRequest) {
    setInstanceNameSpace(manager.instance.get(), nullptr);
    setClassNameSpace(manager.cimClass.get(), newString("/"));
    const std::string place =
        "<HOST>" + std::string(get_system_ip()) +
        "</HOST><LOCALNAMESPACEPATH><NAMESPACE NAME=\"root\"/><NAMESPACE NAME=\"cimv2\"/>";
    // Asking with an instance name brings the manager's instance, and asking with a class name
    // brings its class, so both changed objects pass through all four operations.
    for (const char* operation : {"Associators", "AssociatorNames", "References", "ReferenceNames"}) {
        EXPECT_THAT(call(operation, kObject).content(), HasSubstr(place)) << operation;
        EXPECT_THAT(call(operation, xml::parameter("ObjectName", className("C"))).content(), HasSubstr(place))
            << operation;
    }
}

// The element decides, not the name: a METHODCALL goes to InvokeMethod even when it is called
// DeleteClass. The parameter was sent without a type and arrives as STRING.
TEST_F(Operations, AMethodNamedLikeAnOperationIsStillAMethod) {
    const Answer answer =
        ask(methodRequest("DeleteClass", xml::named("PARAMVALUE", "InstanceName", xml::value("x"))));
    EXPECT_EQ(takeCalls(),
              "InvokeMethod(root/cimv2:Thing(Id=UINT32 7), DeleteClass, [InstanceName=STRING x])");
    EXPECT_EQ(answer.attribute("METHODRESPONSE", "NAME"), "DeleteClass");
    EXPECT_EQ(answer.content(),
              "<RETURNVALUE PARAMTYPE=\"string\"><VALUE>text</VALUE></RETURNVALUE>"
              "<PARAMVALUE NAME=\"InstanceName\" PARAMTYPE=\"string\"><VALUE>x</VALUE></PARAMVALUE>");

    // A failed method still answers in a METHODRESPONSE under its own name. The "-" stands for the
    // DESCRIPTION that this failure lacks.
    manager.outcome.reset(failure(CIM_ERR_METHOD_NOT_FOUND));
    const Answer failed = ask(methodRequest("Run", ""));
    EXPECT_EQ(failed.attribute("METHODRESPONSE", "NAME"), "Run");
    EXPECT_EQ(failed.error(), "17 -");
}

// An export has its own header, CIMExport, and its own response element, and it is acknowledged
// with an empty IRETURNVALUE without any slot being called.
TEST_F(Operations, AnExportIsAcknowledgedAndReachesNoSlot) {
    const Answer answer =
        ask(exportRequest("ExportIndication", xml::named("EXPPARAMVALUE", "NewIndication", kNewThing)));
    EXPECT_EQ(answer.header, "CIMExport: MethodResponse\r\nCIMProtocolVersion: 1.2\r\n");
    EXPECT_EQ(answer.attribute("EXPMETHODRESPONSE", "NAME"), "ExportIndication");
    EXPECT_EQ(answer.content(), "<IRETURNVALUE></IRETURNVALUE>");

    // The parameter is there by name but holds no instance, which counts as null.
    const Answer refused =
        ask(exportRequest("ExportIndication", xml::named("EXPPARAMVALUE", "NewIndication")));
    EXPECT_EQ(refused.header, answer.header);
    EXPECT_EQ(refused.attribute("EXPMETHODRESPONSE", "NAME"), "ExportIndication");
    EXPECT_EQ(refused.error(), "4 KELVORhdle_exportIndication failed - NewIndication parameter is null!");
    // Asked once, after both exports, so it speaks for the accepted one as well as the refused
    // one.
    EXPECT_EQ(takeCalls(), "");
}

// Each client sends its own number as message ID and as a value, so an ID, a result or an error
// that leaked from another thread would carry the wrong text.
TEST(Threads, EachGetsItsOwnIdResultAndErrorWhileTheCollectorRuns) {
    // Declared before the clients, so it is destroyed after them: the jthreads join first, and
    // collections go on until the last client is done.
    const ForcedCollections collections;
    constexpr int kClients = 16;
    std::vector<std::jthread> clients;
    clients.reserve(kClients);
    for (int number = 0; number < kClients; ++number) {
        // Both captures are copies made for this client, since number moves on while the thread
        // runs.
        clients.emplace_back([id = std::to_string(number), odd = number % 2 != 0] {
            // Fetched inside the thread, because the client later reads back the instance it
            // stored and must not find another client's.
            EchoManager& manager = EchoManager::fresh();
            // The number sits in an object embedded in another, so decoding it takes a nested
            // decoder as well. The ids 0 to 15 fit uint8.
            const std::string thing =
                instance("C", embedding(instance("D", property("uint8", xml::value(id)))));
            for (int round = 0; round < 50; ++round) {
                manager.ask(xml::request("CreateInstance", xml::parameter("NewInstance", thing)));
                const std::string found = manager.ask(xml::request("GetInstance", kInstance, "root", id));
                // The closing quote and the "<" end the number; without them client 1 would accept
                // the answer of client 12. A failed ASSERT leaves this lambda and so ends one
                // client, not the others.
                ASSERT_THAT(found,
                            testing::AllOf(HasSubstr("ID=\"" + id + "\""), HasSubstr("<VALUE>" + id + "<")));
                // Neither operation finds a ClassName in kInstance, so both fail and name their
                // handler. Odd and even clients expect different handlers, which would expose an
                // error text shared between threads.
                ASSERT_THAT(manager.ask(xml::request(odd ? "GetClass" : "DeleteClass", kInstance)),
                            HasSubstr(odd ? "KELVORhdle_getClass" : "KELVORhdle_deleteClass"));
            }
        });
    }
}

}  // namespace
}  // namespace kelvor::test
