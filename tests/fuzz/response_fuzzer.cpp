// Any body must give each kind of decoder whole results, or an error and no results at all.
#include <cstdlib>
#include <string>

#include "client/response_decoders.h"
#include "support/model/typed_texts.h"

using namespace kelvor;
using namespace kelvor::cimxml;

namespace {

/// Reads all of the result, so that the sanitizers see it.
template <typename Result, typename... Ignored>
void check(ReturnCode* (*decode)(const char*, Result**, Ignored...), const std::string& text) {
    Result* result = nullptr;
    const OwnedReturnCode status(decode(text.c_str(), &result, Ignored()...));
    if (succeeded(status.get()) != (test::textOf(result) != "-")) std::abort();
}

ReturnCode* decodeOutputs(const char* text, CIMList** outputs) {
    OwnedValue returned;
    ReturnCode* status = CIMXMLdecode_invokeMethod(text, outputs, out(returned));
    if (!succeeded(status)) return status;
    if (!*outputs) *outputs = newCIMPropertyList();
    if (returned) appendToList(*outputs, newPropertyKey(newString("Returned"), nullptr, returned.release()));
    return status;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = "HTTP/1.1 200 OK\r\n\r\n" + std::string(data, data + size);
    check(CIMXMLdecode_getClass, text);
    check(CIMXMLdecode_createInstance, text);
    check(CIMXMLdecode_getProperty, text);
    check(CIMXMLdecode_enumerateInstances, text);
    check(CIMXMLdecode_enumerateClassNames, text);
    check(CIMXMLdecode_associators, text);
    check(CIMXMLdecode_getQualifier, text);
    check(CIMXMLdecode_enumerateQualifiers, text);
    check(decodeOutputs, text);
    return 0;
}
