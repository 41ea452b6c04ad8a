// ozmdb: tables of fixed-size records in one file of pages. docs/file-format.md draws the bytes.
//
// One database is open in a process at a time, and the engine takes no locks: its caller serialises
// every call. Operations write their out-parameters only on success unless they say otherwise.
//
// A caller needs database.h, tables.h, identifiers.h, var_string.h and variant.h. Beneath them lie the
// layers chains.h, areas.h and pages.h.
#pragma once

#include "ozmdb/areas.h"
#include "ozmdb/chains.h"
#include "ozmdb/database.h"
#include "ozmdb/identifiers.h"
#include "ozmdb/pages.h"
#include "ozmdb/tables.h"
#include "ozmdb/var_string.h"
#include "ozmdb/variant.h"
