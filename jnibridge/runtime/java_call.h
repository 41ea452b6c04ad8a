// The one way to call Java:
//
//     const LocalRef key = call<"CMPIObject.getKey">(path, "Name");
//
// The method's signature decides the type of the result and how each argument is passed. The target
// comes first, unless the method is static or a constructor. Where an object is wanted, the argument
// may be a reference, a UTF-8 text or an encapsulated object, which is checked. A Java exception is
// cleared and thrown as a Failure.
#pragma once

#include <array>
#include <type_traits>
#include <utility>

#include "runtime/failure.h"
#include "runtime/java_cache.h"
#include "runtime/java_text.h"
#include "runtime/virtual_machine.h"

namespace kelvor::jni {

/// Fails with status 60 unless all three words are set.
void checkCMPIHandle(const void* object, const void* handle, const void* table);

template <typename T>
concept Encapsulated = requires(T object) {
    object.hdl;
    object.ft;
};

/// The Java object behind an encapsulated object, checked.
template <Encapsulated T>
jobject handleOf(const T* object) {
    checkCMPIHandle(object, object ? object->hdl : nullptr, object ? object->ft : nullptr);
    return static_cast<jobject>(object->hdl);
}

/// False for null.
template <Literal ShortName>
bool isInstanceOf(jobject object) {
    constexpr size_t kIndex = findClass(ShortName).value();
    return object && cachedClass(kIndex) && env().IsInstanceOf(object, cachedClass(kIndex));
}

/// With Ignore, a call that throws or cannot be made yet answers zero or null.
enum class OnException { Fail, Ignore };

namespace detail {

struct Invocation {
    size_t method;
    size_t owner;
    bool isStatic;
    bool isConstructor;
    char resultType;
    OnException onException;
};

jvalue invoke(const Invocation& invocation, const jvalue* arguments);

struct Argument {
    jvalue value;
    LocalRef temporary;
};

inline Argument objectArgument(jobject object) {
    return {{.l = object}};
}
inline Argument objectArgument(const LocalRef& object) {
    return objectArgument(object.get());
}
inline Argument objectArgument(const Encapsulated auto* object) {
    return objectArgument(handleOf(object));
}

inline Argument objectArgument(const char* text) {
    LocalRef string = newJavaString(text);
    const jvalue value{.l = string.get()};
    return {value, std::move(string)};
}

/// The member of the union that holds the type with this JNI letter.
template <char Type>
auto& member(jvalue& value) {
    if constexpr (Type == 'Z') return value.z;
    if constexpr (Type == 'B') return value.b;
    if constexpr (Type == 'C') return value.c;
    if constexpr (Type == 'S') return value.s;
    if constexpr (Type == 'I') return value.i;
    if constexpr (Type == 'J') return value.j;
    if constexpr (Type == 'F') return value.f;
    if constexpr (Type == 'D') return value.d;
}

template <char Type, typename T>
Argument argument(const T& given) {
    if constexpr (Type == 'L') {
        return objectArgument(given);
    } else {
        Argument made{};
        auto& place = member<Type>(made.value);
        place = static_cast<std::remove_reference_t<decltype(place)>>(given);
        return made;
    }
}

template <size_t Index, OnException Handling, size_t... Positions>
jvalue invokeWith(std::index_sequence<Positions...>, const auto&... arguments) {
    constexpr JavaMethod kMethod(Index);
    static_assert(kMethod.argumentType(sizeof...(Positions)) == ')', "wrong number of arguments");
    static constexpr Invocation kInvocation{
        Index,   kMethod.classIndex(), kMethod.isStatic(), kMethod.isConstructor(), kMethod.resultType(),
        Handling};

    [[maybe_unused]] const std::array<Argument, sizeof...(Positions)> held{
        argument<kMethod.argumentType(Positions)>(arguments)...};
    const std::array<jvalue, sizeof...(Positions)> values{held[Positions].value...};
    return invoke(kInvocation, values.data());
}

}  // namespace detail

template <Literal Name, OnException Handling = OnException::Fail, typename... Arguments>
auto call(const Arguments&... arguments) {
    constexpr JavaMethod kMethod = JavaMethod::find(Name).value();
    [[maybe_unused]] jvalue result =
        detail::invokeWith<kMethod.index(), Handling>(std::index_sequence_for<Arguments...>(), arguments...);
    if constexpr (kMethod.resultType() == 'L') {
        return LocalRef(result.l);
    } else if constexpr (kMethod.resultType() != 'V') {
        return detail::member<kMethod.resultType()>(result);
    }
}

}  // namespace kelvor::jni
