/*
 * Runs two one-shot timers and passes window activation on, leaving the real work to the host.
 * Both timers are created stopped and switch themselves off before they act, so one start gives at
 * most one run. The chart refresh is put off by each restart and therefore follows a burst of
 * calls only once. The library check ends in a message and the start folder editor when there are
 * no start folders or no cached albums.
 */
#include "theater/window/upkeep/background_timers.h"

#include "platform/vcl/timer.h"
#include "theater/window/base/timer.h"

TBackgroundTimers::TBackgroundTimers(vcl::TComponent* owner, TBackgroundTimersHost& host)
    : vcl::TComponent(owner), host_(host)
{
    tmChartUpdate = NewStoppedTimer(this, kChartUpdateMs, [this](vcl::TComponent*) { tmChartUpdateTimer(); });
    tmBasicCheck = NewStoppedTimer(this, kBasicCheckMs, [this](vcl::TComponent*) { tmBasicCheckTimer(); });
}

void TBackgroundTimers::setActive(bool active)
{
    if (host_.Closing())
        return;
    host_.SetWindowActive(active);
    host_.CancelElementDrag();
    host_.UpdateNowPlaying();
}

void TBackgroundTimers::FormActivate()
{
    setActive(true);
}

void TBackgroundTimers::FormDeactivate()
{
    setActive(false);
}

void TBackgroundTimers::RestartChartUpdate()
{
    // Switching off and on begins the interval anew: calls at 0 ms and 600 ms give one refresh, at
    // about 1600 ms.
    tmChartUpdate->SetEnabled(false);
    tmChartUpdate->SetEnabled(true);
}

void TBackgroundTimers::tmChartUpdateTimer()
{
    // A direct call while the timer is stopped does nothing, unlike tmBasicCheckTimer, which
    // doesn't test Enabled.
    if (!tmChartUpdate->Enabled() || host_.Closing())
        return;
    // Off before the work, so that a restart requested during the refresh stays in force.
    tmChartUpdate->SetEnabled(false);
    host_.BuildChartAlbums();
    host_.UpdateChartsList();
    if (host_.BrowserOrderedByPlays())
        host_.SortBrowser();
    host_.PopularFilterChanged();
    if (host_.ShowingCharts())
        host_.RedrawScreen();
    else
        host_.SetRedrawNeeded();
}

void TBackgroundTimers::StartBasicCheck()
{
    tmBasicCheck->SetEnabled(true);
}

void TBackgroundTimers::tmBasicCheckTimer()
{
    tmBasicCheck->SetEnabled(false);
    if (!host_.TheaterMode())
        return;
    // Both counts must be above zero: 2 start folders with 0 cached albums still bring up the
    // message.
    if (host_.StartDirectoryCount() > 0 && host_.CachedAlbumCount() > 0)
        return;
    host_.ShowInformation(QStringLiteral("You haven't added any music to Zorvane yet.\r\n\r\nThe "
                                         "Manage-Music-Library dialog will be opened "
                                         "now.\r\n\r\nNote:Zorvane will not make any changes to your files "
                                         "in this operation.\r\nOnly a database "
                                         "with the song information from your files will be "
                                         "created.\r\n\r\nWhile Zorvane is running, all changes "
                                         "made to the files will be automatically tracked.\r\nIf you make "
                                         "changes to your files while Zorvane is "
                                         "not running,\r\nyou have to tell Zorvane to refresh it's database "
                                         "for these files and/or folders"),
                          QStringLiteral("Music-Library-Management"));
    host_.EditStartDirs();
}
