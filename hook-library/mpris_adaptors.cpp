/*
 * Exposes a TMprisPlayer on D-Bus by forwarding: Qt reads a property or invokes a slot, and the
 * adaptor passes it on to the player, which holds the state. Both adaptors are built with the
 * player as their QObject parent, which lets them be exported with it and ends their life with its
 * own. Neither keeps a copy of a value, so a read shows the player's state at that moment.
 */
#include "hook-library/mpris_adaptors.h"

#include "hook-library/mpris_player.h"

TMprisRootAdaptor::TMprisRootAdaptor(TMprisPlayer* player) : QDBusAbstractAdaptor(player)
{
    setAutoRelaySignals(false);
}

QString TMprisRootAdaptor::Identity() const
{
    return QStringLiteral("Zorvane");
}

TMprisPlayerAdaptor::TMprisPlayerAdaptor(TMprisPlayer* player) : QDBusAbstractAdaptor(player), player_(player)
{
    // Relaying would connect the player's signals to the adaptor's; the player sends Seeked
    // itself, as a bus message.
    setAutoRelaySignals(false);
}

QString TMprisPlayerAdaptor::PlaybackStatus() const
{
    return player_->PlaybackStatus();
}

QVariantMap TMprisPlayerAdaptor::Metadata() const
{
    return player_->Metadata();
}

double TMprisPlayerAdaptor::Volume() const
{
    return player_->Volume();
}

qlonglong TMprisPlayerAdaptor::Position() const
{
    return player_->Position();
}

bool TMprisPlayerAdaptor::CanGoNext() const
{
    return player_->Enabled(TMprisPlayer::kNext);
}

bool TMprisPlayerAdaptor::CanGoPrevious() const
{
    return player_->Enabled(TMprisPlayer::kPrevious);
}

bool TMprisPlayerAdaptor::CanPlay() const
{
    return player_->Enabled(TMprisPlayer::kPlay);
}

bool TMprisPlayerAdaptor::CanPause() const
{
    // Not just the switch, as in CanPlay: the answer also depends on whether a song plays now.
    return player_->CanPause();
}

bool TMprisPlayerAdaptor::CanSeek() const
{
    return player_->CanSeek();
}

void TMprisPlayerAdaptor::Next()
{
    player_->Call(TMprisPlayer::kNext);
}

void TMprisPlayerAdaptor::Previous()
{
    player_->Call(TMprisPlayer::kPrevious);
}

void TMprisPlayerAdaptor::Pause()
{
    player_->Call(TMprisPlayer::kPause);
}

void TMprisPlayerAdaptor::PlayPause()
{
    player_->Call(TMprisPlayer::kPlayPause);
}

void TMprisPlayerAdaptor::Stop()
{
    player_->Call(TMprisPlayer::kStop);
}

void TMprisPlayerAdaptor::Play()
{
    player_->Call(TMprisPlayer::kPlay);
}

void TMprisPlayerAdaptor::Seek(qlonglong offset)
{
    player_->SeekBy(offset);
}

void TMprisPlayerAdaptor::SetPosition(const QDBusObjectPath& trackId, qlonglong position)
{
    player_->SeekTo(trackId.path(), position);
}
