// The album browser's options: the "AlbumBrowser" settings section and the option setters.

#include "foundation/system/settings_store.h"
#include "theater/views/album_browser.h"
#include "theater/views/setting_keys.h"

#include <algorithm>
#include <cmath>

namespace {

// The setters keep both size factors between 30 and 100 percent. The lower bound must not exceed
// the upper one, since std::clamp has no defined result then.
constexpr double kMinSizeFactor = 0.3;
constexpr double kMaxSizeFactor = 1.0;

using theater_settings::Key;

// A factor is stored as a whole percent. The small allowance keeps a factor read from a
// stored percent (0.29 is 28.999... x 100 in binary) at the same percent when written back.
int FactorToPercent(double factor)
{
    // Fractions of a percent are dropped, not rounded: 0.299 gives 29. The allowance is far
    // smaller than a percent, so it lifts 28.999... to 29 but leaves 28.9 at 28.
    return static_cast<int>(std::trunc(factor * 100.0 + 1e-6));
}

}  // namespace

// Fills the fields directly instead of through the setters, so loading starts no layout or repaint
// of its own. The second argument of a read is the value used when the key is absent. Keys, types
// and units must stay paired with SaveSettings.
void TAlbumBrowser::LoadSettings(TkxIniFile& Settings)
{
    // The section comes first because the reads below name only a key.
    Settings.SetSection(QStringLiteral("AlbumBrowser"));
    // The field holds one byte, so the cast keeps the low eight bits: a stored 257 would become 1.
    BrowserMode2 = static_cast<std::uint8_t>(Settings.ReadIntegerValue(Key("BrowserMode2"), 0));
    Mirror = Settings.ReadBoolValue(Key("Mirror"), true);
    ShowSongs = Settings.ReadBoolValue(Key("ShowSongs"), false);
    ShowAlbumInfo = Settings.ReadBoolValue(Key("ShowAlbumInfo"), true);
    ShowExtraInfo = Settings.ReadBoolValue(Key("ShowExtraInfo"), false);
    ShowArtistInfo = Settings.ReadBoolValue(Key("ShowArtistInfo"), true);
    ArtistInfoBold = Settings.ReadBoolValue(Key("ArtistInfoBold"), false);
    AlbumInfoBold = Settings.ReadBoolValue(Key("AlbumInfoBold"), false);
    CYSongs = Settings.ReadIntegerValue(Key("CYSongs"), 32);
    CYMirror = Settings.ReadIntegerValue(Key("CYMirror"), 24);
    AlwaysShowTracks = Settings.ReadBoolValue(Key("AlwaysShowTracks"), false);
    PreviewTracksOnCover = Settings.ReadBoolValue(Key("PreviewTracksOnCover"), false);
    // This option and the next have keys that differ only in the final digit; they are stored and
    // read independently.
    InstantAlbumPreview2 = Settings.ReadBoolValue(Key("InstantAlbumPreview2"), true);
    InstantAlbumPreview = Settings.ReadBoolValue(Key("InstantAlbumPreview"), true);
    SmallerImagesIfNeeded = Settings.ReadBoolValue(Key("SmallerImagesIfNeeded"), false);
    SmallerImagesMinFac = Settings.ReadBoolValue(Key("SmallerImagesMinFac"), true);
    SmallerImagesMaxFac = Settings.ReadBoolValue(Key("SmallerImagesMaxFac"), true);
    // The file holds whole percents and the fields hold fractions: 90 becomes 0.9. The divisor has
    // to be a double, as integer division would turn 90 / 100 into 0.
    SmallerImagesMinFacValue = Settings.ReadIntegerValue(Key("SmallerImagesMinFacValue"), 90) / 100.0;
    SmallerImagesMaxFacValue = Settings.ReadIntegerValue(Key("SmallerImagesMaxFacValue"), 60) / 100.0;
    ShortAlbumsSmallerImage = Settings.ReadBoolValue(Key("ShortAlbumsSmallerImage"), false);
    ShortAlbumsDisplayTime = Settings.ReadBoolValue(Key("ShortAlbumsDisplayTime"), true);
    HideShortAlbums = Settings.ReadBoolValue(Key("HideShortAlbums"), false);
    ShortAlbumMinLength = Settings.ReadIntegerValue(Key("ShortAlbumMinLength"), 600);
    OneWayScrollButtons = Settings.ReadBoolValue(Key("OneWayScrollButtons"), true);
    PageScrollButtons = Settings.ReadBoolValue(Key("PageScrollButtons"), true);
    // The present value serves as the default, so an absent key keeps what the field held before.
    // The result is bounded either way: a stored 2 becomes 4 and a stored 50 becomes 32.
    OverdrawTop = std::clamp(Settings.ReadIntegerValue(Key("AlbumOverdrawTop"), OverdrawTop), 4, 32);
}

