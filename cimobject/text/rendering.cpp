// The texts of values, properties, paths, instances and lists, as messages show them. They nest, so
// each "render" appends to the one buffer of the outermost call.
#include "cimapi/conveniences.h"
#include "ozmlib/collector.h"
#include "ozmlib/errors.h"
#include "values/number_text.h"

using namespace kelvor;
using namespace kelvor::cim;

namespace {

using Text = gc::WideString;

ReturnCode* renderValue(Text& text, const CIMValue* value);

ReturnCode* renderLiteral(Text& text, std::u16string_view literal) {
    text += literal;
    return success();
}

template <typename T, typename Render>
ReturnCode* renderList(Text& text, const CIMList* list, Render&& render, std::u16string_view prefix = {},
                       std::u16string_view suffix = {}) {
    text += prefix;
    std::u16string_view separator;
    for (const T* element : elements<T>(list)) {
        text += std::exchange(separator, u",");
        CIM_TRY(render(text, element));
    }
    return renderLiteral(text, suffix);
}

ReturnCode* renderString(Text& text, const CIMString* string) {
    if (!string) return renderLiteral(text, u"(null)");
    return renderLiteral(text, hasText(string) ? viewOf(string) : u"(empty)");
}

ReturnCode* renderQuoted(Text& text, const CIMString* string) {
    constexpr std::u16string_view kEscaped = u"\b\t\n\f\r\"'\\";
    constexpr std::u16string_view kEscapes = u"btnfr\"'\\";
    if (!hasText(string)) return renderLiteral(text, u"(null)");

    text += u'"';
    for (const char16_t unit : viewOf(string)) {
        const size_t escape = kEscaped.find(unit);
        if (escape == kEscaped.npos) {
            text += unit;
        } else {
            text += {u'\\', kEscapes[escape]};
        }
    }
    return renderLiteral(text, u"\"");
}

ReturnCode* renderProperty(Text& text, const CIMProperty* property) {
    if (!property) return failure(CIM_ERR_FAILED, u"Property is NULL");
    if (!hasText(property->name)) return failure(CIM_ERR_FAILED, u"Property has NULL name");
    const char16_t* name = property->name->buffer;
    if (!property->value)
        return newReturnCodeFmt(CIM_ERR_FAILED, u"Property '%ls' value not initialized", name);

    text.append(viewOf(property->name)).append(u"=");
    const OwnedReturnCode result(renderValue(text, property->value));
    if (succeeded(result.get())) return success();
    return newReturnCodeFmt(CIM_ERR_FAILED, u"Failed to get property '%ls': %ls", name,
                            getErrorStringAsWide(result.get()));
}

ReturnCode* renderProperties(Text& text, const CIMList* properties) {
    return renderList<CIMProperty>(text, properties, renderProperty);
}

ReturnCode* renderValues(Text& text, const CIMList* values) {
    return renderList<CIMValue>(text, values, renderValue, u"[", u"]");
}

/// Why these members make no path, or NULL.
const char16_t* pathProblem(bool host, bool nameSpace, bool className, bool keys) {
    if (host && className && !nameSpace)
        return u"Illegal ObjectPath: Namespace cannot be NULL if host, classname are specified";
    if (nameSpace && keys && !className)
        return u"Illegal ObjectPath: Class cannot be NULL if namespace, keys are specified";
    if (host && keys && !(nameSpace && className))
        return u"Illegal ObjectPath: Namespace, classname cannot be NULL if host, keys are specified";
    if (!host && !nameSpace && !className)
        return u"Illegal ObjectPath: Host, namespace, class cannot all be NULL";
    return nullptr;
}

ReturnCode* renderPath(Text& text, const CIMObjectPath* path) {
    if (!path) return failure(CIM_ERR_FAILED, u"Object path is NULL");
    const CIMString* nameSpace = getObjectPathNameSpace(path);
    const bool hasKeys = !isEmptyCIMPropertyList(path->keys);

    if (hasText(path->host)) text.append(u"//").append(viewOf(path->host));
    if (hasText(nameSpace)) text.append(u"/").append(withoutLeading(viewOf(nameSpace), u"/"));
    if (hasText(path->className)) text.append(u":").append(viewOf(path->className));
    if (hasKeys) CIM_TRY(renderProperties(text.append(u"."), path->keys));

    const char16_t* problem =
        pathProblem(hasText(path->host), hasText(nameSpace), hasText(path->className), hasKeys);
    return problem ? failure(CIM_ERR_INVALID_PARAMETER, problem) : success();
}

ReturnCode* renderInstance(Text& text, const CIMInstance* instance) {
    if (!instance) return failure(CIM_ERR_INVALID_PARAMETER, u"Instance handle is NULL");
    const CIMString* nameSpace = getInstanceNameSpace(instance);
    if (!hasText(nameSpace)) return failure(CIM_ERR_INVALID_PARAMETER, u"namespace is NULL");
    const CIMString* className = getInstanceName(instance);
    if (!hasText(className)) return failure(CIM_ERR_INVALID_PARAMETER, u"classname is NULL");

    text.append(u"Instance of //").append(viewOf(nameSpace)).append(u"/").append(viewOf(className));
    return renderList<CIMProperty>(text, instance->properties, renderProperty, u" { ", u" }");
}

ReturnCode* renderValue(Text& text, const CIMValue* value) {
    void* present = nullptr;
    if (value) CIM_TRY(getCIMValue(value, &present));
    if (!present) return renderLiteral(text, u"(null)");

    const CIMData& data = value->data;
    if (isArrayType(value->type)) return renderValues(text, data.array);
    switch (value->type) {
        case kTypeString: return renderQuoted(text, data.string);
        case kTypeDateTime: return renderLiteral(text, data.dateTime);
        case kTypeChar16: return renderLiteral(text, prefixOf(&data.char16, 1));
        case kTypeReference: return renderPath(text, data.reference);
        case kTypeObject: return renderInstance(text, data.instance);
        case kTypeClass: return failure(CIM_ERR_INVALID_PARAMETER, u"Invalid value type");
        case kTypeEmpty: return renderLiteral(text, u"(empty)");
        case kTypeNarrowText:
            return appendConverted(text, viewOf(data.narrowText), OnMalformed::Fail) ? success()
                                                                                     : outOfMemory();
        default: appendConverted(text, NumberText(*value).view(), OnMalformed::Fail); return success();
    }
}

/// Hands out what render(Text&) appends, as a new string.
template <typename Render>
ReturnCode* toString(CIMString** string, Render&& render) {
    ReturnCode* result = guardedOr<ReturnCode*>(nullptr, [&]() -> ReturnCode* {
        Text text;
        CIM_TRY(render(text));
        CIMString* made = text.empty() ? newCIMStringEmpty() : newString(text);
        if (!made) return nullptr;
        *string = made;
        return success();
    });
    return result ? result : outOfMemory();
}

}  // namespace

