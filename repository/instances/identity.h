// What tells one instance from another. Its element is named by a digest (HAVAL, 3 passes, 256 bits) of
//
//     namespace | class name | the values of the keys, in the order of their names
//
// The two names are in capitals, as UTF-16, and only the first half of their bytes counts. A number is
// its bytes, a string its UTF-16 text, a date-time its 52 bytes, a reference these three parts again,
// and a null value nothing. Nothing separates the parts, so two instances can share a digest: a stored
// one that is found by it must still be compared with what was asked for.
#pragma once

#include <string>

#include "cimapi/records.h"
#include "store/digest_name.h"
#include "store/elements.h"

namespace kelvor::repo {

struct Identity {
    std::string digestInput;
    std::string spelling;  ///< The same parts whole, each behind its length.
};

/// A reference without a namespace lies in that of the path which holds it. These fail only for a path
/// that names no instance: one without names or keys, or with a key of a type that cannot be one.
OZMERROR instanceHashFromCIMObjectPath(const CIMObjectPath* path, Identity& identity);
/// By the keys among its properties.
OZMERROR instanceHashFromCIMInstance(const CIMInstance& instance, Identity& identity);

OZMERROR instanceHashGenerate(const Identity& identity, Digest& digest);

/// The type is Instance or ExternalReference.
OZMERROR findByIdentity(OZMREPHANDLE* handle, ElementType type, const OZMDBID& classID,
                        const Identity& identity, OZMDBID& id);
OZMERROR ozmrepintIDFromCIMObjectPath(OZMREPHANDLE* handle, ElementType type, const CIMObjectPath* path,
                                      OZMDBID& id);

/// OZMERROR_ALREADY_EXISTS when the digest is taken, be it by another identity.
OZMERROR insertIdentity(OZMREPHANDLE* handle, ElementType type, const OZMDBID& classID,
                        const Identity& identity, OZMDBID& id);

}  // namespace kelvor::repo
