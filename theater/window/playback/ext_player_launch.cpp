/*
 * Builds the player's command for one file and starts it, giving up early when no program came
 * out.
 */
#include "theater/window/playback/ext_player_launch.h"

#include "audio/external_player.h"

bool RunPlayerWithPlaylist(const QString& command, bool enqueue, const QString& file)
{
    TExternalCommand run = BuildPlayCommand(command, file);
    if (run.Program.isEmpty())
        return false;
    if (enqueue)
        run.Arguments.prepend(QStringLiteral("/ADD"));
    return StartExternalCommand(run);
}
