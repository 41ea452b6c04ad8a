// cimapi: the CIM object model and the message log.
//
// These rules hold for every operation unless its comment says otherwise:
//   - What is handed out new belongs to the caller. NULL, or 0 for an int, means failure.
//   - Constructors, setters and list insertions own what they are given once they succeed; when they
//     fail the arguments stay the caller's. A setter frees the member that it replaces.
//   - Getters answer the member itself, never a copy. The free operations ignore NULL.
//   - Names compare ignoring ASCII case. Wide text is UTF-16 and narrow text UTF-8.
//   - The isValid<Record> and isValid<Record>List tests always answer 1.
//   - Nothing is locked: an object belongs to one thread at a time, even for reading, as some
//     getters fill a cache (the members marked mutable).
//
// All records live in collector memory. C++ callers start at cimapi/conveniences.h.
#pragma once

#include "cimapi/allocation.h"
#include "cimapi/class.h"
#include "cimapi/conveniences.h"
#include "cimapi/date_time.h"
#include "cimapi/enumerator_adapters.h"
#include "cimapi/instance.h"
#include "cimapi/list.h"
#include "cimapi/members.h"
#include "cimapi/message_log.h"
#include "cimapi/method.h"
#include "cimapi/object_path.h"
#include "cimapi/property.h"
#include "cimapi/qualifier.h"
#include "cimapi/records.h"
#include "cimapi/return_code.h"
#include "cimapi/string.h"
#include "cimapi/value.h"
