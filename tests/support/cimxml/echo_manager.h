// An operations table for testing the codec alone. It notes each call as text, keeps the objects
// that it is given, and answers with copies of them: GetInstance gives back what CreateInstance took.
// Each thread has its own. Its users link cimapi and OZMcimxml.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "cimapi.h"
#include "kelvor/handle.h"
#include "support/cimxml/codec_answer.h"
#include "support/model/typed_texts.h"

namespace kelvor::test {

// The lambdas in table capture nothing, and their argument types come from the signature of the
// slot that each is assigned to. They lead to serve, which looks up the calling thread's manager,
// lets take note or fill the arguments in turn, and records the finished call. A call on another
// thread than the one that called fresh therefore reaches that thread's manager, not this one.
class EchoManager {
public:
    /// This thread's, with no calls noted and with the instance root/cimv2:Thing.Id=7 and its class.
    static EchoManager& fresh() {
        // The earlier manager of this thread is replaced here, so a reference from an earlier call
        // of fresh must no longer be used.
        current() = gc::makePinned<EchoManager>();
        return *current();
    }

    EchoManager() {
        constexpr uint32_t kId = 7;
        instanceAddProperty(instance.get(),
                            newPropertyKey(newString("Id"), nullptr, newCIMValue(kTypeUint32, &kId)));
        // clang-format off
        table.ozm_EnumQualTypes       = [](auto... a) { return serve<CIMQualifierType>("EnumQualTypes", a...); };
        table.ozm_GetQualifierType    = [](auto... a) { return serve("GetQualifierType", a...); };
        table.ozm_SetQualifierType    = [](auto... a) { return serve("SetQualifierType", a...); };
        table.ozm_DeleteQualifierType = [](auto... a) { return serve("DeleteQualifierType", a...); };
        // Names are answered from the path of the kept instance, even for classes: at the start
        // the list holds root/cimv2:Thing.Id=7 with its key, and a newly kept instance changes it.
        table.ozm_EnumClassNames      = [](auto... a) { return serve<CIMObjectPath>("EnumClassNames", a...); };
        table.ozm_EnumClasses         = [](auto... a) { return serve<CIMClass>("EnumClasses", a...); };
        table.ozm_GetClass            = [](auto... a) { return serve("GetClass", a...); };
        table.ozm_CreateClass         = [](auto... a) { return serve("CreateClass", a...); };
        table.ozm_SetClass            = [](auto... a) { return serve("SetClass", a...); };
        table.ozm_DeleteClass         = [](auto... a) { return serve("DeleteClass", a...); };
        table.ozm_EnumInstanceNames   = [](auto... a) { return serve<CIMObjectPath>("EnumInstanceNames", a...); };
        // Without an explicit type a list holds CIMInstance, the default of Listed. In a slot
        // without a CIMList** the type has no effect.
        table.ozm_EnumInstances       = [](auto... a) { return serve("EnumInstances", a...); };
        table.ozm_GetInstance         = [](auto... a) { return serve("GetInstance", a...); };
        table.ozm_CreateInstance      = [](auto... a) { return serve("CreateInstance", a...); };
        table.ozm_SetInstance         = [](auto... a) { return serve("SetInstance", a...); };
        table.ozm_DeleteInstance      = [](auto... a) { return serve("DeleteInstance", a...); };
        table.ozm_GetProperty         = [](auto... a) { return serve("GetProperty", a...); };
        table.ozm_SetProperty         = [](auto... a) { return serve("SetProperty", a...); };
        table.ozm_ExecQuery           = [](auto... a) { return serve("ExecQuery", a...); };
        table.ozm_Associators         = [](auto... a) { return serveObjects("Associators", a...); };
        table.ozm_References          = [](auto... a) { return serveObjects("References", a...); };
        table.ozm_AssociatorNames     = [](auto... a) { return serve<CIMObjectPath>("AssociatorNames", a...); };
        table.ozm_ReferenceNames      = [](auto... a) { return serve<CIMObjectPath>("ReferenceNames", a...); };
        // clang-format on
        table.ozm_InvokeMethod = [](CIMObjectPath* path, CIMString* name, CIMList* in, CIMList* outParameters,
                                    CIMValue** result) {
            // outParameters is a list that the caller has already made, which take would note as
            // an input. It is filled here with copies of the in parameters instead, and kept out
            // of the noted text.
            appendListToList(outParameters, copyCIMPropertyList(in));
            return serve("InvokeMethod", path, name, in, result);
        };
    }

