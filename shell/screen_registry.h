#pragma once

// The screens the menu can open, keyed by ScreenId. A command is enabled exactly when every
// screen it may open is registered, so enabling a finished screen is one line in
// screen_list.cpp.

#include "shell/menu_table.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <map>
#include <type_traits>

struct AppContext;
class QWidget;

class ScreenRegistry {
public:
    // Shows the screen modally and returns when it is closed.
    using Opener = std::function<void(AppContext &context, QWidget *parent)>;

    void add(ScreenId id, Opener opener);

    // A dialog class constructed from (AppContext&, QWidget *parent) or (AppContext&), built at
    // its first opening and kept for the rest of the run, shown with exec().
    template <class Screen>
    void addScreen(ScreenId id)
    {
        static_assert(std::is_base_of_v<QDialog, Screen>, "a screen opened from the menu is a dialog");
        add(id, [instance = QPointer<Screen>()](AppContext &context, QWidget *parent) mutable {
            if (!instance) {
                if constexpr (std::is_constructible_v<Screen, AppContext &, QWidget *>)
                    instance = new Screen(context, parent); // owned by its parent, the main window
                else
                    instance = new Screen(context);
            }
            instance->exec();
        });
    }

    bool has(ScreenId id) const;
    // True when every screen in the list is registered (an empty list needs none).
    bool hasAll(const std::vector<ScreenId> &ids) const;
    // Opens a registered screen; an unregistered one is ignored (its command is disabled).
    void open(ScreenId id, AppContext &context, QWidget *parent) const;

private:
    std::map<ScreenId, Opener> m_openers;
};

// Registers every screen that is built. The one place that enables a menu command.
void registerBuiltScreens(ScreenRegistry &registry);
