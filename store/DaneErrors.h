#pragma once

// The store's errors. A duplicate item name raises the base Exception itself.

#include "platform/core/Exception.h"

WZORNIK_DECLARE_EXCEPTION(EDecompressionError, Exception)
WZORNIK_DECLARE_EXCEPTION(ECompressionError, Exception)
// Index and assignment errors of the collection classes.
WZORNIK_DECLARE_EXCEPTION(EListError, Exception)
WZORNIK_DECLARE_EXCEPTION(EConvertError, Exception)
