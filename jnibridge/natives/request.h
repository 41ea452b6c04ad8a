// What the operations share: the provider, path and context of one request, and the texts lent to it.
#pragma once

#include <optional>
#include <string>

#include "natives/provider.h"
#include "objects/objects.h"
#include "objects/records.h"

namespace kelvor::jni {

/// A Java string as a provider's argument: NULL for null. Fails with the message when it has no C form.
class TextArgument {
public:
    TextArgument(jstring string, const char* unreadable);

    /// The same, where null is refused as well.
    static TextArgument required(jstring string, const char* unreadable);

    const char* get() const { return text_ ? text_->c_str() : nullptr; }

private:
    std::optional<std::string> text_;
};

class Request {
public:
    /// Fails with badHandle when the handle is no provider's, and then when the path is null.
    Request(jlong handle, const char* badHandle, jobject path, CMPIFlags flags = 0);

    /// Calls an entry that takes a result and the path, and then the arguments.
    template <typename Entry>
    void run(Entry entry, const CallResult& result, auto... arguments) {
        invoke(entry, result.get(), path_.get(), arguments...);
    }

    /// Calls an entry that takes a filter, a class name and the path, and then the argument.
    template <typename Entry>
    void runFilter(Entry entry, jobject filter, jstring className, auto argument) {
        Lent<CMPISelectExp> expression(newLocalRef(filter), &kSelectExpTable);
        invoke(entry, expression.get(),
               TextArgument(className, "Unable to convert class name to chars").get(), path_.get(), argument);
    }

    /// Does nothing once it has succeeded for this provider.
    void enableIndications();

private:
    template <typename Table, typename MI, typename... Parameters>
    void invoke(CMPIStatus (*Table::*entry)(MI*, Parameters...), auto... arguments) {
        MI* mi = provider_.mi<MI>();
        if (!mi)
            throw Failure(CMPI_RC_ERR_NOT_SUPPORTED, "The provider does not serve this kind of operation");
        check((mi->ft->*entry)(mi, context_.get(), arguments...));
    }

    static void check(CMPIStatus status);

    CMPIProvider& provider_;
    Lent<CMPIObjectPath> path_;
    Lent<CMPIContext> context_;
};

}  // namespace kelvor::jni
