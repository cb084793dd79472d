#pragma once

// TPowerAdapter: the theater window's answers to its sleep and waking (the timers stopped and
// started again, the mini player's restart), its language switch (the window's texts, the
// history captions) and its sleep timer (the pause, the machine's suspend, the close). It may
// touch only what its constructor is given: the window's own side, the shared answers, the
// views' seam, the command protocol's host (the pause without fade), the filter bars' host (the
// navigation history) and the parts listed below. Window thread only.

#include "theater/window/base/part.h"
#include "theater/window/menus/language_switch.h"
#include "theater/window/playback/sleep_timer.h"
#include "theater/window/upkeep/power_events.h"

class TAudioManager;
class TDisplayModes;
class TFilterBarsHost;
class TfrmThOptions;
class TImageCacheFlush;
class TMiniPlayerSnapshot;
class TMousePosCheck;
class TOptionsPages;
class TTheaterCommandHost;
class TTheaterViewServices;
class TTheaterWindow;
class TWindowCommon;

namespace vcl {
class TTimer;
}

class TPowerAdapter final : public TPowerHost, public TLanguageSwitchHost, public TSleepTimerHost {
public:
    TPowerAdapter(TTheaterWindow& window, TWindowCommon& common, TTheaterViewServices& views,
                  TTheaterCommandHost& commands, TFilterBarsHost& bars, TWindowPart<TAudioManager> audio,
                  TWindowPart<vcl::TTimer> dirtyCheck, TWindowPart<TMousePosCheck> mousePosCheck,
                  TWindowPart<TMiniPlayerSnapshot> miniSnapshot, TWindowPart<TDisplayModes> displayModes,
                  TWindowPart<TImageCacheFlush> imageCacheFlush, TWindowPart<TOptionsPages> optionsPages,
                  TWindowPart<TfrmThOptions> optionsHost);

    // Shared by the hosts.
    bool TheaterMode() const override;
    bool Closing() const override;

    // TPowerHost.
    void SetTimerEnabled(TPowerTimer timer, bool enabled) override;
    void StartImageCacheFlushCheck() override;
    void ReturnVisualisationToBox() override {}  // no visualisation here
    bool EnginePaused() const override;
    void PauseCurrentDeck() override;
    bool ReadMiniPlayerRestart() override;
    void WriteMiniPlayerRestart(bool restart) override;
    void StartMiniPlayer() override;
    void CloseWindow() override;

    // TLanguageSwitchHost.
    QStringList LanguageNames() const override;
    int CurrentLanguage() const override;
    bool SetLanguage(int index) override;
    void RebuildHistoryCaptions() override;
    void RenameSongListHistories(const QString& artistFirst, const QString& artistSecond,
                                 const QString& customFirst, const QString& customSecond) override;
    void TranslateWindow() override;
    void RepaintAll() override;
    void CopyRolloverCaption() override;
    void TopMenuCommand(int command) override;

    // TSleepTimerHost.
    bool Playing() const override;
    void PausePlayback() override;
    bool CanSuspend() override;
    bool CanHibernate() override;
    void SuspendSystem(bool hibernate) override;
    void HideOptionsWindow() override;
    void SleepTimerChanged() override;
    void CloseBySleepTimer(TSleepAction action) override;

private:
    TTheaterWindow& window_;
    TWindowCommon& common_;
    TTheaterViewServices& views_;
    TTheaterCommandHost& commands_;
    TFilterBarsHost& bars_;
    TWindowPart<TAudioManager> audio_;
    TWindowPart<vcl::TTimer> dirtyCheck_;
    TWindowPart<TMousePosCheck> mousePosCheck_;
    TWindowPart<TMiniPlayerSnapshot> miniSnapshot_;
    TWindowPart<TDisplayModes> displayModes_;
    TWindowPart<TImageCacheFlush> imageCacheFlush_;
    TWindowPart<TOptionsPages> optionsPages_;
    TWindowPart<TfrmThOptions> optionsHost_;
};