// Writes back the same set of keys that LoadSettings reads. An option added to one method has to
// be added to the other, or it is lost between runs.
void TAlbumBrowser::SaveSettings(TkxIniFile& Settings)
{
    Settings.SetSection(QStringLiteral("AlbumBrowser"));
    Settings.WriteIntegerValue(Key("BrowserMode2"), BrowserMode2);
    Settings.WriteBoolValue(Key("Mirror"), Mirror);
    Settings.WriteBoolValue(Key("ShowSongs"), ShowSongs);
    Settings.WriteBoolValue(Key("ShowAlbumInfo"), ShowAlbumInfo);
    Settings.WriteBoolValue(Key("ShowExtraInfo"), ShowExtraInfo);
    Settings.WriteBoolValue(Key("ShowArtistInfo"), ShowArtistInfo);
    Settings.WriteBoolValue(Key("ArtistInfoBold"), ArtistInfoBold);
    Settings.WriteBoolValue(Key("AlbumInfoBold"), AlbumInfoBold);
    Settings.WriteIntegerValue(Key("CYSongs"), CYSongs);
    Settings.WriteIntegerValue(Key("CYMirror"), CYMirror);
    Settings.WriteBoolValue(Key("AlwaysShowTracks"), AlwaysShowTracks);
    Settings.WriteBoolValue(Key("PreviewTracksOnCover"), PreviewTracksOnCover);
    Settings.WriteBoolValue(Key("InstantAlbumPreview2"), InstantAlbumPreview2);
    Settings.WriteBoolValue(Key("InstantAlbumPreview"), InstantAlbumPreview);
    Settings.WriteBoolValue(Key("SmallerImagesIfNeeded"), SmallerImagesIfNeeded);
    Settings.WriteBoolValue(Key("SmallerImagesMinFac"), SmallerImagesMinFac);
    Settings.WriteBoolValue(Key("SmallerImagesMaxFac"), SmallerImagesMaxFac);
    // Anything finer than a percent is lost here: a factor of 0.875 is written as 87 and loads as
    // 0.87.
    Settings.WriteIntegerValue(Key("SmallerImagesMinFacValue"), FactorToPercent(SmallerImagesMinFacValue));
    Settings.WriteIntegerValue(Key("SmallerImagesMaxFacValue"), FactorToPercent(SmallerImagesMaxFacValue));
    Settings.WriteBoolValue(Key("ShortAlbumsSmallerImage"), ShortAlbumsSmallerImage);
    Settings.WriteBoolValue(Key("ShortAlbumsDisplayTime"), ShortAlbumsDisplayTime);
    Settings.WriteBoolValue(Key("HideShortAlbums"), HideShortAlbums);
    Settings.WriteIntegerValue(Key("ShortAlbumMinLength"), ShortAlbumMinLength);
    Settings.WriteBoolValue(Key("OneWayScrollButtons"), OneWayScrollButtons);
    Settings.WriteBoolValue(Key("PageScrollButtons"), PageScrollButtons);
    // The key is longer than the field's name; LoadSettings uses the same key.
    Settings.WriteIntegerValue(Key("AlbumOverdrawTop"), OverdrawTop);
}

