/*
 * Carries the player's state from the theater to its client windows through one shared record.
 * UpdateNowPlaying takes a state from the host, announces a changed song, fills the record and
 * sends it to the clients; AddClient and SendNowPlaying send the record as it stands.
 * TakeNowPlaying is the receiving end and accepts only what sendTo produces in form. The client
 * list and the last song seen live in TNowPlaying, while the record belongs to the caller and must
 * outlive it.
 */
#include "theater/window/playback/now_playing.h"

#include "platform/win/messages.h"
#include "platform/win/window.h"

#include <algorithm>
#include <cstring>

TCommandRecord gNowPlaying;

namespace {

constexpr TCommandRecordField kTextFields[] = {
    TCommandRecord::kAlbumKey,     TCommandRecord::kSongTitle,  TCommandRecord::kSongArtist,
    TCommandRecord::kAlbumName,    TCommandRecord::kRootFolder, TCommandRecord::kFolderToOpen,
    TCommandRecord::kFileToSelect,
};

bool sendSnapshot(win::HWND target, const win::COPYDATASTRUCT& data, win::WPARAM self)
{
    win::LRESULT answer = 0;
    return win::SendMessageTimeout(target, win::WM_COPYDATA, self, reinterpret_cast<win::LPARAM>(&data),
                                   TNowPlaying::kSendTimeoutMs, &answer);
}

}  // namespace

void FillNowPlaying(const TNowPlayingState& state, TCommandRecord& record)
{
    record.SetByte(TCommandRecord::kPlaying, state.Playing);
    record.SetByte(TCommandRecord::kMuted, state.Silent);
    record.SetByte(TCommandRecord::kEqualizerOn, state.Equalizer);
    record.SetByte(TCommandRecord::kAutoGainOn, state.AutoGain);
    record.SetByte(TCommandRecord::kMiniPlayerFlag, 0);
    // During start-up the record keeps the volume it already holds, so clients do not jump to a
    // passing value.
    if (!state.StartingUp)
        record.SetInt32(TCommandRecord::kVolume, state.Volume);
    // A latest song that is no longer in play counts as unknown, so the empty song below
    // overwrites every text of the previous one.
    const bool known = state.Latest && state.SongInPlay;
    const TNowPlayingSong song = known ? *state.Latest : TNowPlayingSong();
    record.SetText(TCommandRecord::kSongTitle, song.Title);
    record.SetText(TCommandRecord::kSongArtist, song.Artist);
    record.SetText(TCommandRecord::kAlbumName, song.Album);
    record.SetText(TCommandRecord::kAlbumKey, song.AlbumKey);
    record.SetText(TCommandRecord::kSongFile, song.File);
    record.SetText(TCommandRecord::kCoverFile, song.CoverFile);
    record.SetInt32(TCommandRecord::kRating, known ? song.Rating : -2);
    record.SetInt32(TCommandRecord::kTrackNumber, known ? song.TrackNumber : 0);
    record.SetInt32(TCommandRecord::kSongLength, known ? state.LengthSeconds : 0);
    record.SetInt32(TCommandRecord::kPlayPosition, known ? state.PositionSeconds : 0);
    // Without colours the record keeps the last pair it was given.
    if (state.InfoColors) {
        record.SetInt32(TCommandRecord::kBackColor, static_cast<std::int32_t>(state.InfoColors->Fill));
        record.SetInt32(TCommandRecord::kTextColor, static_cast<std::int32_t>(state.InfoColors->Text));
    }
    record.SetByte(TCommandRecord::kTheaterActive, state.InFront);
    record.SetInt32(TCommandRecord::kTheaterWindowState, state.WindowState);
}

bool TakeNowPlaying(const win::COPYDATASTRUCT* data, TCommandRecord& out)
{
    if (!data || data->dwData != 0)
        return false;
    // Reading into a local record means a refused message cannot damage the last good snapshot in
    // out.
    TCommandRecord taken;
    if (!ReadCommandRecord(data, taken))
        return false;
    // A field at offset 100 that is 40 bytes wide gets its zero at byte 139; a full-length text
    // loses its last byte.
    for (const TCommandRecordField& field : kTextFields)
        taken.SetByte(field.offset + field.width - 1, 0);
    out = taken;
    return true;
}

TNowPlaying::TNowPlaying(TNowPlayingHost& host, win::HWND self, TCommandRecord& record, TSender sender)
    : host_(host), self_(self), record_(record), sender_(std::move(sender))
{
    // The default sender captures this and reads self_ at each send, so the object must stay at
    // its address.
    if (!sender_)
        sender_ = [this](win::HWND target, const win::COPYDATASTRUCT& data) {
            return sendSnapshot(target, data, self_);
        };
}

void TNowPlaying::UpdateNowPlaying()
{
    if (!host_.CanRefresh())
        return;
    const TNowPlayingState state = host_.NowPlayingState();
    // The optional separates "no song seen yet" from any Id, so the first song always counts as
    // new. The remembered song survives a stop, so starting the same one again is not announced.
    if (state.SongInPlay && state.Latest && (!lastSong_ || *lastSong_ != state.Latest->Id)) {
        const bool artistChanged = !lastSong_ || lastArtistKey_ != state.Latest->ArtistKey;
        lastSong_ = state.Latest->Id;
        lastArtistKey_ = state.Latest->ArtistKey;
        host_.NewSongInPlay(artistChanged);
    }
    if (state.SongInPlay)
        host_.SongInPlayRefreshed();
    // The state was read before the host calls above, so whatever those change reaches clients
    // only with the next refresh.
    FillNowPlaying(state, record_);
    SendNowPlaying(-1);
}

void TNowPlaying::SendNowPlaying(win::HWND target)
{
    if (target != static_cast<win::HWND>(-1)) {
        sendTo(target);
        return;
    }
    // A send may run a client's answer that changes the list: walk a copy.
    const std::vector<win::HWND> clients = clients_;
    // A timeout alone does not cost a client its place; the window must be gone too.
    for (win::HWND client : clients)
        if (!sendTo(client) && !win::IsWindow(client))
            RemoveClient(client);
}

bool TNowPlaying::AddClient(win::HWND client)
{
    if (std::find(clients_.begin(), clients_.end(), client) != clients_.end())
        return false;
    // Joining before the send lets a repeated join that arrives during it be recognised as a
    // duplicate.
    clients_.push_back(client);
    SendNowPlaying(client);
    return true;
}

void TNowPlaying::RemoveClient(win::HWND client)
{
    clients_.erase(std::remove(clients_.begin(), clients_.end(), client), clients_.end());
}

void TNowPlaying::SetLastPlayStateCode(int code)
{
    record_.SetByte(TCommandRecord::kPlayStateEvent, static_cast<std::uint8_t>(code));
}

bool TNowPlaying::sendTo(win::HWND target)
{
    win::COPYDATASTRUCT data;
    data.dwData = 0;
    data.cbData = TCommandRecord::kSize;
    data.lpData = record_.data();
    return sender_(target, data);
}
