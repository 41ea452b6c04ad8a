#include "schema/properties.h"

#include "schema/propagation.h"
#include "schema/providers.h"
#include "schema/qualifiers.h"
#include "statistics.h"
#include "values/making.h"
#include "values/unstorable.h"
#include "values/variants.h"

namespace kelvor::repo {
namespace {

using Row = OZMREPPROPERTYROW;

uint32_t flagsOf(const CIMProperty* property) {
    return flagIf(isPropertyPropagated(property), OZMREP_PROPAGATED) |
           flagIf(propertyIsKey(property), OZMREP_KEY) |
           flagIf(propertyIsOverride(property), OZMREP_OVERRIDE) |
           flagIf(propertyIsRefType(property), OZMREP_REFERENCE);
}

OZMERROR ozmrepintInsertProperty(OZMREPHANDLE* handle, const OZMDBID& namespaceID, const OZMDBID& classID,
                                 const CIMProperty* property) {
    Held<Row> row;
    OZM_TRY(ozmrepintInsertElement(handle, ElementType::Property, classID, property->name, flagsOf(property),
                                   row.elementID));
    OZM_TRY(setDefaultValue(row.value, property->value));
    OZM_TRY(handle->store->properties.insert(row));
    OZM_TRY(repPropertiesInsertProvider(handle, classID, *property));
    return ozmrepintInsertQualifiers(handle, namespaceID, row.elementID, property->qualifiers);
}

OZMERROR repPropertyGetValue(OZMREPHANDLE* handle, const OZMDBID& propertyID, CIMValue** value) {
    Held<Row> row;
    OZM_TRY(handle->store->properties.find(Row{propertyID}, row));
    return variantToCCIM(handle, &row.value.variant, value);
}

/// OZMERROR_NOT_FOUND for a property that is not wanted.
OZMERROR repPropertiesGetProperty(OZMREPHANDLE* handle, const OZMREPELEMENT& element, const Reading& reading,
                                  CIMProperty** property) {
    if ((element.flags & reading.requiredFlags) != reading.requiredFlags) return OZMERROR_NOT_FOUND;
    OwnedString name;
    OZM_TRY(varstringToCCIM(&element.name.string, out(name)));
    if (reading.filter && !reading.filter->admits(viewOf(name.get()))) return OZMERROR_NOT_FOUND;

    OwnedList<CIMQualifier> qualifiers;
    OwnedValue value;
    if (reading.includeQualifiers)
        OZM_TRY(ozmrepintGetQualifierListByElement(handle, element.id, qualifiers));
    OZM_TRY(repPropertyGetValue(handle, element.id, out(value)));
    CIMProperty* made = newProperty(name.get(), nullptr, value.get(), kTypeInvalid, qualifiers.get(),
                                    element.flags & OZMREP_PROPAGATED);
    OZM_TRY(deliver(made, property, name, value, qualifiers));
    if (element.flags & OZMREP_KEY) setPropertyKey(made);
    if (element.flags & OZMREP_OVERRIDE) setPropertyOverride(made);
    return OZMERROR_SUCCESS;
}

void repPropertyApplyFlavorRules(CIMProperty& inherited) {
    dropRestricted(inherited.qualifiers);
}

/// Gives an overriding property what it does not say itself.
void repPropertyMergeQualifiers(CIMProperty& property, OwnedProperty overridden) {
    if (propertyIsKey(overridden.get())) setPropertyKey(&property);
    mergeQualifiers(property.qualifiers, std::exchange(overridden->qualifiers, nullptr));
}

/// The properties of a line of classes, gathered from the top down.
class Gathered {
public:
    OZMERROR add(OwnedProperty property) {
        if (const auto earlier = nodes_.find(nameOf(property.get())); earlier != nodes_.end()) {
            OwnedProperty overridden(removeCurrentCIMProperty(earlier->second));
            nodes_.erase(earlier);
            repPropertyMergeQualifiers(*property, std::move(overridden));
        }
        const std::u16string_view name = nameOf(property.get());
        OZM_TRY(addTo(list_, std::move(property)));
        nodes_.emplace(name, getLast(list_.get()));
        return OZMERROR_SUCCESS;
    }

    OwnedList<CIMProperty>& list() { return list_; }

private:
    OwnedList<CIMProperty> list_;
    /// The list keeps these names and nodes alive.
    std::unordered_map<std::u16string_view, CIMList*, CaseBlindHash, CaseBlindEqual> nodes_;
};

OZMERROR repPropertiesGetLocal(OZMREPHANDLE* handle, const OZMDBID& classID, bool inherited,
                               const Reading& reading, Gathered& gathered) {
    return forEachElement(handle, ElementType::Property, classID, [&](const OZMREPELEMENT& element) {
        OwnedProperty property;
        OZM_TRY(ignoringNotFound(repPropertiesGetProperty(handle, element, reading, out(property))));
        if (!property) return OZMERROR_SUCCESS;
        if (inherited) repPropertyApplyFlavorRules(*property);
        if (reading.marksPropagated) markPropagated(*property, inherited);
        return gathered.add(std::move(property));
    });
}

}  // namespace

OZMERROR ozmrepintInsertProperties(OZMREPHANDLE* handle, const OZMDBID& namespaceID, const OZMDBID& classID,
                                   const CIMList* properties) {
    const CountedScope counted(handle->store->statistics, Statistic::InsertProperties);
    for (const CIMProperty* property : elements<CIMProperty>(properties)) {
        const OZMERROR inserted = ozmrepintInsertProperty(handle, namespaceID, classID, property);
        OZM_TRY(ignoringDuplicate(carriedBy(inserted, u"property", property->name)));
    }
    return OZMERROR_SUCCESS;
}

OZMERROR ozmrepintGetProperties(OZMREPHANDLE* handle, const KnownClass& known, const Reading& reading,
                                OwnedList<CIMProperty>& properties) {
    const CountedScope counted(handle->store->statistics, Statistic::GetProperties);
    const std::span<const OZMDBID> classes = reading.classesOf(known);
    Gathered gathered;
    for (size_t level = classes.size(); level-- > 0;) {
        OZM_TRY(repPropertiesGetLocal(handle, classes[level], level > 0, reading, gathered));
    }
    properties = std::move(gathered.list());
    return reading.localOnly ? OZMERROR_SUCCESS : ensureList<CIMProperty>(properties);
}

OZMERROR ozmrepintGetPropertyID(OZMREPHANDLE* handle, const KnownClass& known, const CIMString* name,
                                Element& property) {
    if (viewOf(name).empty()) return OZMERROR_OBJECT_INVALID;
    for (const OZMDBID& classID : known.lineage) {
        const OZMERROR found =
            ozmrepintGetElementByPK(handle, ElementType::Property, classID, name->buffer, property);
        if (found != OZMERROR_NOT_FOUND) return found;
    }
    return OZMERROR_NOT_FOUND;
}

OZMERROR ozmrepintDeleteProperties(OZMREPHANDLE* handle, const OZMDBID& classID) {
    return ozmrepintDeleteElementsByScopingID(handle, ElementType::Property, classID, [&](const OZMDBID& id) {
        OZM_TRY(ozmrepintDeleteQualifiers(handle, id));
        return handle->store->properties.removeAll({id});
    });
}

}  // namespace kelvor::repo
