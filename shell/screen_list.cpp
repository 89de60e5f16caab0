#include "shell/UINFO.h"
#include "shell/screen_registry.h"

// One line per finished screen; a command whose screens are all listed here is enabled.
void registerBuiltScreens(ScreenRegistry &registry)
{
    registry.addScreen<TFINFO>(ScreenId::FINFO);
}
