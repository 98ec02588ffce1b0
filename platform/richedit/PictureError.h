#pragma once

#include "platform/core/Exception.h"

// A picture that cannot be decoded; the reader shows a placeholder in its place.
WZORNIK_DECLARE_EXCEPTION(PictureError, Exception)
