// The catalogue: the chain that holds a record for every chain. Its own record lies on the file's start
// page, from which everything else is found.
#pragma once

#include "chains/storage.h"

namespace kelvor::db {

/// A record that has only its key.
OZMDBRootRecord catalogueKey(int32_t type, const char16_t* name);

/// The engine's own chains are read into the engine's own types, so their shapes are not the file's
/// to choose.
bool isPlausible(const OZMDBRootRecord& record);

/// Whether a page from the file holds the catalogue's own record, as the start page must.
bool holdsCatalogueRecord(PageImage& page);

/// The catalogue's own record, from a page that holds it.
OZMDBRootRecord catalogueRecordOn(PageImage& page);

/// Makes the catalogue's first page, with the record of that chain as its own.
OZMERROR createCatalogue(ChainState& catalogue);

/// The state lives until the storage stops.
OZMERROR findChain(int32_t type, const char16_t* name, ChainState*& chain);

/// Fails now where a change of the chain's record would be refused for a lock.
OZMERROR checkRecordIsUnlocked(const ChainState& chain);
/// Fails now where a new record of the catalogue could be refused for a lock, wherever it would go.
OZMERROR checkCatalogueIsUnlocked();

/// Replaces a page where the chain's record names it.
OZMERROR replaceNamedPage(ChainState& chain, uint32_t oldPage, uint32_t newPage);

OZMERROR takeNextId(ChainState& chain, OZMDBID& id);

}  // namespace kelvor::db