void TAlbumBrowser::SetMirror(bool Value)
{
    // Setting the value it already has ends here, so repeated calls cost no layout. The other
    // setters follow the same pattern: compare, store, then refresh, with the field stored first
    // so that the refresh works with the new value.
    if (Mirror == Value)
        return;
    Mirror = Value;
    relayout();
}

void TAlbumBrowser::SetShowArtistInfo(bool Value)
{
    if (ShowArtistInfo == Value)
        return;
    ShowArtistInfo = Value;
    relayout();
}

void TAlbumBrowser::SetShowAlbumInfo(bool Value)
{
    if (ShowAlbumInfo == Value)
        return;
    ShowAlbumInfo = Value;
    relayout();
}

void TAlbumBrowser::SetShowExtraInfo(bool Value)
{
    if (ShowExtraInfo == Value)
        return;
    ShowExtraInfo = Value;
    // The layout is computed again for the browser's present right and bottom edges. It has to
    // precede the repaint, which would otherwise draw with the old layout.
    CalcLayout(BrowserRect.Right, BrowserRect.Bottom);
    repaint();
}

void TAlbumBrowser::SetShowTracks(bool Value)
{
    if (ShowSongs == Value)
        return;
    ShowSongs = Value;
    // Hiding the tracks forgets the scroll states of the song lists, so none is carried over when
    // they are shown again. Turning the option on leaves the container alone.
    if (!ShowSongs)
        SongScrollStates.clear();
    relayout();
}

void TAlbumBrowser::SetArtistInfoBold(bool Value)
{
    if (ArtistInfoBold == Value)
        return;
    ArtistInfoBold = Value;
    // A change of weight asks only for a repaint; no new layout is requested.
    repaint();
}

void TAlbumBrowser::SetAlbumInfoBold(bool Value)
{
    if (AlbumInfoBold == Value)
        return;
    AlbumInfoBold = Value;
    repaint();
}

void TAlbumBrowser::SetShortAlbumsSmallerImage(bool Value)
{
    if (ShortAlbumsSmallerImage == Value)
        return;
    ShortAlbumsSmallerImage = Value;
    repaint();
}

void TAlbumBrowser::SetShortAlbumsDisplayTime(bool Value)
{
    if (ShortAlbumsDisplayTime == Value)
        return;
    ShortAlbumsDisplayTime = Value;
    repaint();
}

void TAlbumBrowser::SetSmallerImagesIfNeeded(bool Value)
{
    if (SmallerImagesIfNeeded == Value)
        return;
    SmallerImagesIfNeeded = Value;
    layoutAndRepaint();
}

// Switches the factor on or off without touching SmallerImagesMinFacValue, so the number survives
// while the option is off.
void TAlbumBrowser::SetSmallerImagesMinFac(bool Value)
{
    if (SmallerImagesMinFac == Value)
        return;
    SmallerImagesMinFac = Value;
    layoutAndRepaint();
}

void TAlbumBrowser::SetSmallerImagesMaxFac(bool Value)
{
    if (SmallerImagesMaxFac == Value)
        return;
    SmallerImagesMaxFac = Value;
    layoutAndRepaint();
}

void TAlbumBrowser::SetSmallerImagesMinFacValue(double Value)
{
    // Clamping comes before the comparison, so an out-of-range request that lands on the present
    // value does nothing: 1.7 becomes 1.0 and returns early if the factor is already 1.0.
    const double clamped = std::clamp(Value, kMinSizeFactor, kMaxSizeFactor);
    if (SmallerImagesMinFacValue == clamped)
        return;
    SmallerImagesMinFacValue = clamped;
    layoutAndRepaint();
}

void TAlbumBrowser::SetSmallerImagesMaxFacValue(double Value)
{
    // The same bounds apply as for the other factor. The two are not compared with each other, so
    // they can be set in either order.
    const double clamped = std::clamp(Value, kMinSizeFactor, kMaxSizeFactor);
    if (SmallerImagesMaxFacValue == clamped)
        return;
    SmallerImagesMaxFacValue = clamped;
    layoutAndRepaint();
}
