#pragma once

// A named component with the state that tells whether it is being read from a component
// stream. LoadingScope sets and clears that state; nothing else does.

#include "platform/streaming/Persistent.h"

class TComponent : public TPersistent
{
public:
    TComponent() = default;
    explicit TComponent(QString name)
        : m_name(std::move(name))
    {
    }
    TComponent(const TComponent &) = delete;
    TComponent &operator=(const TComponent &) = delete;

    const QString &Name() const { return m_name; }
    void SetName(const QString &name) { m_name = name; }

    bool IsLoading() const { return m_loading > 0; }

    QString ClassName() const override { return QStringLiteral("TComponent"); }

private:
    friend class LoadingScope;

    QString m_name;
    int m_loading = 0; // a count, so that nested readings keep the mark until the outer ends
};
