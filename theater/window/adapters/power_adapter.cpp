// The window's answers to its sleep and waking, its language switch and its sleep timer.

#include "theater/window/adapters/power_adapter.h"

#include "audio/audio_manager.h"
#include "foundation/process/environment.h"
#include "foundation/process/instance_lookup.h"
#include "foundation/process/languages.h"
#include "foundation/system/power.h"
#include "foundation/system/settings_store.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/timer.h"
#include "theater/dialogs/options_host.h"
#include "theater/views/album_history.h"
#include "theater/views/compilation_renderer.h"
#include "theater/views/nav_history.h"
#include "theater/views/theater_view_services.h"
#include "theater/window/base/common.h"
#include "theater/window/base/window.h"
#include "theater/window/filters/bars.h"
#include "theater/window/input/mouse_pos_check.h"
#include "theater/window/menus/display_modes.h"
#include "theater/window/options/album_browser_page.h"
#include "theater/window/options/autosave_page.h"
#include "theater/window/options/pages.h"
#include "theater/window/playback/command_protocol.h"
#include "theater/window/playback/commands.h"
#include "theater/window/playback/mini_player_snapshot.h"
#include "theater/window/upkeep/image_cache_flush.h"

#include <QWidget>

namespace {

// Carries out what three helpers decide: the power events, the language switch and the sleep
// timer. Going to sleep and waking run through SetTimerEnabled, one timer per call, while the
// image cache's flush check is started again by a method of its own. Both the power events and the
// sleep timer pause through the command host, so they share one path. The options pages, the image
// cache flush and the mini player's snapshot may be missing and are tested; the engine, the
// display modes and the two checking timers must exist.
const QString kMiniPlayerSection = QStringLiteral("MiniPlayer");
const QString kRestartKey = QStringLiteral("Restart");

}  // namespace

TPowerAdapter::TPowerAdapter(TTheaterWindow& window, TWindowCommon& common, TTheaterViewServices& views,
                             TTheaterCommandHost& commands, TFilterBarsHost& bars,
                             TWindowPart<TAudioManager> audio, TWindowPart<vcl::TTimer> dirtyCheck,
                             TWindowPart<TMousePosCheck> mousePosCheck,
                             TWindowPart<TMiniPlayerSnapshot> miniSnapshot,
                             TWindowPart<TDisplayModes> displayModes,
                             TWindowPart<TImageCacheFlush> imageCacheFlush,
                             TWindowPart<TOptionsPages> optionsPages, TWindowPart<TfrmThOptions> optionsHost)
    : window_(window), common_(common), views_(views), commands_(commands), bars_(bars), audio_(audio),
      dirtyCheck_(dirtyCheck), mousePosCheck_(mousePosCheck), miniSnapshot_(miniSnapshot),
      displayModes_(displayModes), imageCacheFlush_(imageCacheFlush), optionsPages_(optionsPages),
      optionsHost_(optionsHost)
{}

bool TPowerAdapter::TheaterMode() const
{
    return !window_.MiniPlayer();
}

bool TPowerAdapter::Closing() const
{
    return common_.Closing();
}

// ---- sleep and waking ------------------------------------------------------------------------

void TPowerAdapter::SetTimerEnabled(TPowerTimer timer, bool enabled)
{
    // The same call serves both directions: false before sleep, true after waking. The fade and
    // the flush check answer only to false, so a caller that passes true for them changes nothing.
    switch (timer) {
    case TPowerTimer::DirtyCheck:
        dirtyCheck_->SetEnabled(enabled);
        break;
    case TPowerTimer::MousePosCheck:
        mousePosCheck_->tmMousePosCheck->SetEnabled(enabled);
        break;
    case TPowerTimer::MiniPlayerUpdate:
        if (miniSnapshot_)
            miniSnapshot_->tmMiniPlayerUpdate->SetEnabled(enabled);
        break;
    case TPowerTimer::Fade:
        // Waking starts no fade again: the next mouse-over check starts the one it needs.
        if (!enabled)
            displayModes_->FinishFade();
        break;
    case TPowerTimer::AutosaveCheck:
        if (optionsPages_)
            optionsPages_->Autosave.tmAutosaveCheck->SetEnabled(enabled);
        break;
    case TPowerTimer::ImgCacheFlushCheck:
        // Waking starts it through StartImageCacheFlushCheck, with the page's interval and option.
        if (imageCacheFlush_ && !enabled)
            imageCacheFlush_->Stop();
        break;
    case TPowerTimer::UpdateImageCacheInfo:
        if (imageCacheFlush_)
            imageCacheFlush_->SetInfoUpdates(enabled);
        break;
    }
}

// The waking half of the flush check. SetTimerEnabled ignores a true for that timer, so without
// this call the check would stay stopped after waking.
void TPowerAdapter::StartImageCacheFlushCheck()
{
    if (imageCacheFlush_)
        imageCacheFlush_->Resume();
}

bool TPowerAdapter::EnginePaused() const
{
    return audio_->IsPaused();
}

void TPowerAdapter::PauseCurrentDeck()
{
    commands_.PauseCurrentDeckNow();
}

bool TPowerAdapter::ReadMiniPlayerRestart()
{
    // Reads false when the flag was never written. It lies in the settings store, so it doesn't
    // depend on this object staying alive between the write and the read.
    return gSettings->ReadBool(kMiniPlayerSection, kRestartKey, false);
}

