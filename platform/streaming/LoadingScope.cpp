/*
 * Counts each listed component up and, at destruction, down again, so the components must outlive
 * the scope.
 */
#include "platform/streaming/LoadingScope.h"

LoadingScope::LoadingScope(QList<TComponent *> components)
    : m_components(std::move(components))
{
    m_components.removeAll(nullptr);
    for (TComponent *component : m_components)
        ++component->m_loading;
}

LoadingScope::~LoadingScope()
{
    for (TComponent *component : m_components)
        --component->m_loading;
}
