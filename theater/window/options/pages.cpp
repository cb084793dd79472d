/*
 * Hands each page its sheet and the services it needs; the body is empty because the page members'
 * constructors do the work, in the order the class declares them.
 */
#include "theater/window/options/pages.h"

TOptionsPages::TOptionsPages(const TOptionsPageSheets& sheets, const TOptionsPageServices& s)
    : Gui(sheets.GUI, s.Gui, s.Settings),
      AlbumBrowser(sheets.AlbumBrowser, s.BrowserHost, s.Browser, s.Settings.AlbumSort),
      Charts(sheets.Charts, s.Charts), Audio(sheets.Playback, s.Audio, s.Settings.Audio, s.WriteOptions),
      Equalizer(sheets.Equalizer, s.Equalizer, s.Settings.FX),
      SleepTimer(sheets.SleepTimer, s.SleepTimer, s.Settings.SleepTimer), Stats(sheets.Stats, s.Statistics),
      Autosave(sheets.Autosave, s.Autosave, s.Settings.Autosave)
{}
