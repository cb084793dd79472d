#include "tests/tools/zv-view/play_bar_view.h"

#include "audio/audio_manager.h"
#include "drawing/elems.h"
#include "foundation/process/command_record.h"
#include "foundation/process/environment.h"
#include "foundation/process/instance_lookup.h"
#include "library/model/album.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "platform/win/window.h"
#include "tests/support/view_host.h"
#include "tests/tools/zv-view/commands.h"
#include "theater/views/player_controls.h"
#include "theater/views/theater_link.h"

#include <algorithm>

namespace zv::view {
namespace {

using namespace play_bar_codes;

// Asks its owner to refresh before the bar paints (the host paints its views in order).
class RefreshStep final : public TTheaterView {
public:
    RefreshStep(TTheaterViewServices& host, std::function<void()> refresh)
        : TTheaterView(host), refresh_(std::move(refresh))
    {}
    void Paint(vcl::TCanvas&, const vcl::TRect&) override { refresh_(); }

private:
    std::function<void()> refresh_;
};

class PlayBarView final : public ShownView {
public:
    PlayBarView(zv::test::ViewHost& host, const std::vector<TAlbum*>& albums, int layout, bool mini)
        : host_(host), engine_(gAudioManager.load()), bar_(host, mini ? &link_ : nullptr),
          refresh_(host, [this] { loadSnapshot(); })
    {
        // Flattens the albums in order, skipping one without a song list. After a first album of
        // 10 songs, the second album's first song has index 10.
        for (TAlbum* album : albums)
            for (int i = 0; album->Songs && i < album->Songs->Count(); ++i)
                songs_.push_back(album->Songs->GetSong(i));
        bar_.Layout = layout;
        if (mini) {
            host.Mode = 1;
            theater_
                = win::CreateWindow(kTheaterClass, QStringLiteral("Zorvane view theater"),
                                    [this](win::HWND, win::UINT msg, win::WPARAM code, win::LPARAM argument) {
                                        // The command code travels in the first message parameter
                                        // and its argument in the second; other messages are just
                                        // answered with 0.
                                        if (msg == gWmMessage)
                                            posted(int(code), int(argument));
                                        return win::LRESULT(0);
                                    });
            // Has to be added ahead of the bar: in the other order the bar would paint the state
            // loaded for the previous redraw.
            host.AddView(refresh_);
        }
        host.AddView(bar_);
        // The earlier handler is kept so that it still sees each call first, and so that the
        // destructor can put it back.
        previousOnCall_ = host.OnCall;
        host.OnCall = [this](const QString& call) {
            if (previousOnCall_)
                previousOnCall_(call);
            command(call);
        };
        engine_->OnPlayStateChange = [this](TAudioManager*, int, int, int code, TSongInPlay*) {
            // Position reports come twice a second; the picture changes with the play state.
            if (code != kPlayStatePosition)
                host_.RedrawScreen(TTheaterViewServices::kRedrawNormal);
        };
        // Started after the handlers are set, so this song's state changes can already cause a
        // redraw. index_ is still 0, which matches the front song.
        if (!songs_.empty())
            engine_->PlaySong(kDeck, songs_.front(), 0, false, -1);
    }

    ~PlayBarView() override
    {
        // Both callbacks capture this view, so they are detached before anything they use goes
        // away.
        engine_->OnPlayStateChange = nullptr;
        host_.OnCall = previousOnCall_;
        host_.RemoveView(bar_);
        host_.RemoveView(refresh_);
        // Pressed and hovered copies of the bar's elements call into it, so they are dropped while
        // the bar still exists.
        if (gElemManager) {
            gElemManager->ClearPressed();
            gElemManager->ResetElems(false);
        }
        if (theater_)
            win::DestroyWindow(theater_);
    }

    QString State() const override
    {
        const TSongInPlay* inPlay = engine_->GetSongInPlay(engine_->GetCurrentDeckIndex());
        // Position and length read 0 when the deck has no song in play, while song is the index
        // last chosen here, not one asked of the engine.
        return QStringLiteral("playing=%1 paused=%2 volume=%3 position=%4 length=%5 muted=%6 song=%7")
            .arg(engine_->IsPlaying() ? 1 : 0)
            .arg(engine_->IsPaused() ? 1 : 0)
            .arg(engine_->GetVolume())
            .arg(inPlay ? inPlay->Position : 0)
            .arg(inPlay ? inPlay->Length : 0)
            .arg(engine_->IsMuted() ? 1 : 0)
            .arg(index_);
    }

private:
    // Used just for the first song; later commands ask the engine for its current deck.
    static constexpr int kDeck = 1;

    int deck() const { return engine_->GetCurrentDeckIndex(); }

    void playIndex(int index)
    {
        if (songs_.empty())
            return;
        // Stepping past an end replays the end song: with 12 songs, next at index 11 asks for 12
        // and gets 11 again. The empty check comes first because clamp needs an upper bound no
        // lower than 0.
        index_ = std::clamp(index, 0, int(songs_.size()) - 1);
        engine_->PlaySong(deck(), songs_[std::size_t(index_)], 0, false, -1);
    }

