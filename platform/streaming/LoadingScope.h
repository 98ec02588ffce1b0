#pragma once

// Marks components as loading for its own lifetime: made before the first record of a stream
// is applied, it clears the mark when the whole stream has been read, or when reading fails.

#include "platform/streaming/Component.h"

#include <QList>

class LoadingScope
{
public:
    explicit LoadingScope(QList<TComponent *> components);
    ~LoadingScope();
    LoadingScope(const LoadingScope &) = delete;
    LoadingScope &operator=(const LoadingScope &) = delete;

private:
    QList<TComponent *> m_components;
};
