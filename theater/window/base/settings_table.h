/*
 * Walks through the fields of a TTheaterSettings in a fixed order and hands each one to a visitor
 * with its key name, a TSlot and, for some numbers, a TRange. The walk compares no moments or
 * modes itself: the slot travels with the value, and it is for the visitor to act on it or pass
 * the key over. Keys are grouped by calls to Section, and a visitor has to remember the latest
 * one, because names such as "Enabled" and "Active" recur under several sections. The multimedia
 * keys form a second walk, so a caller can run or leave out that walk on its own.
 */
#pragma once

// The key table of the theater settings: which field each key is, its type, range and moments.
// One visit serves both the reader and the writer, so a key can never be read under one name
// and written under another. Internal to base/settings.cpp.

#include "theater/window/base/settings.h"

#include <climits>
#include <optional>

namespace theater_settings {

// The values are bits: kBoth is kTheater | kMini (1 | 2 = 3), so a slot and a running mode can be
// matched with &. A further mode would need the next free bit, 4.
enum TModes { kTheater = 1, kMini = 2, kBoth = 3 };

// When a key is read and written (none: never), and in which modes.
struct TSlot {
    // An empty optional compares unequal to every moment, so a plain comparison such as Read ==
    // moment is false for a key without a read moment and needs no test beforehand.
    std::optional<TSettingsMoment> Read;
    std::optional<TSettingsMoment> Write;
    // A key belongs to the theater alone unless its slot says otherwise, so an entry for the mini
    // player has to name kMini or kBoth.
    int Modes = kTheater;
};

// Both moments have the same type, so swapped arguments would still compile and exchange reading
// with writing. The read moment comes first.
constexpr TSlot RW(TSettingsMoment read, TSettingsMoment write, int modes = kTheater)
{
    return {read, write, modes};
}
// Leaves Write empty, so no moment matches for the writer and the stored value stays as it is.
constexpr TSlot ReadOnly(TSettingsMoment read, int modes = kTheater)
{
    return {read, std::nullopt, modes};
}
// Leaves Read empty, so the reader passes the key over and the field keeps the value it had before
// the walk.
constexpr TSlot WriteOnly(TSettingsMoment write, int modes = kTheater)
{
    return {std::nullopt, write, modes};
}

// A default-made range spans all of int and so sets no limit. Calls below give the limits in
// braces with Min first, as in {100, 20000}.
struct TRange {
    int Min = INT_MIN;
    int Max = INT_MAX;
};

// Visits every key but "Volume" and the multimedia keys of "Keys", whose reads depend on other
// values (base/settings.cpp handles them). S is TTheaterSettings, const for the writer.
template <class S, class V>
void VisitTheaterSettings(S& s, const QString& layoutSection, V& v)
{
    using M = TSettingsMoment;
    // The slot names give the read moment first and the write moment second. Moving a key to
    // another slot changes when an edited value is stored: a createOption key goes out at Option,
    // while a createClose key waits for Close.
    const TSlot createClose = RW(M::Create, M::Close);
    const TSlot createOption = RW(M::Create, M::Option);
    const TSlot createSave = RW(M::Create, M::Save);
    const TSlot showClose = RW(M::Show, M::Close);
    const TSlot showSave = RW(M::Show, M::Save);
    // Has the moments of createClose but the mode kMini, so the theater leaves the mini player's
    // keys alone in both directions.
    const TSlot miniCreateClose = RW(M::Create, M::Close, kMini);

    // A section holds for all keys up to the next Section call. A key moved below that call would
    // be looked up and stored under the wrong section, with no error from the compiler.
    v.Section(QStringLiteral("AudioManager"));
    // A reference, so the reader fills the caller's settings and not a copy. With a const S it
    // turns into a reference to const, which lets the same lines serve the writer while keeping it
    // from changing a field.
    auto& a = s.Audio;
    v.Int("BufferSize", a.BufferSize, createOption);  // the engine clamps it
    v.Bool("UseWaveVolume", a.UseWaveVolume, createClose);
    // Only the write half stands here. A read moment would make the reader set the volume from
    // this table as well, without regard to the other values its read depends on.
    v.Int("Volume", a.Volume, WriteOnly(M::Close));
    v.Bool("UseTrackFadeOverUser", a.UseTrackFadeOverUser, createClose);
    v.Bool("UseTrackFadeOverAuto", a.UseTrackFadeOverAuto, createClose);
    // The limits travel in the same call as the key and the field, so the reader and the writer
    // are given the same bounds.
    v.Int("FadeOverDurationAuto", a.FadeOverDurationAuto, createClose, {100, 20000});
    v.Int("FadeOverDurationUser", a.FadeOverDurationUser, createClose, {100, 20000});
    // Belongs to both modes: whichever one is running reads it at Create and writes it at Close,
    // so the two share one stored value.
    v.Bool("ShowRemainingTime", a.ShowRemainingTime, RW(M::Create, M::Close, kBoth));
    v.Bool("DetectGap", a.DetectGap, createClose);
    v.Int("GapDetectVolume", a.GapDetectVolume, createClose);
    v.Int("GapDetectionStart", a.GapDetectionStart, createClose, {200, 10000});
    v.Int("SilenceDetectStart", a.SilenceDetectStart, createClose);
    v.Bool("SkipSilence", a.SkipSilence, createClose);
    v.Bool("SingleBuffer", a.SingleBuffer, createClose);

    v.Section(QStringLiteral("Autosave"));
    auto& as = s.Autosave;
    // The key strings are what stored settings are found by, and they need not match the field
    // names: "cbAutosavePlaylists" belongs to Playlists. A field can be renamed freely, but a
    // changed string would leave the user's stored value behind.
    v.Bool("cbAutosavePlaylists", as.Playlists, createOption);
    v.Bool("cbAutosaveRatings", as.Ratings, createOption);
    v.Bool("cbAutosaveLyrics", as.Lyrics, createOption);
    v.Bool("cbAutosaveTags", as.Tags, createOption);
    v.Bool("cbAutosaveCharts", as.Charts, createOption);
    // Shared by the five timeouts below, so a changed limit applies to them all.
    const TRange minutes {5, 240};
    v.Int("spAutosavePlaylistsTimeout", as.PlaylistsTimeout, createOption, minutes);
    v.Int("spAutosaveRatingsTimeout", as.RatingsTimeout, createOption, minutes);
    v.Int("spAutosaveLyricsTimeout", as.LyricsTimeout, createOption, minutes);
    v.Int("spAutosaveTagsTimeout", as.TagsTimeout, createOption, minutes);
    v.Int("spAutosaveChartsTimeout", as.ChartsTimeout, createOption, minutes);

    v.Section(QStringLiteral("External"));
    v.Bool("MSNShowNowPlaying", s.MSNShowNowPlaying, createClose);

    v.Section(QStringLiteral("BrowserBars"));
    auto& bb = s.BrowserBars;
    v.Bool("StartDirBarLocked", bb.StartDirBarLocked, createClose);
    v.Bool("BrowserBarLocked", bb.BrowserBarLocked, createClose);
    v.Bool("SortBarLocked", bb.SortBarLocked, createClose);
    v.Bool("GenreBarLocked", bb.GenreBarLocked, createClose);
    v.Bool("SymbolBarLocked", bb.SymbolBarLocked, createClose);
    v.Bool("SymbolNewVisible", bb.SymbolNewVisible, createClose);
    v.Bool("SymbolGreatVisible", bb.SymbolGreatVisible, createClose);
    v.Bool("SymbolUnratedVisible", bb.SymbolUnratedVisible, createClose);
    v.Bool("SymbolForgottenVisible", bb.SymbolForgottenVisible, createClose);
    v.Bool("SymbolPopularVisible", bb.SymbolPopularVisible, createClose);

    v.Section(QStringLiteral("GUI"));
    auto& g = s.Gui;
    v.Font("MainFont", g.MainFont, createOption);
    v.Font("DummyFont", g.DummyFont, createOption);
    v.Bool("DummyFontItalic", g.DummyFontItalic, createOption);
    v.Bool("SearchSongs", g.SearchSongs, createClose);
    v.Int("TextHeightPlus", g.TextHeightPlus, createOption, {-4, 4});
    v.Font("LyricsFont", g.LyricsFont, createOption);
    // Read at Show, unlike the keys above it in this section, which are read at Create. Code that
    // runs between the two moments still sees the value the field had before.
    v.Bool("AutoHidePanels", g.AutoHidePanels, showClose);
    v.Bool("AutoHidePanelsWhenMaximized", g.AutoHidePanelsWhenMaximized, showClose);

    // VisitMultimediaKeys opens this section again for its own keys, so the name has to be the
    // same in both places.
    v.Section(QStringLiteral("Keys"));
    using TKeys = decltype(s.Keys);
    // TKeys is the declared type of the Keys member, whether S is const or not. The limits are
    // constants of that type, so they are not repeated here as numbers.
    v.Int("BrowserSpeedScroll", s.Keys.BrowserSpeedScroll, createClose,
          {TKeys::kScrollMin, TKeys::kScrollMax});
    v.Int("BrowserSpeedPageScroll", s.Keys.BrowserSpeedPageScroll, createClose,
          {TKeys::kPageScrollMin, TKeys::kPageScrollMax});

    v.Section(QStringLiteral("MiniPlayer"));
    auto& mp = s.MiniPlayer;
    v.Bool("AlwaysOnTop", mp.AlwaysOnTop, miniCreateClose);
    v.Bool("AutoFocus", mp.AutoFocus, miniCreateClose);
    v.Bool("SkinFadeOut", mp.SkinFadeOut, miniCreateClose);
    v.Bool("ExitTheaterOnClose", mp.ExitTheaterOnClose, miniCreateClose);
    v.Bool("UseMainColors", mp.UseMainColors, miniCreateClose);
    v.Color("FontColor", mp.FontColor, miniCreateClose);
    v.Color("HeaderColor", mp.HeaderColor, miniCreateClose);
    v.Color("ControlsColor", mp.ControlsColor, miniCreateClose);

    v.Section(QStringLiteral("Album Browser"));
    v.Bool("IgnoreArtistThe", s.AlbumSort.IgnoreArtistThe, createClose);
    v.Bool("SortByAlbumName", s.AlbumSort.SortByAlbumName, createClose);
    v.Bool("SortArtistAlbumsByName", s.AlbumSort.SortArtistAlbumsByName, createClose);

    v.Section(QStringLiteral("CD-Art Display"));
    v.Bool("AutoOpen", s.CDArt.AutoOpen, createOption);
    v.Bool("AutoClose", s.CDArt.AutoClose, createOption);
    v.Bool("ShowWhenInTray", s.CDArt.ShowWhenInTray, ReadOnly(M::Create));

    v.Section(QStringLiteral("Filters"));
    auto& f = s.Filters;
    v.BoolList("Groups", f.Groups, createSave);
    // A list of flags here, but a single Bool under the same key name in "FilterAlbumRating" and
    // "Cache". Only the section keeps the three apart.
    v.BoolList("Enabled", f.Enabled, createSave);
    v.Int("SimSimilarity", f.SimSimilarity, createSave, {1, 100});
    v.Bool("SimIncludeOriginal", f.SimIncludeOriginal, createSave);
    v.Bool("OptFilterSimUseMaxArtists", f.OptFilterSimUseMaxArtists, createSave);
    v.Int("OptFilterSimMaxNumArtists", f.OptFilterSimMaxNumArtists, createSave, {3, 50});
    v.Bool("ArtistSimAutoDeactivateOthers", f.ArtistSimAutoDeactivateOthers, createSave);
    v.Bool("ArtistSimAutoSortByArtistSim", f.ArtistSimAutoSortByArtistSim, createSave);
    v.Bool("ArtistSimAutoScrollToFirst", f.ArtistSimAutoScrollToFirst, createSave);
    v.Bool("AddedAutoDeactivateOthers", f.AddedAutoDeactivateOthers, createSave);
    v.Bool("AddedAutoSortByDateAdded", f.AddedAutoSortByDateAdded, createSave);
    v.Bool("AddedAutoScrollToFirst", f.AddedAutoScrollToFirst, createSave);
    v.Bool("PopularAutoDeactivateOthers", f.PopularAutoDeactivateOthers, createSave);
    v.Bool("PopularAutoSortByPopularity", f.PopularAutoSortByPopularity, createSave);
    v.Bool("PopularAutoScrollToFirst", f.PopularAutoScrollToFirst, createSave);
    v.Bool("ForgottenAutoDeactivateOthers", f.ForgottenAutoDeactivateOthers, createSave);
    v.Bool("ForgottenAutoSortByDateLastListened", f.ForgottenAutoSortByDateLastListened, createSave);
    v.Bool("ForgottenAutoScrollToFirst", f.ForgottenAutoScrollToFirst, createSave);
    v.Bool("AlbumRatingAutoDeactivateOthers", f.AlbumRatingAutoDeactivateOthers, createSave);
    v.Bool("AlbumRatingAutoSortByAlbumRating", f.AlbumRatingAutoSortByAlbumRating, createSave);
    v.Bool("AlbumRatingAutoScrollToFirst", f.AlbumRatingAutoScrollToFirst, createSave);
    v.Int("PopularMinutes", f.PopularMinutes, createSave, {10, 1200});
    v.Int("ForgottenDays", f.ForgottenDays, createSave, {2, 1000});

    v.Section(QStringLiteral("FilterAlbumRating"));
    // Also used by the layout, fading, animation and image sections further down, so it has to
    // stay above them if sections are reordered.
    const TSlot saveOnly = WriteOnly(M::Save);
    v.Bool("Enabled", s.AlbumRatingFilter.Enabled, saveOnly);
    // The key spells the field differently: "UnGenre Only" holds UnratedOnly, and "Include
    // UnGenre" holds IncludeUnrated. The strings have to stay as they are for stored values to be
    // found.
    v.Bool("UnGenre Only", s.AlbumRatingFilter.UnratedOnly, saveOnly);
    v.Bool("Include UnGenre", s.AlbumRatingFilter.IncludeUnrated, saveOnly);
    v.Int("Min", s.AlbumRatingFilter.Min, saveOnly);
    v.Int("Max", s.AlbumRatingFilter.Max, saveOnly);

    v.Section(QStringLiteral("ImageCache"));
    v.Bool("Automatic", s.ImageCacheAutomatic, createClose);

    v.Section(QStringLiteral("DisplayModes"));
    auto& dm = s.DisplayModes;
    v.Bool("ShowMiniPlayer", dm.ShowMiniPlayer, createClose);
    // No key name is passed here or for the rectangle below, since one field covers several keys;
    // the visitor has to supply those names itself. The point belongs to the mini player's slot
    // and the rectangle to the theater's.
    v.MiniPoint(dm.Mini, miniCreateClose);  // "MiniX", "MiniY"
    v.MaxiRect(dm.Maxi, createClose);  // "MaxiLeft" .. "MaxiBottom"
    v.Bool("Maximized", dm.Maximized, createClose);
    // Read at StartUp, while the other keys of this section wait for Create. A walk made for
    // Create alone would not fill this field.
    v.Bool("RealFullscreen", dm.RealFullscreen, RW(M::StartUp, M::Close));

    v.Section(QStringLiteral("Panels"));
    auto& p = s.Panels;
    const TSlot createOnly = ReadOnly(M::Create);
    v.Bool("ArtistPlaylist0", p.ArtistPlaylist0, createOnly);
    v.Bool("ArtistPlaylist1", p.ArtistPlaylist1, createOnly);
    v.Bool("CustomPlaylist0", p.CustomPlaylist0, createOnly);
    v.Bool("CustomPlaylist1", p.CustomPlaylist1, createOnly);
    v.Bool("ShowPlaylistHistory1", p.ShowPlaylistHistory1, createOnly);
    v.Bool("ShowArtistHistory1", p.ShowArtistHistory1, createOnly);
    // These last two panel keys are also written at Close; the six above are only read.
    v.Bool("ShowPlaylistHistory0", p.ShowPlaylistHistory0, createClose);
    v.Bool("ShowArtistHistory0", p.ShowArtistHistory0, createClose);

    v.Section(QStringLiteral("FilterBars"));
    v.Bool("ShowFolderFilterBar", s.ShowFolderFilterBar, createClose);
    v.ByteList("BarStates", s.BarStates, createClose);
    v.ByteList("FolderLevelStates", s.FolderLevelStates, createClose);

    v.Section(QStringLiteral("SleepTimer"));
    v.Int("Mode", s.SleepTimer.Mode, createClose);
    v.Int("SuspendTimeout", s.SleepTimer.SuspendTimeout, createClose, {1, 240});

    v.Section(QStringLiteral("Artist Info"));
    v.Bool("AutoSearch", s.ArtistInfoAutoSearch, createClose);

    v.Section(QStringLiteral("View"));
    v.Bool("MinimizeToTray", s.MinimizeToTray, createClose);

    v.Section(QStringLiteral("ExtPlayer"));
    auto& e = s.ExtPlayer;
    v.Bool("ExtPlayerEnabled", e.ExtPlayerEnabled, showClose);
    v.Bool("ExtPlayerSynchPlayback", e.ExtPlayerSynchPlayback, showClose);
    v.Bool("ExtPlayerDefPlaylists", e.ExtPlayerDefPlaylists, showClose);
    v.Bool("ExtPlayerDefArtists", e.ExtPlayerDefArtists, showClose);
    v.Bool("ExtPlayerDefAlbums", e.ExtPlayerDefAlbums, showClose);
    v.Bool("ExtPlayerDefSongs", e.ExtPlayerDefSongs, showClose);
    v.Int("ExtPlayerWaitFor", e.ExtPlayerWaitFor, showClose, {10, 6000});
    // The one key of this section without a write moment. "CustomExe" at the end is its opposite,
    // written at Close but not read by this walk.
    v.Bool("ExtPlayerDisableLastFM", e.ExtPlayerDisableLastFM, ReadOnly(M::Show));
    v.Text("ExtPlayerName", e.ExtPlayerName, showClose);
    v.Bool("ExtPlayerMenuPlayIn", e.ExtPlayerMenuPlayIn, showClose);
    v.Bool("ExtPlayerMenuEnqueue", e.ExtPlayerMenuEnqueue, showClose);
    v.Bool("ExtPlayerClearSelection", e.ExtPlayerClearSelection, showClose);
    v.Bool("ExtPlayerShowButton", e.ExtPlayerShowButton, showClose);
    v.Bool("DefaultMute", e.DefaultMute, showClose);
    v.Text("CustomExe", e.CustomExe, WriteOnly(M::Close));

    // The only section named by the caller, so several layouts can be kept side by side under
    // different names. The reader and the writer must pass the same name, or a saved layout would
    // not be found again.
    v.Section(layoutSection);
    auto& l = s.Layout;
    v.Int("AlbumCountUserCorrection", l.AlbumCountUserCorrection, createSave, {-2, 2});
    v.Int("CYBrowserSongs", l.CYBrowserSongs, createSave);
    // The switch and its rectangle share one slot, so they are read together at Show and written
    // together at Save. With different slots, a switch could be stored beside an outdated
    // rectangle.
    v.Bool("UseCustomMainRect", l.UseCustomMainRect, showSave);
    v.Rect("Custom Rect", l.CustomRect, showSave);
    v.Int("Main Top", l.MainTop, saveOnly);

    v.Section(QStringLiteral("Fading"));
    v.Int("Timeout", s.Fading.Timeout, showSave);
    v.Int("Percentage", s.Fading.Percentage, showSave);
    v.Int("Speed", s.Fading.Speed, showSave);
    v.Bool("Active", s.Fading.Active, saveOnly);

    v.Section(QStringLiteral("AlbumAnim"));
    auto& an = s.AlbumAnim;
    v.Int("AutoScrollDelay", an.AutoScrollDelay, showSave, {50, 2000});
    // Whether the animation is available is asked of the visitor and passed on beside the value.
    // Each visitor type therefore needs StartupAnimAvailable and ExitAnimAvailable, or the
    // template does not compile for it.
    v.OptionalBool("StartupAnim", an.StartupAnim, showSave, v.StartupAnimAvailable());
    v.Int("StartupAnimDuration", an.StartupAnimDuration, showSave, {200, 2000});
    v.OptionalBool("ExitAnim", an.ExitAnim, showSave, v.ExitAnimAvailable());
    v.Int("ExitAnimDuration", an.ExitAnimDuration, showSave, {400, 4000});
    // The mini player's close fades out as the theater's option says; it has no page to change
    // it on, so it only reads it.
    const TSlot miniShow = ReadOnly(M::Show, kMini);
    // The same key and field as above, visited a second time because a slot has one pair of
    // moments for all its modes. Setting kBoth on the theater's entry would let the mini player
    // write the value too.
    v.OptionalBool("ExitAnim", an.ExitAnim, miniShow, v.ExitAnimAvailable());
    // The limits repeat those of the theater's entry and have to be changed together with them, or
    // the two modes would treat the same stored number differently.
    v.Int("ExitAnimDuration", an.ExitAnimDuration, miniShow, {400, 4000});
    v.Bool("AutoMaximize", an.AutoMaximize, showSave);
    v.Int("AutoMaximizeInterval", an.AutoMaximizeInterval, showSave);
    v.Bool("FadeMainImage", an.FadeMainImage, saveOnly);
    v.Int("FadeMainImageDuration", an.FadeMainImageDuration, showSave, {200, 2000});
    v.Int("XInfoDelay", an.XInfoDelay, showSave, {0, 4000});
    v.Bool("LinkAlbumArtFadeOverToVolumeCrossover", an.LinkAlbumArtFadeOverToVolumeCrossover, saveOnly);

    v.Section(QStringLiteral("UI-Theater"));
    v.Bool("Reverse Wheel", s.UiTheater.ReverseWheel, showSave);
    v.Bool("DblClickTray", s.UiTheater.DblClickTray, showSave);
    // The frame is chosen when the window is made: a shown window cannot drop its frame.
    v.Bool("TitleBarMenu", s.UiTheater.TitleBarMenu, createSave);
    v.Bool("StandardFrame", s.UiTheater.StandardFrame, createSave);

    v.Section(QStringLiteral("Theater Settings"));
    v.Int("Sharpening", s.Sharpening, showSave);
    v.Bool("ShowPerformanceCounter", s.ShowPerformanceCounter, saveOnly);

    v.Section(QStringLiteral("Image Loading"));
    v.Int("ImageLoading", s.ImageLoading.ImageLoading, saveOnly);
    v.Bool("LoadImagesBkgnd", s.ImageLoading.LoadImagesBkgnd, saveOnly);
    v.Bool("LoadImagesOriginal", s.ImageLoading.LoadImagesOriginal, saveOnly);
    v.Bool("LoadImagesThumbs", s.ImageLoading.LoadImagesThumbs, saveOnly);

    v.Section(QStringLiteral("Images"));
    v.Choice("MaxImageMag", s.Images.MaxImageMag, showSave);
    v.Int("FullScreenImageQuality", s.Images.FullScreenImageQuality, showSave);

    v.Section(QStringLiteral("FX"));
    v.Bool("AmplifyAlbums", s.FX.AmplifyAlbums, showSave);
    v.Bool("AmplifyPlaylists", s.FX.AmplifyPlaylists, showSave);
    v.Bool("UseEqualizer", s.FX.UseEqualizer, showSave);
    // Bands count from 0 in the array but from 1 in the key: band 0 is "EQ1" and band 4 is "EQ5".
    // Dropping the + 1 would shift each stored band onto its neighbour.
    for (int band = 0; band < kEqualizerBands; ++band)
        v.Int(QStringLiteral("EQ%1").arg(band + 1), s.FX.EQ[static_cast<std::size_t>(band)], showSave);

    v.Section(QStringLiteral("Lyrics"));
    auto& ly = s.Lyrics;
    v.Bool("DisplayLyrics", ly.DisplayLyrics, showSave);
    v.Bool("DisplayInfos", ly.DisplayInfos, showSave);
    v.Bool("CenterText", ly.CenterText, showSave);
    v.Bool("LyricsRenderBrightnessAdjust", ly.LyricsRenderBrightnessAdjust, showSave);
    v.Bool("CancelSearch", ly.CancelSearch, showSave);
    v.Int("CancelSearchSongCount", ly.CancelSearchSongCount, showSave, {2, 10});
    v.Int("Transparency", ly.Transparency, showSave, {0, 255});
    v.Int("TextBrightness", ly.TextBrightness, showSave, {100, 255});
    v.Bool("AutoSearch", ly.AutoSearch, showSave);
    v.Bool("SearchMusicFiles", ly.SearchMusicFiles, showSave);
    v.Bool("SearchInternet", ly.SearchInternet, showSave);

    v.Section(QStringLiteral("Ratings"));
    // This key and the cache switch below are the only ones written at Destroy. A writer that runs
    // for Close or Save alone leaves both unsaved.
    v.Text("File", s.RatingsFile, WriteOnly(M::Destroy));
    v.Section(QStringLiteral("Cache"));
    v.Bool("Enabled", s.AlbumCacheEnabled, WriteOnly(M::Destroy));
    v.Section(QStringLiteral("Streams"));
    v.Int("Active", s.ActiveStream, RW(M::StartUp, M::Close));
}

// The multimedia keys of "Keys": read at the first show unless an older section is migrated,
// written at close.
template <class S, class V>
void VisitMultimediaKeys(S& s, V& v)
{
    // The slot cannot express the migration case. A caller that has taken these values from an
    // older section has to leave out the reading walk, or it would overwrite what was migrated.
    const TSlot slot = RW(TSettingsMoment::Show, TSettingsMoment::Close);
    auto& k = s.Keys;
    // Needed even right after VisitTheaterSettings, which leaves the visitor in "Streams". Without
    // this call the keys below would be looked up and stored there.
    v.Section(QStringLiteral("Keys"));
    v.Bool("MMUse", k.MMUse, slot);
    v.Bool("MMHook", k.MMHook, slot);
    v.Bool("MMPlayPause", k.MMPlayPause, slot);
    v.Bool("MMPlay", k.MMPlay, slot);
    v.Bool("MMPause", k.MMPause, slot);
    v.Bool("MMStop", k.MMStop, slot);
    v.Bool("MMNextTrack", k.MMNextTrack, slot);
    v.Bool("MMPrevTrack", k.MMPrevTrack, slot);
    v.Bool("MMFastForward", k.MMFastForward, slot);
    v.Bool("MMRewind", k.MMRewind, slot);
    v.Bool("MMFastForwardWhenHeldDown", k.MMFastForwardWhenHeldDown, slot);
    v.Bool("MMRewindWhenHeldDown", k.MMRewindWhenHeldDown, slot);
    v.Bool("MMPausePlayPause", k.MMPausePlayPause, slot);
    v.Bool("MMPausePauseOnly", k.MMPausePauseOnly, slot);
    v.Bool("MMStopAsPause", k.MMStopAsPause, slot);
    v.Bool("MMStopAsStop", k.MMStopAsStop, slot);
    v.Bool("MMVolumeUp", k.MMVolumeUp, slot);
    v.Bool("MMVolumeDown", k.MMVolumeDown, slot);
    v.Bool("MMMute", k.MMMute, slot);
}

}  // namespace theater_settings
