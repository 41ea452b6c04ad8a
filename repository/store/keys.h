// The orders of the tables. They are stored: a file sorted in one order cannot be read in another.
// A partial key is a leading part of its table's key.
#pragma once

#include "ozmrepository/records.h"

namespace kelvor::repo {

using db::compareIds;

// Compares instead of subtracting, which would wrap for unsigned values: for 1 and 2 it gives -1,
// not 4294967295. It also takes enumerations as they are.
template <typename T>
constexpr int compareNumbers(T a, T b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

/// Without regard to case. A record in its page is unchecked input, so the rooms are not trusted.
template <uint32_t Room>
int compareNames(const OZMDBVarStringField<Room>& a, const OZMDBVarStringField<Room>& b) {
    // A field with a false room is ordered by that room alone and its text is never touched. Two
    // fields with the same false room count as equal.
    if (!a.fits() || !b.fits()) return compareNumbers(a.string.room, b.string.room);
    int order = 0;
    ozmdbVarStringICompare(&a.string, &b.string, &order);
    return order;
}

/// The partial key that selects a whole table.
template <typename Row>
int matchAll(const Row&, const Row&) {
    // Every row equals every other, so the selected range runs from the first row to the last.
    return 0;
}

// ---- Elements: by falling type, then by falling scope, then by rising name.

inline int repElementsTypeCompareFunc(const OZMREPELEMENT& a, const OZMREPELEMENT& b) {
    // The minus sign makes the order fall: type 5 comes before type 2. Negating is harmless, as
    // the result is only -1, 0 or 1.
    return -compareNumbers(a.type, b.type);
}

// The scope falls because b is passed before a. Elements of one type and scope lie together, which
// is what lets forEachElement read them as one range.
inline int repElementsScopeCompareFunc(const OZMREPELEMENT& a, const OZMREPELEMENT& b) {
    if (const int order = repElementsTypeCompareFunc(a, b)) return order;
    return compareIds(b.scopingID, a.scopingID);
}

// How the name is compared depends on the type, which is equal in both rows by then. Instances go
// by stored length and then digest, external references by digest as text and then as bytes, and
// all others by name without regard to case.
int repElementsCompareFunc(const OZMREPELEMENT& a, const OZMREPELEMENT& b);

// ---- Hierarchy

inline int repHierarchyElementCompareFunc(const OZMREPHIERARCHYROW& a, const OZMREPHIERARCHYROW& b) {
    // Covers the parent and child rows of one element together, as deleting a class needs.
    return compareIds(a.elementID, b.elementID);
}

// Narrows the range to one side, the ancestors or the descendants, whether direct or not.
inline int repHierarchyRelationCompareFunc(const OZMREPHIERARCHYROW& a, const OZMREPHIERARCHYROW& b) {
    if (const int order = repHierarchyElementCompareFunc(a, b)) return order;
    return compareNumbers(a.relation, b.relation);
}

// Rows with direct 0 sort before those with 1, so a listing by relation gives the indirect ones
// first.
inline int repHierarchyDirectCompareFunc(const OZMREPHIERARCHYROW& a, const OZMREPHIERARCHYROW& b) {
    if (const int order = repHierarchyRelationCompareFunc(a, b)) return order;
    return compareNumbers(a.direct, b.direct);
}

// Within one relation and direct mark, related IDs rise.
inline int repHierarchyCompareFunc(const OZMREPHIERARCHYROW& a, const OZMREPHIERARCHYROW& b) {
    if (const int order = repHierarchyDirectCompareFunc(a, b)) return order;
    return compareIds(a.relatedID, b.relatedID);
}

// ---- QualifierTypes and Qualifiers

inline int repQualifierTypeNamespaceCompareFunc(const OZMREPQUALIFIERTYPEREC& a,
                                                const OZMREPQUALIFIERTYPEREC& b) {
    return compareIds(a.namespaceID, b.namespaceID);
}

// The namespace comes first, so the same name can stand in two namespaces, while Key and KEY in
// one namespace are the same key.
inline int repQualifierTypeCompareFunc(const OZMREPQUALIFIERTYPEREC& a, const OZMREPQUALIFIERTYPEREC& b) {
    if (const int order = repQualifierTypeNamespaceCompareFunc(a, b)) return order;
    return compareNames(a.name, b.name);
}

// Selects the qualifiers of one element, whatever their types.
inline int repQualifiersElementCompareFunc(const OZMREPQUALIFIERROW& a, const OZMREPQUALIFIERROW& b) {
    return compareIds(a.elementID, b.elementID);
}

// The value is no part of the key: two rows for the same element and qualifier type are equal even
// when their values differ.
inline int repQualifiersCompareFunc(const OZMREPQUALIFIERROW& a, const OZMREPQUALIFIERROW& b) {
    if (const int order = repQualifiersElementCompareFunc(a, b)) return order;
    return compareIds(a.qualifierTypeID, b.qualifierTypeID);
}

// ---- Properties, Parameters and Providers: one row for an element.

inline int repPropertiesCompareFunc(const OZMREPPROPERTYROW& a, const OZMREPPROPERTYROW& b) {
    // Only the ID is compared, so a search key needs no other field set.
    return compareIds(a.elementID, b.elementID);
}

inline int repParametersCompareFunc(const OZMREPPARAMETERROW& a, const OZMREPPARAMETERROW& b) {
    return compareIds(a.elementID, b.elementID);
}

inline int repProvidersCompareFunc(const OZMREPPROVIDERROW& a, const OZMREPPROVIDERROW& b) {
    return compareIds(a.classID, b.classID);
}

// ---- InstanceProps

inline int repInstancePropsInstanceCompareFunc(const OZMREPINSTANCEPROPROW& a,
                                               const OZMREPINSTANCEPROPROW& b) {
    return compareIds(a.instanceID, b.instanceID);
}

// One instance's values lie together, ordered by property ID, with one key for each property.
inline int repInstancePropsCompareFunc(const OZMREPINSTANCEPROPROW& a, const OZMREPINSTANCEPROPROW& b) {
    if (const int order = repInstancePropsInstanceCompareFunc(a, b)) return order;
    return compareIds(a.propertyID, b.propertyID);
}

// ---- References

inline int repReferencesRefCompareFunc(const OZMREPREFERENCEROW& a, const OZMREPREFERENCEROW& b) {
    // The object referred to leads the key, so all references to it form one range.
    return compareIds(a.refID, b.refID);
}

inline int repReferencesAssociationCompareFunc(const OZMREPREFERENCEROW& a, const OZMREPREFERENCEROW& b) {
    if (const int order = repReferencesRefCompareFunc(a, b)) return order;
    return compareIds(a.associationID, b.associationID);
}

// The roles are part of the key, so one association that links the same two objects under
// different roles has a row for each. They precede associatorID, so rows are grouped by role
// before the object at the other end.
inline int repReferencesCompareFunc(const OZMREPREFERENCEROW& a, const OZMREPREFERENCEROW& b) {
    if (const int order = repReferencesAssociationCompareFunc(a, b)) return order;
    if (const int order = compareNames(a.refRole, b.refRole)) return order;
    if (const int order = compareNames(a.associatorRole, b.associatorRole)) return order;
    return compareIds(a.associatorID, b.associatorID);
}

}  // namespace kelvor::repo
