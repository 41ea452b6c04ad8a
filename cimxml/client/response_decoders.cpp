/*
 * Turns the text of a server's answer into a ReturnCode and into results placed in the caller's
 * variables. The template decode runs the common steps: it has the text parsed, passes on an ERROR
 * or the reason of a failure, and otherwise hands the message to a step that takes the results out
 * of it. The public functions differ in that step, in the variables they fill and in the labels
 * for their failures. Results change owner by leaving the message, so whatever a step doesn't take
 * stays with the message. The last error is cleared before the parse and read after it.
 */
#include "client/response_decoders.h"

#include <type_traits>
#include <utility>

#include "protocol/last_error.h"

namespace kelvor::cimxml {
namespace {

using Message = CIMXMLMessageData;

/// How a decoder tells of its failures.
struct Labels {
    // Goes into the log line only; the two texts below go into the ReturnCode.
    const char* decoder;
    const char16_t* failure;
    // For a message that was decoded but holds other results than the operation gives. It equals
    // failure unless a decoder passes a third label.
    const char16_t* wrongResults = failure;
};

/// The steps of every decoder. takeResults(Message&) answers false, and changes nothing of the
/// caller's, when the results are not what the operation gives. An ERROR clears the variables.
template <typename TakeResults, typename... Result>
ReturnCode* decode(const Labels& labels, const char* text, TakeResults&& takeResults,
                   Result**... variables) try {
    std::optional<Message> message = cimxml_decode_message(text);
    if (!message) CIM_LOG(kLogError, u"%s - failed; Message data is NULL.", labels.decoder);
    // Checked before faulty, so that an error sent by the server wins over a complaint about the
    // rest of the message.
    if (message && message->error) {
        ((*variables = nullptr), ...);
        // Released, since the message is destroyed on return and the caller is to own the error.
        return message->error.release();
    }
    if (!message || message->faulty) {
        // The parse may have stored a more exact reason than the label. As cimxml_decode_message
        // clears the last error first, this one can't stem from an earlier call.
        OwnedReturnCode stored = cimxml_getlasterror();
        return stored ? stored.release() : failure(CIM_ERR_FAILED, labels.failure);
    }
    return takeResults(*message) ? success() : failure(CIM_ERR_FAILED, labels.wrongResults);
} catch (const std::bad_alloc&) {
    return outOfMemory();
}

// For operations without results: an answer that is neither an ERROR nor faulty is a success,
// whatever else it holds. With no variables, there is nothing to clear on an ERROR.
ReturnCode* decodeStatus(const Labels& labels, const char* text) {
    return decode(labels, text, [](Message& /*message*/) { return true; });
}

/// Moves a T out of a return value; NULL when it holds something else.
template <typename T>
T* takeOut(CIMValue& value) {
    // Any T other than the first two counts as a reference, so a further type needs a case of its
    // own here.
    constexpr CIMType kType = std::is_same_v<T, CIMClass>      ? kTypeClass
                              : std::is_same_v<T, CIMInstance> ? kTypeObject
                                                               : kTypeReference;
    // The exchange leaves NULL in the value, so that the object has one owner and not two. The
    // type stays, so taking from the same value again gives NULL.
    return value.type == kType ? static_cast<T*>(std::exchange(value.data.pointer, nullptr)) : nullptr;
}

/// A CLASSNAME is decoded as a string, and serves as a path too.
CIMObjectPath* takeOutClassName(CIMValue& value) {
    // A null string ends up in takeOut too, which wants a reference and so answers NULL;
    // decodeList then refuses the answer.
    if (value.type != kTypeString || value.isNull) return takeOut<CIMObjectPath>(value);
    return made(newObjectPathWithName(std::exchange(value.data.string, nullptr)));
}

// Unlinks the value from its list, so the caller gets the whole CIMValue and not just its content.
// NULL when no return value came.
CIMValue* takeFirstValue(Message& message) {
    CIMList* first = getFirst(message.returnValues.get());
    return first ? static_cast<CIMValue*>(removeFromListByNode(first)) : nullptr;
}

// Takes the first return value that holds a T and passes over others before it: of a string
// followed by an instance, getInstance takes the instance. With no T at all, the answer fails with
// wrongResults.
template <typename T>
ReturnCode* decodeOne(const Labels& labels, const char* text, T** variable) {
    const auto takeFirst = [&](Message& message) {
        for (CIMValue* value : elements<CIMValue>(message.returnValues.get())) {
            if (T* result = takeOut<T>(*value)) {
                *variable = result;
                return true;
            }
        }
        return false;
    };
    // The variable serves twice: the lambda stores the result in it, and decode clears it on an
    // ERROR.
    return decode(labels, text, takeFirst, variable);
}

/// The first object gets the first path, and so on. False when paths came, but not one for each.
template <typename Object>
bool givePaths(const CIMList* objects, const CIMList* paths) {
    // Without separate paths the objects keep what they were decoded with.
    if (!paths) return true;
    // Must come before the loop, which advances through the paths without looking for their end.
    if (getLength(objects) != getLength(paths)) return false;
    auto path = elements<CIMObjectPath>(paths).begin();
    // Swaps the contents of the two paths, not the pointers, so each object needs a path to swap
    // with. The old contents stay in the message's list.
    for (Object* object : elements<Object>(objects)) std::swap(*object->objectPath, **path++);
    return true;
}

// Collects all results in a list of its own and touches the caller's variable only when every
// value has passed.
template <typename T>
ReturnCode* decodeList(const Labels& labels, const char* text, CIMList** variable,
                       T* (*takeResult)(CIMValue&) = takeOut<T>) {
    const auto takeAll = [&](Message& message) {
        CIMList* results = made(newList(Record<T>::kListType));
        for (CIMValue* value : elements<CIMValue>(message.returnValues.get())) {
            T* result = takeResult(*value);
            // One unfit value refuses the whole answer: if the second of three is a string where
            // instances are due, the caller's list gets none of them.
            if (!result) return false;
            addTo(results, result);
        }
        // Paths have no path of their own to be given, so only classes and instances are matched.
        if constexpr (!std::is_same_v<T, CIMObjectPath>) {
            if (!givePaths<T>(results, message.objectPaths.get())) return false;
        }
        // Appending lets one list gather several answers: three results and then two make five. An
        // answer without results still turns a NULL variable into an empty list.
        if (*variable) {
            appendListToList(*variable, results);
        } else {
            *variable = results;
        }
        return true;
    };
    return decode(labels, text, takeAll, variable);
}

// The type of the list passed in is the sole sign of what is expected. An ERROR sets the variable
// to NULL, so a further call that wants instances needs a new instance list first.
ReturnCode* decodeObjects(const Labels& labels, const char* text, CIMList** objects) {
    return getListType(*objects) == kListInstance ? decodeList<CIMInstance>(labels, text, objects)
                                                  : decodeList<CIMClass>(labels, text, objects);
}

}  // namespace

// Cuts the text at its first empty line and parses what follows. If that line starts at offset 15,
// the body starts at 19, as its four characters belong to neither part.
std::optional<CIMXMLMessageData> cimxml_decode_message(const char* text, void* /*ignored*/) {
    constexpr std::string_view kEmptyLine = "\r\n\r\n";
    cimxml_clearlasterror();
    if (!text) return std::nullopt;

    const std::string_view whole = text;
    const size_t headerEnd = whole.find(kEmptyLine);
    if (headerEnd == 0) {
        CIM_LOG(kLogError, u"cimxml_decode_message - failed; Message header is NULL.");
        return std::nullopt;
    }
    // A text without an empty line counts as all header, so it is refused below for its missing
    // body.
    const std::string_view body =
        headerEnd == std::string_view::npos ? "" : whole.substr(headerEnd + kEmptyLine.size());
    if (body.empty()) {
        CIM_LOG(kLogError, u"cimxml_decode_message - failed; Message body is NULL.");
        return std::nullopt;
    }
    // A request is turned away by its kind, before anything of it is decoded.
    return isRequest(cimxml_getMessageKind(body)) ? std::nullopt : cimxmlParseMessage(body);
}

// ---- Classes

ReturnCode* CIMXMLdecode_getClass(const char* text, CIMClass** found) {
    return decodeOne({__func__, u"GetClass failed"}, text, found);
}

ReturnCode* CIMXMLdecode_enumerateClasses(const char* text, CIMList** classes) {
    return decodeList<CIMClass>({__func__, u"EnumerateClasses failed"}, text, classes);
}

ReturnCode* CIMXMLdecode_enumerateClassNames(const char* text, CIMList** paths) {
    // The values may be strings here, which the default takeOut would refuse. T follows from the
    // function passed.
    return decodeList({__func__, u"EnumerateClassNames failed"}, text, paths, takeOutClassName);
}

ReturnCode* CIMXMLdecode_createClass(const char* text) {
    return decodeStatus({__func__, u"CreateClass failed"}, text);
}

ReturnCode* CIMXMLdecode_modifyClass(const char* text) {
    return decodeStatus({__func__, u"ModifyClass failed"}, text);
}

ReturnCode* CIMXMLdecode_deleteClass(const char* text) {
    return decodeStatus({__func__, u"DeleteClass failed"}, text);
}

// ---- Instances

ReturnCode* CIMXMLdecode_getInstance(const char* text, CIMInstance** found) {
    return decodeOne({__func__, u"GetInstance failed"}, text, found);
}

ReturnCode* CIMXMLdecode_enumerateInstances(const char* text, CIMList** instances) {
    // The one decoder whose text for wrong results differs from that for a failed decoding.
    return decodeList<CIMInstance>({__func__, u"EnumerateInstances failed", u"EnumerateInstance failed"},
                                   text, instances);
}

ReturnCode* CIMXMLdecode_enumerateInstanceNames(const char* text, CIMList** paths, void* /*ignored*/) {
    return decodeList<CIMObjectPath>({__func__, u"EnumerateInstanceNames failed"}, text, paths);
}

ReturnCode* CIMXMLdecode_createInstance(const char* text, CIMObjectPath** created, void* /*ignored*/) {
    return decodeOne({__func__, u"CreateInstance failed"}, text, created);
}

ReturnCode* CIMXMLdecode_modifyInstance(const char* text) {
    return decodeStatus({__func__, u"ModifyInstance failed"}, text);
}

ReturnCode* CIMXMLdecode_deleteInstance(const char* text, void* /*ignored*/) {
    return decodeStatus({__func__, u"DeleteInstance failed"}, text);
}

ReturnCode* CIMXMLdecode_getProperty(const char* text, CIMValue** value) {
    const auto takeValue = [&](Message& message) {
        // Takes a value of any type. An answer without one is a success too and gives a null
        // string value, not a NULL pointer.
        CIMValue* found = takeFirstValue(message);
        *value = found ? found : made(newCIMValueNULL(kTypeString));
        return true;
    };
    return decode({__func__, u"GetProperty failed"}, text, takeValue, value);
}

ReturnCode* CIMXMLdecode_setProperty(const char* text) {
    return decodeStatus({__func__, u"SetProperty failed"}, text);
}

ReturnCode* CIMXMLdecode_execQuery(const char* text, CIMList** instances) {
    return decodeList<CIMInstance>({__func__, u"ExecQuery failed"}, text, instances);
}

ReturnCode* CIMXMLdecode_invokeMethod(const char* text, CIMList** outParameters, CIMValue** returnValue) {
    const auto takeBoth = [&](Message& message) {
        *outParameters = message.outParameters.release();
        *returnValue = takeFirstValue(message);
        // Nothing counts as wrong results here, since the types that the method declares aren't
        // known at this point.
        return true;
    };
    return decode({__func__, u"InvokeMethod failed"}, text, takeBoth, outParameters, returnValue);
}

ReturnCode* CIMXMLdecode_exportIndication(const char* text) {
    return decodeStatus({__func__, u"ExportIndication failed"}, text);
}

// ---- Associations

ReturnCode* CIMXMLdecode_associators(const char* text, CIMList** objects) {
    return decodeObjects({__func__, u"Associators failed"}, text, objects);
}

ReturnCode* CIMXMLdecode_references(const char* text, CIMList** objects) {
    return decodeObjects({__func__, u"References failed"}, text, objects);
}

ReturnCode* CIMXMLdecode_associatorNames(const char* text, CIMList** paths) {
    return decodeList<CIMObjectPath>({__func__, u"AssociatorNames failed"}, text, paths);
}

ReturnCode* CIMXMLdecode_referenceNames(const char* text, CIMList** paths) {
    return decodeList<CIMObjectPath>({__func__, u"ReferenceNames failed"}, text, paths);
}

// ---- Qualifier types

ReturnCode* CIMXMLdecode_getQualifier(const char* text, CIMQualifierType** declaration) {
    // Declarations arrive in a list of their own and not among the return values, so decodeOne
    // can't find them.
    const auto takeFirst = [&](Message& message) {
        CIMList* first = getFirst(message.qualifierTypes.get());
        if (first) *declaration = static_cast<CIMQualifierType*>(removeFromListByNode(first));
        // Tells only whether there was a node; the node isn't touched after its removal.
        return first != nullptr;
    };
    return decode({__func__, u"GetQualifier failed"}, text, takeFirst, declaration);
}

ReturnCode* CIMXMLdecode_enumerateQualifiers(const char* text, CIMList** declarations) {
    const auto takeAll = [&](Message& message) {
        // Return values belong to the answer of some other operation. Without them, an answer with
        // no declarations is a success and gives an empty list.
        if (getFirst(message.returnValues.get())) return false;
        *declarations =
            message.qualifierTypes ? message.qualifierTypes.release() : made(newCIMQualifierTypeList());
        return true;
    };
    return decode({__func__, u"EnumerateQualifiers failed"}, text, takeAll, declarations);
}

ReturnCode* CIMXMLdecode_setQualifier(const char* text) {
    return decodeStatus({__func__, u"SetQualifier failed"}, text);
}

ReturnCode* CIMXMLdecode_deleteQualifier(const char* text) {
    return decodeStatus({__func__, u"DeleteQualifier failed"}, text);
}

// ---- Namespaces

ReturnCode* CIMXMLdecode_createInstanceResult(const char* text) {
    // Owns the new instance's path until the function ends, as the caller wants only the status.
    // An answer without a path is still a failure.
    OwnedPath created;
    return CIMXMLdecode_createInstance(text, out(created));
}

ReturnCode* CIMXMLdecode_deleteInstanceResult(const char* text) {
    return CIMXMLdecode_deleteInstance(text);
}

ReturnCode* CIMXMLdecode_enumerateInstanceNamesResult(const char* text, CIMList** paths) {
    return CIMXMLdecode_enumerateInstanceNames(text, paths);
}

}  // namespace kelvor::cimxml
