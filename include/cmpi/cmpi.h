// Everything that a provider needs: the binary interface of CMPI 2.0, in plain C.
// docs/writing-a-provider.md tells how to use it.
#pragma once

#include "cmpidt.h"
#include "cmpift.h"
#include "cmpimacs.h"