    std::string ask(const std::string& body) { return answerOf(body.c_str(), &table); }

    KelvorHandle table{};
    /// Such as "DeleteClass(root/cimv2:Thing)".
    std::vector<std::string> calls;
    /// When set, every slot answers a copy of it, and no result.
    OwnedReturnCode outcome;

    OwnedInstance instance{newInstance(newString("Thing"), newString("root/cimv2"), nullptr)};
    OwnedClass cimClass{
        newCIMClass(newString("Thing"), newString("root/cimv2"), nullptr, nullptr, nullptr, nullptr)};
    OwnedQualifierType declaration{
        newQualifierType(newString("Key"), 0, nullptr, kTypeBoolean, 0, kScopeProperty)};
    OwnedValue value{newCIMValue(kTypeString, newString("text"))};

private:
    static gc::Pinned<EchoManager>& current() {
        thread_local gc::Pinned<EchoManager> manager;
        return manager;
    }

    // T must be one of the five types below. release hands the copy over to the caller, and the
    // kept object stays for later calls.
    template <typename T>
    T* copyOfKept() const {
        if constexpr (std::is_same_v<T, CIMInstance>) return copyOf(instance.get()).release();
        if constexpr (std::is_same_v<T, CIMObjectPath>) return copyOf(instance->objectPath).release();
        if constexpr (std::is_same_v<T, CIMClass>) return copyOf(cimClass.get()).release();
        if constexpr (std::is_same_v<T, CIMQualifierType>) return copyOf(declaration.get()).release();
        if constexpr (std::is_same_v<T, CIMValue>) return copyOf(value.get()).release();
    }

    /// Notes and keeps an argument, or fills an out-parameter; a list gets one Listed.
    template <typename Listed, typename Argument>
    void take(std::string& call, Argument argument) {
        // This test must come first: a CIMList** is a pointer to a pointer too, and the next
        // branch would ask copyOfKept for a CIMList, which is not among the kept types. With an
        // outcome set, the caller's pointer is left as it was.
        if constexpr (std::is_same_v<Argument, CIMList**>) {
            if (!outcome) appendToList(*argument = newList(Record<Listed>::kListType), copyOfKept<Listed>());
        } else if constexpr (std::is_pointer_v<std::remove_pointer_t<Argument>>) {
            if (!outcome) *argument = copyOfKept<std::remove_pointer_t<std::remove_pointer_t<Argument>>>();
        } else {
            // The text still ends in a bracket before the first noted argument, so "InvokeMethod("
            // takes the path directly, and then a comma and the name.
            call += (call.ends_with('(') ? "" : ", ") + textOf(argument);
            if constexpr (std::is_same_v<Argument, CIMInstance*>) instance = copyOf(argument);
            if constexpr (std::is_same_v<Argument, CIMClass*>) cimClass = copyOf(argument);
            if constexpr (std::is_same_v<Argument, CIMQualifierType*>) declaration = copyOf(argument);
            if constexpr (std::is_same_v<Argument, CIMValue*>) value = copyOf(argument);
        }
    }

    // The fold takes the arguments from left to right, so an input has already replaced the kept
    // object when a later out-parameter of the same call is filled from it.
    template <typename Listed = CIMInstance, typename... Arguments>
    static ReturnCode* serve(const std::string& slot, Arguments... arguments) {
        EchoManager& self = *current();
        std::string call = slot + "(";
        (self.take<Listed>(call, arguments), ...);
        self.calls.push_back(call + ")");
        // The call has been noted by now even if it is to fail. A copy goes out because outcome
        // must serve the following calls too.
        return self.outcome ? copyReturnCode(self.outcome.get()) : success();
    }

    // The keys of the path decide what the list holds: root/cimv2:Thing.Id=7 gets an instance,
    // root/cimv2:Thing without keys gets a class.
    template <typename... Arguments>
    static ReturnCode* serveObjects(const std::string& slot, CIMObjectPath* path, Arguments... arguments) {
        return path->keys ? serve<CIMInstance>(slot, path, arguments...)
                          : serve<CIMClass>(slot, path, arguments...);
    }
};

}  // namespace kelvor::test