void TPowerAdapter::WriteMiniPlayerRestart(bool restart)
{
    gSettings->WriteBool(kMiniPlayerSection, kRestartKey, restart);
}

void TPowerAdapter::StartMiniPlayer()
{
    ShowMiniPlayer(0);
}

void TPowerAdapter::CloseWindow()
{
    window_.Form().Close();
}

// ---- the language ----------------------------------------------------------------------------

QStringList TPowerAdapter::LanguageNames() const
{
    QStringList names;
    // The manager is tested inside the loop condition, so without one the list is simply empty.
    // The names keep the manager's order: the third name has index 2, the number that SetLanguage
    // takes and CurrentLanguage returns.
    for (int i = 0; gLanguageManager && i < gLanguageManager->GetCount(); ++i)
        names << gLanguageManager->GetInfo(i).Name;
    return names;
}

int TPowerAdapter::CurrentLanguage() const
{
    // -1 means there is no language manager, and so no entry of LanguageNames to mark as current.
    return gLanguageManager ? gLanguageManager->CurrentIndex() : -1;
}

bool TPowerAdapter::SetLanguage(int index)
{
    return gLanguageManager && gLanguageManager->SetLanguage(index);
}

void TPowerAdapter::RebuildHistoryCaptions()
{
    // The filter bars may have no history yet; there are no captions to rebuild then.
    if (TNavHistory* history = bars_.History())
        history->RebuildCaptions();
}

void TPowerAdapter::RenameSongListHistories(const QString& artistFirst, const QString& artistSecond,
                                            const QString& customFirst, const QString& customSecond)
{
    // The histories are found by position, so the first caption must belong to entry 0 and the
    // second to entry 1. Each is tested on its own: a panel with one history takes the first
    // caption and drops the second, and a missing panel is passed over.
    const auto rename = [](TCompilationRenderer* renderer, const QString& first, const QString& second) {
        if (!renderer)
            return;
        if (renderer->Histories.size() > 0)
            renderer->Histories[0]->Caption = first;
        if (renderer->Histories.size() > 1)
            renderer->Histories[1]->Caption = second;
    };
    rename(window_.Renderer(TRendererId::Preview), artistFirst, artistSecond);
    rename(window_.Renderer(TRendererId::Playlist), customFirst, customSecond);
}

void TPowerAdapter::TranslateWindow()
{
    if (gControlTextChanger)
        gControlTextChanger->TranslateComponent(&window_.Form(), QString());
}

void TPowerAdapter::RepaintAll()
{
    views_.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
    // Qt's update() only schedules a paint of the window's widget, so it happens when control is
    // back in the event loop, not within this call.
    window_.Form().Widget()->update();
}

// The box reads as the delay label beside it; the language gives that label's text only.
void TPowerAdapter::CopyRolloverCaption()
{
    if (!optionsPages_ || !gControlTextChanger)
        return;
    // Only the first text found for the label is used. If there is none, or it is empty, the box
    // keeps the caption it has rather than going blank.
    const QStringList texts = gControlTextChanger->TextsOf(QStringLiteral("lblABRolloverDelay"));
    if (!texts.isEmpty() && !texts.front().isEmpty())
        optionsPages_->AlbumBrowser.cbABPreviewTracksOnCover->SetCaption(texts.front());
}

void TPowerAdapter::TopMenuCommand(int command)
{
    window_.TopMenuCommand(command, vcl::TRect());
}

// ---- the sleep timer -------------------------------------------------------------------------

bool TPowerAdapter::Playing() const
{
    // Both tests are needed because a paused deck must count as not playing, whatever IsPlaying
    // says of it.
    return audio_->IsPlaying() && !audio_->IsPaused();
}

void TPowerAdapter::PausePlayback()
{
    commands_.PauseCurrentDeckNow();
}

bool TPowerAdapter::CanSuspend()
{
    // The leading :: reaches the system function of the same name. Without it the method would
    // call itself without end; the same holds for the two wrappers below.
    return ::CanSuspend();
}

bool TPowerAdapter::CanHibernate()
{
    return ::CanHibernate();
}

void TPowerAdapter::SuspendSystem(bool hibernate)
{
    ::SuspendSystem(hibernate);
}

void TPowerAdapter::HideOptionsWindow()
{
    // Hiding is asked for only while the window shows, so a call with the options closed has no
    // effect.
    if (optionsHost_ && optionsHost_->Showing())
        optionsHost_->Hide();
}

void TPowerAdapter::SleepTimerChanged()
{
    // The options page shows the timer's state too, so it is brought up to date along with the
    // views.
    if (optionsPages_)
        optionsPages_->SleepTimer.ShowTimerState();
    views_.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
}

void TPowerAdapter::CloseBySleepTimer(TSleepAction action)
{
    // The closing sequence runs once: the close below finds it done.
    window_.FormClose();
    // The closing sequence comes before this so that its work is done when the session starts to
    // end. Shutdown passes true and log-off false; any other action skips the call and only closes
    // the window.
    if (action == TSleepAction::Shutdown || action == TSleepAction::Logoff)
        ExitWindowsSession(action == TSleepAction::Shutdown, false);
    // The window goes as after any close; its closing sequence has run and does not run again.
    window_.Form().Close();
}
