// One request as an operation function sees it: its parameters, the paths that it addresses, and
// the ways to answer it.
#pragma once

#include <string_view>
#include <type_traits>

#include "decode/message.h"
#include "encode/paths.h"
#include "encode/responses.h"
#include "kelvor/handle.h"
#include "protocol/last_error.h"

namespace kelvor::cimxml {

/// What the answer to a message echoes, as far as the message tells it.
ResponseHead responseHeadOf(const CIMXMLMessageData& message);

/// Parameters and paths stay the message's. The slots are lent them, and nothing is copied.
class Request {
public:
    /// The label is the name under which the operation's failures are told.
    Request(PoolString& record, CIMXMLMessageData& decoded, KelvorHandle& handle, std::u16string_view label)
        : message(decoded), kelvor(handle), record_(record), label_(label) {}

    CIMXMLMessageData& message;
    KelvorHandle& kelvor;

    // ---- Refusing. The client is told the label and then the complaint.

    std::u16string labelled(std::u16string_view complaint) const;
    [[noreturn]] void refuse(std::u16string_view complaint, uint32_t code = CIM_ERR_FAILED) const;

    /// For a required parameter, whose complaint names it: one that is missing is the sender's fault.
    template <typename T>
    T* require(T* parameter, std::u16string_view complaint, uint32_t code = CIM_ERR_INVALID_PARAMETER) const {
        if (!parameter) refuse(complaint, code);
        return parameter;
    }

    // ---- Parameters. Names ignore case. One that is missing or null gives NULL or the default, and one
    // of another type is refused with CIM_ERR_INVALID_PARAMETER: it is the sender who picks the type.

    /// Of any type, and null ones too.
    CIMValue* getParamCIMValue(std::u16string_view name) const;

    int getParamBoolean(std::u16string_view name, bool byDefault) const;
    CIMString* text(std::u16string_view name) const;
    CIMObjectPath* path(std::u16string_view name) const;
    CIMClass* cimClass(std::u16string_view name) const;
    CIMInstance* instance(std::u16string_view name) const;
    /// NULL asks for all properties, and an empty list for none.
    OwnedList<CIMString> propertyList() const;

    // ---- Paths

    /// The target, with a copy of the class name or, for NULL, with none.
    CIMObjectPath* targetNamed(const CIMString* className) const;
    /// The same for a name from the parameter ClassName, where "__Namespace" means CIM_Namespace.
    CIMObjectPath* targetClass(const CIMString* className) const;
    /// Gives the path a copy of the target's namespace.
    void moveToTargetNameSpace(CIMObjectPath& objectPath) const;

    // ---- Answers. Each takes over what the slot answered, and writes an ERROR when that is a failure.

    /// For an operation without a result.
    void answer(ReturnCode* status) {
        answerWith(status, true, [](XmlWriter& /*xml*/) {});
    }

    /// A success without the result is a failure too.
    template <typename T, typename Write>
    void answerOne(ReturnCode* status, const T* result, Write&& write) {
        answerWith(status, result != nullptr, [&](XmlWriter& xml) {
            const Element element(xml, "IRETURNVALUE");
            write(xml, *result);
        });
    }

    /// Empties the list: each result is freed once it is written, while it is still in the cache.
    template <typename T>
    void answerEach(ReturnCode* status, CIMList* results, bool (*write)(XmlWriter&, const T&)) {
        answerOne(status, results, [&](XmlWriter& xml, const CIMList& list) {
            const size_t count = getLength(&list);
            size_t written = 0;
            removeIf<T>(results, [&](const T* result) {
                xml.expectResults(count, written++);
                if (result) write(xml, *result);
                return true;
            });
        });
    }

    /// The same for results that are written with their paths, which need a namespace: a result whose
    /// path has none gets that of the target.
    template <typename T>
    void answerLocated(ReturnCode* status, CIMList* results, bool (*write)(XmlWriter&, const T&)) {
        for (T* result : elements<T>(results)) {
            CIMObjectPath* path = nullptr;
            if constexpr (std::is_same_v<T, CIMObjectPath>) {
                path = result;
            } else {
                path = result->objectPath;
            }
            if (path && !hasNameSpace(*path)) moveToTargetNameSpace(*path);
        }
        answerEach(status, results, write);
    }

    /// The whole content of the response element is the caller's to write.
    template <typename WriteContent>
    void answerWith(ReturnCode* status, bool hasResult, WriteContent&& writeContent) {
        const OwnedReturnCode owned(status);
        if (succeeded(status) && hasResult)
            return cim_simplersp_toxml(record_, responseHeadOf(message), writeContent);
        cimxml_reportReturnCode(status);
        cimxml_encode_ErrorResponse(record_, responseHeadOf(message), status);
    }

private:
    /// All zero for a parameter that is missing or null.
    CIMData getParamValue(std::u16string_view name, CIMType type) const;
    void checkType(const CIMValue& value, std::u16string_view name, CIMType type) const;

    PoolString& record_;
    std::u16string_view label_;
};

/// Frees results that may be classes, instances or paths: the list tells which.
void freeResults(CIMList* results);
using OwnedResults = Owned<CIMList, freeResults>;

}  // namespace kelvor::cimxml
