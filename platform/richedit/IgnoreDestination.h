#pragma once

#include "platform/richedit/RtfDestination.h"

// Drops its text: an embedded object's own group, whose \result alone is shown.
class IgnoreDestination : public RtfDestination
{
public:
    bool wantsBytes() const override { return true; }
};
