#pragma once

// Raised when a component stream (or any stream a reader copies from) ends early or holds
// something other than what its reader expected.

#include "platform/core/Exception.h"

WZORNIK_DECLARE_EXCEPTION(EReadError, Exception)
