// The window's answers to its sleep and waking, its language switch and its sleep timer.

#include "audio/audio_manager.h"
#include "foundation/process/environment.h"
#include "foundation/process/instance_lookup.h"
#include "foundation/process/languages.h"
#include "foundation/system/power.h"
#include "foundation/system/settings_store.h"
#include "platform/vcl/timer.h"
#include "theater/views/album_history.h"
#include "theater/views/compilation_renderer.h"
#include "theater/views/player_controls.h"
#include "theater/window/frm_images.h"
#include "theater/window/mini_player_snapshot.h"
#include "theater/window/options_pages.h"
#include "theater/window/playback_commands.h"
#include "theater/window/window_command_adapter.h"
#include "theater/window/window_hosts.h"

#include <QWidget>

namespace {

// Both mini player accessors below go through this one section and key, so the reader finds what
// the writer stored.
const QString kMiniPlayerSection = QStringLiteral("MiniPlayer");
const QString kRestartKey = QStringLiteral("Restart");

}  // namespace

// ---- sleep and waking ------------------------------------------------------------------------

bool TWindowHosts::EnginePaused() const
{
    return w_.audio_->IsPaused();
}

void TWindowHosts::PauseCurrentDeck()
{
    w_.commandAdapter_->PauseCurrentDeckNow();
}

bool TWindowHosts::ReadMiniPlayerRestart()
{
    // The last argument is the answer when nothing is stored: without an entry no restart is
    // reported.
    return gSettings->ReadBool(kMiniPlayerSection, kRestartKey, false);
}

void TWindowHosts::WriteMiniPlayerRestart(bool restart)
{
    gSettings->WriteBool(kMiniPlayerSection, kRestartKey, restart);
}

void TWindowHosts::StartMiniPlayer()
{
    ShowMiniPlayer(0);
}

void TWindowHosts::CloseWindow()
{
    w_.Close();
}

// ---- the language ----------------------------------------------------------------------------

bool TWindowHosts::SetLanguage(int index)
{
    // No language manager counts as a failed switch: the && stops before the call and the caller
    // gets false.
    return gLanguageManager && gLanguageManager->SetLanguage(index);
}

void TWindowHosts::RenameSongListHistories(const QString& artistFirst, const QString& artistSecond,
                                           const QString& customFirst, const QString& customSecond)
{
    // A missing renderer is passed over, and the size checks keep the indexes in range: with a
    // single history, that one takes the first caption and the second caption goes unused.
    const auto rename = [](TCompilationRenderer* renderer, const QString& first, const QString& second) {
        if (!renderer)
            return;
        if (renderer->Histories.size() > 0)
            renderer->Histories[0]->Caption = first;
        if (renderer->Histories.size() > 1)
            renderer->Histories[1]->Caption = second;
    };
    rename(w_.Renderer(TRendererId::Preview), artistFirst, artistSecond);
    rename(w_.Renderer(TRendererId::Playlist), customFirst, customSecond);
}

void TWindowHosts::TranslateWindow()
{
    if (gControlTextChanger)
        gControlTextChanger->TranslateComponent(&w_, QString());
}

void TWindowHosts::RepaintAll()
{
    w_.RedrawScreen(TTheaterViewServices::kRedrawNormal);
    // In Qt, update() only queues a paint event, so the widget is painted later from the event
    // loop and not inside this call.
    w_.Widget()->update();
}

// ---- the sleep timer -------------------------------------------------------------------------

bool TWindowHosts::Playing() const
{
    // A paused engine counts as not playing here, whatever IsPlaying says for it.
    return w_.audio_->IsPlaying() && !w_.audio_->IsPaused();
}

void TWindowHosts::PausePlayback()
{
    w_.commandAdapter_->PauseCurrentDeckNow();
}

bool TWindowHosts::CanSuspend()
{
    // The leading :: picks the global function. Without it the name would find this method first
    // and it would call itself without end; the same holds for the two methods below.
    return ::CanSuspend();
}

bool TWindowHosts::CanHibernate()
{
    return ::CanHibernate();
}

void TWindowHosts::SuspendSystem(bool hibernate)
{
    ::SuspendSystem(hibernate);
}

void TWindowHosts::SleepTimerChanged()
{
    // The options pages may not exist; the redraw below happens either way.
    if (w_.optionsPages_)
        w_.optionsPages_->SleepTimer.ShowTimerState();
    w_.RedrawScreen(TTheaterViewServices::kRedrawNormal);
}

void TWindowHosts::CloseBySleepTimer(TSleepAction action)
{
    // The closing sequence runs once: the close below finds it done.
    w_.FormClose();
    // The first argument tells the two session endings apart: true for Shutdown, false for Logoff.
    // Any other action skips the call and just closes the window.
    if (action == TSleepAction::Shutdown || action == TSleepAction::Logoff)
        ExitWindowsSession(action == TSleepAction::Shutdown, false);
    // The window goes as after any close; its closing sequence has run and does not run again.
    w_.Close();
}
