#pragma once

/// Marks a declaration in a public header as an export of its library. All else is hidden.
#define OZM_API extern "C" __attribute__((visibility("default")))
