/*
 * Reduces a namespace, a class name and key values to an Identity, by which instances and external
 * references are found. Its digestInput is hashed into the digest that the Elements table is
 * searched by, and its spelling settles whether a match is the same object. insertIdentity stores
 * the digest; findByIdentity looks it up, rebuilds the path of the element found and compares
 * spellings. feed() only appends, so an Identity must be empty when it is first filled.
 */
#include "instances/identity.h"

#include <algorithm>

#include "cimapi.h"
#include "ozmlib/digest.h"
#include "ozmrepository/conversions.h"
#include "values/fields.h"

namespace kelvor::repo {
namespace {

// Stored digests depend on this, so with another value existing elements would no longer be found.
constexpr uint16_t kHavalPasses = 3;

std::string_view bytesOf(const void* data, size_t size) {
    return {static_cast<const char*>(data), data ? size : 0};
}

std::string_view bytesOf(std::u16string_view text) {
    return bytesOf(text.data(), text.size() * sizeof(char16_t));
}

// Only the spelling has lengths. The parts ab, c and the parts a, bc both give the digest input
// abc, but their spellings, 2 ab 1 c and 1 a 2 bc, differ.
void feed(Identity& identity, std::string_view part, size_t digested = std::string_view::npos) {
    const size_t length = part.size();
    identity.digestInput += part.substr(0, digested);
    identity.spelling += bytesOf(&length, sizeof(length));
    identity.spelling += part;
}

void feedName(Identity& identity, std::u16string_view name) {
    std::u16string capitals(name);
    std::transform(capitals.begin(), capitals.end(), capitals.begin(), asciiUpper<char16_t>);
    // The limit is a count of characters, while feed() counts bytes: of ROOT, 8 bytes long, the
    // first 4 go into the digest input and all 8 into the spelling. Stored digests rest on this
    // split.
    feed(identity, bytesOf(capitals), capitals.size());
}

OZMERROR feedObject(Identity& identity, std::u16string_view nameSpace, std::u16string_view className,
                    const CIMList* properties);

OZMERROR feedValue(Identity& identity, std::u16string_view nameSpace, const CIMValue& value) {
    if (const FixedType* fixed = fixedTypeOf(value.type)) {
        feed(identity, bytesOf(numberIn(value), fixed->width));
    } else if (value.type == kTypeString) {
        feed(identity, bytesOf(viewOf(value.data.string)));
    } else if (value.type == kTypeDateTime) {
        feed(identity, bytesOf(value.data.dateTime, sizeof(CIMDateTime)));
    } else if (value.type == kTypeReference && value.data.reference) {
        const CIMObjectPath* path = value.data.reference;
        // A reference without a namespace takes that of the object around it, so it has the same
        // identity as one that spells it out.
        const std::u16string_view own = viewOf(getObjectPathNameSpace(path));
        return feedObject(identity, own.empty() ? nameSpace : own, viewOf(path->className), path->keys);
    } else {
        return OZMERROR_OBJECT_INVALID;
    }
    return OZMERROR_SUCCESS;
}

OZMERROR feedObject(Identity& identity, std::u16string_view nameSpace, std::u16string_view className,
                    const CIMList* properties) {
    // feedValue comes back here for a key that is a reference, so the depth is checked before each
    // level does its work.
    const Nesting nesting;
    OZM_TRY(nesting.check());
    const auto all = elements<CIMProperty>(properties);
    std::vector<const CIMProperty*> keys;  // Their list keeps them alive.
    std::copy_if(all.begin(), all.end(), std::back_inserter(keys), propertyIsKey);
    if (nameSpace.empty() || className.empty() || keys.empty()) return OZMERROR_OBJECT_INVALID;
    // Makes the order of the list irrelevant: B=2, A=1 and A=1, B=2 both feed 1, then 2. Key names
    // are not fed, so this order is what ties each value to its key.
    std::stable_sort(keys.begin(), keys.end(), [](const CIMProperty* a, const CIMProperty* b) {
        return cimStringCaseCmp(a->name, b->name) < 0;
    });

    feedName(identity, nameSpace);
    feedName(identity, className);
    for (const CIMProperty* key : keys) {
        OZM_TRY(key->value ? feedValue(identity, nameSpace, *key->value) : OZMERROR_FAILURE);
    }
    return OZMERROR_SUCCESS;
}

OZMERROR makeElement(ElementType type, const OZMDBID& classID, const Identity& identity, Element& element) {
    Digest digest{};
    OZM_TRY(instanceHashGenerate(identity, digest));
    element.type = type;
    element.scopingID = classID;
    element.originID = OZMDB_NO_ID;
    return ozmrepintVarStringCreateBinary(digest, element);
}

}  // namespace

OZMERROR instanceHashFromCIMObjectPath(const CIMObjectPath* path, Identity& identity) {
    return feedObject(identity, viewOf(getObjectPathNameSpace(path)), viewOf(getObjectPathName(path)),
                      getObjectPathKeys(path));
}

OZMERROR instanceHashFromCIMInstance(const CIMInstance& instance, Identity& identity) {
    return feedObject(identity, viewOf(getInstanceNameSpace(&instance)), nameOf(&instance),
                      instance.properties);
}

OZMERROR instanceHashGenerate(const Identity& identity, Digest& digest) {
    OZMHASHCONTEXT context{};
    OZM_TRY(ozmHashInitialize(OZMHASH_HAVAL, kHavalPasses, 8 * sizeof(Digest), &context));
    const ScopeGuard end([&] { ozmHashDeinitialize(&context); });
    OZM_TRY(ozmHashUpdate(&context, identity.digestInput.data(), identity.digestInput.size()));
    return ozmHashFinal(&context, digest.data(), digest.size());
}

OZMERROR findByIdentity(OZMREPHANDLE* handle, ElementType type, const OZMDBID& classID,
                        const Identity& identity, OZMDBID& id) {
    Element key;
    Element element;
    OZM_TRY(makeElement(type, classID, identity, key));
    OZM_TRY(handle->store->elements.find(key, element));

    OwnedPath storedPath;
    Identity stored;
    OZM_TRY(instanceIDToCCIMObjectPath(handle, &element.id, out(storedPath)));
    OZM_TRY(instanceHashFromCIMObjectPath(storedPath.get(), stored));
    // Another object can have the same digest. It counts as not found, and id is left alone.
    if (stored.spelling != identity.spelling) return OZMERROR_NOT_FOUND;
    id = element.id;
    return OZMERROR_SUCCESS;
}

OZMERROR ozmrepintIDFromCIMObjectPath(OZMREPHANDLE* handle, ElementType type, const CIMObjectPath* path,
                                      OZMDBID& id) {
    Identity identity;
    OZMDBID classID{};
    OZM_TRY(instanceHashFromCIMObjectPath(path, identity));
    OZM_TRY(classIDFromCIMObjectPath(handle, nullptr, path, &classID));
    return findByIdentity(handle, type, classID, identity, id);
}

// Stores the digest but not the spelling, so findByIdentity can confirm the element only once its
// path can be rebuilt from its ID.
OZMERROR insertIdentity(OZMREPHANDLE* handle, ElementType type, const OZMDBID& classID,
                        const Identity& identity, OZMDBID& id) {
    Element element;
    OZM_TRY(makeElement(type, classID, identity, element));
    return handle->store->elements.insert(element, &id);
}

}  // namespace kelvor::repo