ReturnCode* getCIMValueAsString(const CIMValue* value, CIMString** text) {
    return toString(text, [&](Text& buffer) { return renderValue(buffer, value); });
}

ReturnCode* getCIMPropertyAsString(const CIMProperty* property, CIMString** text) {
    return toString(text, [&](Text& buffer) { return renderProperty(buffer, property); });
}

ReturnCode* getCIMObjectPathAsString(const CIMObjectPath* path, CIMString** text) {
    return toString(text, [&](Text& buffer) { return renderPath(buffer, path); });
}

ReturnCode* getCIMInstanceAsString(const CIMInstance* instance, CIMString** text) {
    return toString(text, [&](Text& buffer) { return renderInstance(buffer, instance); });
}

ReturnCode* getCIMValueListAsString(const CIMList* list, CIMString** text) {
    return toString(text, [&](Text& buffer) { return renderValues(buffer, list); });
}

ReturnCode* getCIMPropertyListAsString(const CIMList* list, CIMString** text) {
    return toString(text, [&](Text& buffer) { return renderProperties(buffer, list); });
}

ReturnCode* getCIMStringListAsString(const CIMList* list, CIMString** text) {
    return toString(
        text, [&](Text& buffer) { return renderList<CIMString>(buffer, list, renderString, u"[", u"]"); });
}

ReturnCode* getCIMBaseListAsString(const CIMList* list, CIMTextFunction textFunction, const char16_t* prefix,
                                   const char16_t* suffix, CIMString** text) {
    const auto renderElement = [&](Text& buffer, const void* element) {
        OwnedString elementText;
        CIM_TRY(textFunction(element, out(elementText)));
        return renderLiteral(buffer, viewOf(elementText.get()));
    };
    return toString(text, [&](Text& buffer) {
        return renderList<void>(buffer, list, renderElement, viewOf(prefix), viewOf(suffix));
    });
}
