// What a class read answers for PROPAGATED, and which qualifiers reach it from its ancestors.
//
// A class read decides PROPAGATED from where each member comes from, never from the flag that was stored
// with it: what the class takes from an ancestor without declaring it again is propagated, with every
// qualifier that comes along; what the class declares or overrides is not, nor are its own qualifiers. So
// a read with LocalOnly false marks exactly what a LocalOnly read of the same class leaves out. An
// overriding element that takes qualifiers from the one it overrides gets them as they were marked at the
// ancestor's level: propagated.
//
// A qualifier reaches subclasses unless its flavor is restricted. The class itself, each member and each
// parameter carries its own qualifiers, then those of the same element in its ancestors that reach it
// and that a nearer class does not set, the nearest first.
#pragma once

#include "cimapi.h"

namespace kelvor::repo {

/// Marks the qualifiers of a list.
void markPropagated(CIMList* qualifiers, bool inherited);
/// The property and its qualifiers.
void markPropagated(CIMProperty& property, bool inherited);
/// The method, its qualifiers and those of its parameters.
void markPropagated(CIMMethod& method, bool inherited);

/// Removes from an ancestor's qualifiers those that stay with it.
void dropRestricted(CIMList* qualifiers);
/// The same for the method and each of its parameters.
void dropRestricted(CIMMethod& method);

/// Takes the farther list: appends to the nearer one the qualifiers whose names, ignoring case, it lacks,
/// and frees the others.
void mergeQualifiers(CIMList*& nearer, CIMList* farther);
/// Gives an overriding method what the method that it overrides passes on: qualifiers, and those of each
/// parameter of the same name. The overridden method stays the caller's, emptied of what it gave.
void mergeQualifiers(CIMMethod& overriding, CIMMethod& overridden);

}  // namespace kelvor::repo
