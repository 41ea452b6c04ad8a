// ozmlib: the base services on which every other library stands.
//
// The exports have C linkage. The inline C++ in namespace kelvor holds the idioms that all the
// libraries share: scope guards, the collector's containers, text conversion and case folding.
#pragma once

#include "ozmlib/cache.h"
#include "ozmlib/calendar.h"
#include "ozmlib/collector.h"
#include "ozmlib/component_log.h"
#include "ozmlib/containers.h"
#include "ozmlib/digest.h"
#include "ozmlib/enumerator.h"
#include "ozmlib/errors.h"
#include "ozmlib/file.h"
#include "ozmlib/format.h"
#include "ozmlib/guards.h"
#include "ozmlib/hash_table.h"
#include "ozmlib/memory.h"
#include "ozmlib/module.h"
#include "ozmlib/request_hook.h"
#include "ozmlib/serializer.h"
#include "ozmlib/statistics.h"
#include "ozmlib/system.h"
#include "ozmlib/text.h"
#include "ozmlib/variant.h"
