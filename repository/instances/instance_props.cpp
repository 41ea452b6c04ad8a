#include "instances/instance_props.h"

#include "schema/properties.h"
#include "values/making.h"
#include "values/variants.h"

namespace kelvor::repo {
namespace {

using Row = OZMREPINSTANCEPROPROW;

/// Fills a row that is not a key, and gives the element of the class's property.
OZMERROR makeRow(OZMREPHANDLE* handle, const KnownClass& known, const OZMDBID& instanceID,
                 const CIMProperty& property, Element& declared, Held<Row>& row) {
    const OZMERROR found = ozmrepintGetPropertyID(handle, known, property.name, declared);
    OZM_TRY(found == OZMERROR_NOT_FOUND ? OZMERROR_OBJECT_INVALID : found);
    row.instanceID = instanceID;
    row.propertyID = declared.id;
    return setPropertyValue(row.value, property.value);
}

OZMERROR repInstancePropsInsertProperty(OZMREPHANDLE* handle, const KnownClass& known,
                                        const OZMDBID& instanceID, const CIMProperty& property) {
    Element declared;
    Held<Row> row;
    OZM_TRY(makeRow(handle, known, instanceID, property, declared, row));
    row.isKey = propertyIsKey(&property);
    return isAbsentObject(property.value) ? OZMERROR_SUCCESS : handle->store->instanceProps.insert(row);
}

bool sameValue(const OZMDBVariant& a, const OZMDBVariant& b) {
    std::string_view aBytes;
    std::string_view bBytes;
    return a.type == b.type && getBytes(a, aBytes) == OZMERROR_SUCCESS &&
           getBytes(b, bBytes) == OZMERROR_SUCCESS && aBytes == bBytes;
}

OZMERROR repInstancePropsModifyProperty(OZMREPHANDLE* handle, const KnownClass& known,
                                        const OZMDBID& instanceID, const CIMProperty& property,
                                        bool& referenceChanged) {
    auto& table = handle->store->instanceProps;
    Element declared;
    Held<Row> row;
    Held<Row> stored;
    OZM_TRY(makeRow(handle, known, instanceID, property, declared, row));
    const OZMERROR found = table.find(row, stored);
    OZM_TRY(ignoringNotFound(found));

    const bool isStored = found == OZMERROR_SUCCESS;
    const bool stays = isStored ? stored.isKey || sameValue(stored.value.variant, row.value.variant)
                                : isAbsentObject(property.value);
    if (stays) return OZMERROR_SUCCESS;
    if (propertyIsRefType(&property) || (declared.flags & OZMREP_REFERENCE)) referenceChanged = true;
    return isStored ? table.replace(stored, row) : table.insert(row);
}

/// OZMERROR_NOT_FOUND when the property is not listed, or the row has no value for it.
OZMERROR readProperty(OZMREPHANDLE* handle, const Row& row, bool asKey, const CIMList* propertyList,
                      CIMProperty** property) {
    Element declared;
    OwnedString name;
    OZM_TRY(ozmrepintGetElementByID(handle, row.propertyID, declared));
    OZM_TRY(varstringToCCIM(&declared.name.string, out(name)));
    if (!propertyInList(name.get(), propertyList)) return OZMERROR_NOT_FOUND;

    OwnedValue value;
    OZM_TRY(variantToCCIM(handle, &row.value.variant, out(value)));
    if (!value) return OZMERROR_NOT_FOUND;
    CIMProperty* made = asKey ? newPropertyKey(name.get(), nullptr, value.get())
                              : newProperty(name.get(), nullptr, value.get(), value->type, nullptr, 0);
    return deliver(made, property, name, value);
}

OZMERROR instpropEnumToCCIM(OZMREPHANDLE* handle, bool keysOnly, const OZMDBID& instanceID,
                            const CIMList* propertyList, OwnedList<CIMProperty>& properties) {
    OZM_TRY(ensureList<CIMProperty>(properties));
    return handle->store->instanceProps.forEach<repInstancePropsInstanceCompareFunc>(
        {instanceID}, [&](const Row& row) {
            if (keysOnly && !row.isKey) return OZMERROR_SUCCESS;
            OwnedProperty property;
            OZM_TRY(ignoringNotFound(readProperty(handle, row, row.isKey, propertyList, out(property))));
            if (!property) return OZMERROR_SUCCESS;
            if (!succeeded(
                    replaceInCIMPropertyListByName(properties.get(), property->name, property.get()))) {
                return OZMERROR_OUT_OF_MEMORY;
            }
            disown(property);
            return OZMERROR_SUCCESS;
        });
}

}  // namespace

OZMERROR ozmrepintInsertInstanceProps(OZMREPHANDLE* handle, const KnownClass& known,
                                      const OZMDBID& instanceID, const CIMList* properties) {
    for (const CIMProperty* property : elements<CIMProperty>(properties)) {
        OZM_TRY(repInstancePropsInsertProperty(handle, known, instanceID, *property));
    }
    return OZMERROR_SUCCESS;
}

OZMERROR ozmrepintModifyInstanceProps(OZMREPHANDLE* handle, const KnownClass& known,
                                      const OZMDBID& instanceID, const CIMList* properties,
                                      const CIMList* propertyList, bool& referenceChanged) {
    for (const CIMProperty* property : elements<CIMProperty>(properties)) {
        if (!propertyInList(property->name, propertyList)) continue;
        OZM_TRY(repInstancePropsModifyProperty(handle, known, instanceID, *property, referenceChanged));
    }
    return OZMERROR_SUCCESS;
}

OZMERROR ozmrepintReplaceInstanceProps(OZMREPHANDLE* handle, const OZMDBID& instanceID,
                                       const CIMList* propertyList, OwnedList<CIMProperty>& properties) {
    return instpropEnumToCCIM(handle, false, instanceID, propertyList, properties);
}

OZMERROR ozmrepintGetInstanceKeyProps(OZMREPHANDLE* handle, const OZMDBID& instanceID,
                                      OwnedList<CIMProperty>& keys) {
    return instpropEnumToCCIM(handle, true, instanceID, nullptr, keys);
}

OZMERROR ozmrepintDeleteInstanceProps(OZMREPHANDLE* handle, const OZMDBID& instanceID) {
    return handle->store->instanceProps.removeAll<repInstancePropsInstanceCompareFunc>({instanceID});
}

}  // namespace kelvor::repo

OZMERROR instpropToCCIM(OZMREPHANDLE* handle, const OZMREPINSTANCEPROPROW* row, CIMProperty** property) {
    return kelvor::repo::readProperty(handle, *row, true, nullptr, property);
}
