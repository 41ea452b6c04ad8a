// The repository library, bound by name.
#pragma once

#include "ozmrepository.h"

namespace kelvor::objmgr {

/// Filled before there is a request thread, and only read from then on.
extern OZMREPFT repository;

/// Loads, binds and opens the library that the settings name.
bool StartRepository(KelvorHandle* table);
/// Does nothing unless it is open. False when the close failed, which loses the latest changes.
bool stopRepository();
bool isRepositoryOpen();

/// askRepository(&OZMREPFT::ozmrepDeleteClass, path) calls that entry with the open handle.
/// A refusal for a limit that the call meets is noted for the answer, see refusalOf.
template <typename Entry, typename... Arguments>
uint32_t askRepository(Entry OZMREPFT::*entry, Arguments&&... arguments) {
    ozmTakeRefusal();  // What an earlier call left.
    return (repository.*entry)(repository.handle, std::forward<Arguments>(arguments)...);
}

}  // namespace kelvor::objmgr
