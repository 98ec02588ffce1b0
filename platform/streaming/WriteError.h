#pragma once

// Raised when a value cannot be put into a component stream (a name too long for its field).

#include "platform/core/Exception.h"

WZORNIK_DECLARE_EXCEPTION(EWriteError, Exception)
