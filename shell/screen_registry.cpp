/*
 * Keeps one opener per ScreenId in a map. Registering a screen is what enables its command, and
 * opening looks the opener up at call time.
 */
#include "shell/screen_registry.h"

#include <algorithm>

void ScreenRegistry::add(ScreenId id, Opener opener)
{
    m_openers[id] = std::move(opener);
}

bool ScreenRegistry::has(ScreenId id) const
{
    return m_openers.contains(id);
}

bool ScreenRegistry::hasAll(const std::vector<ScreenId> &ids) const
{
    return std::all_of(ids.begin(), ids.end(), [this](ScreenId id) { return has(id); });
}

void ScreenRegistry::open(ScreenId id, AppContext &context, QWidget *parent) const
{
    const auto found = m_openers.find(id);
    if (found != m_openers.end())
        found->second(context, parent);
}
