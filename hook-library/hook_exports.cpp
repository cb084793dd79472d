// The hook module's exports over its one player object, made on first use and kept with its
// switches until the module is unloaded.
#include "hook-library/hook_exports.h"

#include "hook-library/mpris_player.h"

#include <QCoreApplication>

#include <memory>

namespace {

std::unique_ptr<TMprisPlayer> gPlayer;

TMprisPlayer* player()
{
    if (!gPlayer && QCoreApplication::instance())
        gPlayer = std::make_unique<TMprisPlayer>();
    return gPlayer.get();
}

}  // namespace

extern "C" {

int InstallHook(unsigned long long window)
{
    TMprisPlayer* p = player();
    return p && p->Install(window) ? 1 : 0;
}

void RemoveHook(void)
{
    if (gPlayer)
        gPlayer->Uninstall();
}

void ActivateHandler(int command, int enabled)
{
    if (TMprisPlayer* p = player())
        p->Activate(command, enabled != 0);
}
}
