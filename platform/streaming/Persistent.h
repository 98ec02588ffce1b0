#pragma once

// The root of the classes that can be assigned to one another; the assignment errors name
// both sides by their class names.

#include <QString>

class TPersistent
{
public:
    virtual ~TPersistent() = default;
    virtual QString ClassName() const = 0;
};
