/*
 * Copies property names from a Java list into a C array and back. An element that cannot be read
 * or copied ends the conversion with a Failure. A caller therefore does not get a shortened list.
 */
#include "runtime/property_lists.h"

#include <cstdlib>
#include <cstring>

#include "runtime/java_call.h"

namespace kelvor::jni {

namespace {

PropertyArray convertArrayListtoProperties(jint count, jobject list) {
    // calloc gives one slot more than there are names, all null: for 3 names, 4 slots. The array
    // is thus terminated after every step, and one left half filled by a throw can be released by
    // freePropertyArray.
    PropertyArray names(
        static_cast<const char**>(std::calloc(static_cast<size_t>(count) + 1, sizeof(char*))));
    if (!names)
        throw Failure("convertArrayListtoProperties: Could not allocate first dimension of return array.");

    for (jint index = 0; index < count; ++index) {
        // Nothing has checked that the element is a string; its toString() is one.
        const LocalRef element = call<"ArrayList.get">(list, index);
        const std::optional<std::string> name =
            exactText(call<"Object.toString", OnException::Ignore>(element).get());
        if (!name) throw Failure("convertArrayListtoProperties: Unable to get chars from jstring.");

        names.get()[index] = strdup(name->c_str());
        if (!names.get()[index])
            throw Failure(
                formatted("convertArrayListtoProperties: Unable allocate memory for dimension %d", index));
    }
    return names;
}

}  // namespace

void freePropertyArray(const char** names) {
    for (const char** name = names; name && *name; ++name) std::free(const_cast<char*>(*name));
    std::free(names);
}

PropertyArray propertiesFromArrayList(jobject list) {
    const jint count = list ? call<"ArrayList.size">(list) : 0;
    return count > 0 ? convertArrayListtoProperties(count, list) : nullptr;
}

LocalRef convertPropertiesToArrayList(const char* const* names) {
    if (!names) return nullptr;
    LocalRef list = call<"ArrayList.<init>">(kListCapacity);
    // The "(L" picks the add whose first argument is an object.
    for (; *names; ++names) call<"ArrayList.add(L">(list, *names);
    return list;
}

}  // namespace kelvor::jni
