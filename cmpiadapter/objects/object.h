// Encapsulated objects. A provider sees two words, a handle and a table. The handle is a value of the
// object model, called the content here, and behind the two words lies what only we know of.
#pragma once

#include <atomic>

#include "cimapi.h"
#include "cmpi/cmpift.h"
#include "objects/entry.h"
#include "objects/list_index.h"
#include "objects/pins.h"
#include "objects/status.h"
#include "platform/query.h"

namespace kelvor::cmpi {

extern const CMPIArgsFT kArgsTable;
extern const CMPIArrayFT kArrayTable;
extern const CMPIContextFT kContextTable;
extern const CMPIDateTimeFT kDateTimeTable;
extern const CMPIEnumerationFT kEnumerationTable;
extern const CMPIInstanceFT kInstanceTable;
extern const CMPIObjectPathFT kObjectPathTable;
extern const CMPIResultFT kResultTable;
extern const CMPISelectExpFT kSelectExpTable;
extern const CMPIStringFT kStringTable;

/// The UTF-8 texts that a string has handed out, which live as long as it does.
struct NarrowTexts {
    struct Link {
        const char* text;
        const Link* next;
    };

    const char* only;  ///< Of a string that outlives calls, where a text for each call would pile up.
    std::atomic<const Link*> copies;
};

struct EnumerationCursor {
    const CIMList* lastRead;  ///< NULL before the first element.
};

struct NoState {};

/// What generic code knows of each kind of object.
template <typename Api>
struct Kind;

template <typename ContentType, typename StateType, auto& table>
struct KindOf {
    using Content = ContentType;
    using State = StateType;
    static constexpr auto* kTable = &table;
};

template <>
struct Kind<CMPIArgs> : KindOf<CIMList, ListIndex<CIMProperty>, kArgsTable> {
    static constexpr auto kNoMemory = u"newArgs: Could not allocate CMPArgs structure";
};
template <>
struct Kind<CMPIArray> : KindOf<CIMList, ListIndex<CIMValue>, kArrayTable> {
    static constexpr auto kNoMemory = u"newArray: Could not allocate CMPIArray structure";
};
template <>
struct Kind<CMPIContext> : KindOf<CIMList, ListIndex<CIMProperty>, kContextTable> {
    static constexpr auto kNoMemory = u"newContext: Could not allocate CMPContext structure";
};
template <>
struct Kind<CMPIDateTime> : KindOf<char16_t, NoState, kDateTimeTable> {
    static constexpr auto kNoMemory = u"OZM_newCMPIDateTimeEmpty: Allocate CMPIDateTime structure failed";
};
template <>
struct Kind<CMPIEnumeration> : KindOf<CIMList, EnumerationCursor, kEnumerationTable> {
    static constexpr auto kNoMemory = u"newEnumeration: Could not allocate CMPIEnumeration structure";
};
template <>
struct Kind<CMPIInstance> : KindOf<CIMInstance, ListIndex<CIMProperty>, kInstanceTable> {
    static constexpr auto kNoMemory = u"newInstance: Could not allocate CMPInstance structure";
};
template <>
struct Kind<CMPIObjectPath> : KindOf<CIMObjectPath, ListIndex<CIMProperty>, kObjectPathTable> {
    static constexpr auto kNoMemory = u"newObjectPath: Could not allocate CMPObjectPath structure";
};
template <>
struct Kind<CMPIResult> : KindOf<CIMList, NoState, kResultTable> {
    static constexpr auto kNoMemory = u"newResult: Could not allocate CMPIResult rsltucture";
};
template <>
struct Kind<CMPISelectExp> : KindOf<CIMSelectExp, NoState, kSelectExpTable> {
    static constexpr auto kNoMemory = u"newSelectExp: Could not allocate CMPSelectExp structure";
};
template <>
struct Kind<CMPIString> : KindOf<CIMString, NarrowTexts, kStringTable> {
    static constexpr auto kNoMemory = u"newString: Could not allocate CMPIString structure";
};

template <typename Api>
using ContentOf = typename Kind<Api>::Content;

enum class Lifetime {
    Scoped,  ///< Until it is released or its scope ends (see pinInScope).
    Lent,    ///< Until its scope ends. The content is our caller's, so a release does nothing.
    Cloned,  ///< Until it is released.
};

template <typename Api>
struct Object : Api {
    Lifetime lifetime;
    Pin pin;
    typename Kind<Api>::State state;
};

// ---- Making

/// An object whose content may be absent. NULL when there is no memory.
template <typename Api>
Api* newObject(ContentOf<Api>* content, Lifetime lifetime = Lifetime::Scoped) {
    auto* object = gc::make<Object<Api>>(Api{content, Kind<Api>::kTable}, lifetime);
    if (object && lifetime == Lifetime::Cloned) {
        pinUntilReleased(object->pin);
    } else if (!object || !pinInScope(object->pin)) {
        CIM_LOG(kLogError, Kind<Api>::kNoMemory);
        return nullptr;
    }
    return object;
}

/// An object over content that was just made: NULL when that failed, too.
template <typename Api>
Api* wrap(ContentOf<Api>* content, Lifetime lifetime = Lifetime::Scoped) {
    return content ? newObject<Api>(content, lifetime) : nullptr;
}

/// A copy in which "" stays a text, where copyCIMString makes it none.
CIMString* copyText(const CIMString* string);

/// A date-time that holds an interval of no length, or NULL.
CMPIDateTime* newZeroDateTime(Lifetime lifetime = Lifetime::Scoped);

// ---- Reading

template <typename Api>
bool isOurs(const Api* object) {
    return object && object->ft == Kind<Api>::kTable;
}

/// NULL for what is no object of this kind, has no content or was released.
template <typename Api>
ContentOf<Api>* contentOf(const Api* object) {
    return isOurs(object) ? static_cast<ContentOf<Api>*>(object->hdl) : nullptr;
}

/// Only for an object that isOurs.
template <typename Api>
Object<Api>& recordOf(const Api* object) {
    return *static_cast<Object<Api>*>(const_cast<Api*>(object));
}

// ---- The slots that all kinds have

/// Leaves the object and its content to the collector.
template <typename Api>
CMPIStatus release(Api* object) {
    const bool valid = contentOf(object) != nullptr;
    if (isOurs(object) && recordOf(object).lifetime != Lifetime::Lent) {
        object->hdl = nullptr;
        unpin(recordOf(object).pin);
    }
    return valid ? kOk : statusOf(CMPI_RC_ERR_INVALID_HANDLE);
}

template <typename Api, auto copyContent>
Api* cloneWith(const Api* object, CMPIStatus* status) {
    const auto* content = contentOf(object);
    if (!content) return fail(status, CMPI_RC_ERR_INVALID_HANDLE);
    return made(wrap<Api>(copyContent(content), Lifetime::Cloned), status);
}

/// A copy of a list of instances, paths or values; NULL for any other.
CIMList* copyObjectList(const CIMList* list);

}  // namespace kelvor::cmpi
