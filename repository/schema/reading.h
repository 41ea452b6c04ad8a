#pragma once

#include <span>

#include "cimapi/property_filter.h"
#include "store/memo.h"

namespace kelvor::repo {

/// How much of a class's members to read.
struct Reading {
    bool localOnly = false;
    bool includeQualifiers = false;
    const PropertyFilter* filter = nullptr;  ///< NULL for all.
    uint32_t requiredFlags = 0;              ///< Only the properties whose elements have all of these.
    /// A class read marks what is propagated by where it comes from (schema/propagation.h); other
    /// reads keep the flags that were stored.
    bool marksPropagated = false;

    /// The classes whose members count, the nearest first.
    std::span<const OZMDBID> classesOf(const KnownClass& known) const {
        return std::span(known.lineage).first(localOnly ? 1 : known.lineage.size());
    }
};

}  // namespace kelvor::repo