    // The window's playback commands, carried out on the engine.
    void command(const QString& call)
    {
        // Calls matched by prefix carry an argument after the space, which is ignored here. An
        // unmatched call returns before the redraw.
        if (call == QLatin1String("Play"))
            play();
        else if (call == QLatin1String("PlayPause"))
            playPause();
        else if (call.startsWith(QLatin1String("StopPlayback ")))
            engine_->StopDeck(deck(), true, 0, true);
        else if (call.startsWith(QLatin1String("PlayNext ")))
            playIndex(index_ + 1);
        else if (call == QLatin1String("PlayPrevious"))
            playIndex(index_ - 1);
        else
            return;
        host_.RedrawScreen(TTheaterViewServices::kRedrawNormal);
    }

    void play()
    {
        // An idle deck is given the song at index_ afresh; otherwise the deck is started with what
        // it already holds.
        if (engine_->IsDeckIdle(deck()))
            playIndex(index_);
        else
            engine_->StartDeck(deck(), false);
    }

    void playPause()
    {
        if (engine_->IsPaused())
            engine_->StartDeck(deck(), false);
        else
            engine_->PauseDeck(deck(), false);
    }

    // What the theater does with the mini player's codes.
    void posted(int code, int argument)
    {
        // Printed before the switch, so codes it doesn't handle show up in the output too.
        Print(QStringLiteral("post %1 %2").arg(code).arg(argument));
        switch (code) {
        case kPlay:
            play();
            break;
        case kPause:
            playPause();
            break;
        case kStop:
            engine_->StopDeck(deck(), true, 0, true);
            break;
        case kNext:
            playIndex(index_ + 1);
            break;
        case kPrevious:
            playIndex(index_ - 1);
            break;
        case kMute:
            engine_->ToggleMute();
            break;
        case kEqualizer:
            engine_->SetEqualizerEnabled(!engine_->GetEqualizerEnabled());
            break;
        case kAutoGain:
            engine_->ToggleAutoGain();
            break;
        case kSeekPercent:
            // The argument is a percentage: 25 seeks to 0.25, and 150 is held to 100, giving 1.0.
            // Dividing by 100.0 keeps the fraction that integer division would drop.
            engine_->SeekToFraction(deck(), std::clamp(argument, 0, 100) / 100.0);
            break;
        case kVolume:
            engine_->SetVolume(std::clamp(argument, 0, 100));
            break;
        default:
            return;
        }
        host_.RedrawScreen(TTheaterViewServices::kRedrawNormal);
    }

    // The theater's now-playing snapshot of the playback, as the mini player receives it.
    void loadSnapshot()
    {
        TCommandRecord record;
        const TSongInPlay* inPlay = engine_->GetSongInPlay(deck());
        record.SetByte(TCommandRecord::kPlaying, engine_->IsPlaying() ? 1 : 0);
        record.SetByte(TCommandRecord::kMuted, engine_->IsMuted() ? 1 : 0);
        record.SetByte(TCommandRecord::kEqualizerOn, engine_->IsEqualizerOnCurrentDeck() ? 1 : 0);
        record.SetByte(TCommandRecord::kAutoGainOn, engine_->GetAutoGainEnabled() ? 1 : 0);
        record.SetInt32(TCommandRecord::kVolume, engine_->GetVolume());
        // Stands when no song is in play; otherwise the song's own rating replaces it below.
        record.SetInt32(TCommandRecord::kRating, -2);
        if (inPlay != nullptr && inPlay->Song != nullptr) {
            record.SetText(TCommandRecord::kSongTitle, inPlay->Song->Title());
            record.SetText(TCommandRecord::kSongArtist, inPlay->Song->Artist());
            record.SetText(TCommandRecord::kAlbumName, inPlay->Song->AlbumTitle());
            record.SetInt32(TCommandRecord::kRating, inPlay->Song->Rating);
            record.SetInt32(TCommandRecord::kSongLength, inPlay->Length);
            record.SetInt32(TCommandRecord::kPlayPosition, inPlay->Position);
        }
        bar_.LoadNowPlaying(record, IsTheaterRunning());
    }

    zv::test::ViewHost& host_;
    TAudioManager* engine_;
    // Declared before bar_, which may hold its address, so it is built earlier and destroyed later
    // than the bar.
    TTheaterLink link_;
    TPlayerControls bar_;
    RefreshStep refresh_;
    std::vector<TSong*> songs_;
    // Changed only by playIndex(), which keeps it within songs_; it stays 0 when there are no
    // songs.
    int index_ = 0;
    // Stays 0 for the full bar, so the destructor has no window to destroy.
    win::HWND theater_ = 0;
    std::function<void(const QString&)> previousOnCall_;
};

}  // namespace

std::unique_ptr<ShownView> MakePlayBarView(zv::test::ViewHost& host, const std::vector<TAlbum*>& albums,
                                           int layout, bool mini)
{
    return std::make_unique<PlayBarView>(host, albums, layout, mini);
}

}  // namespace zv::view
