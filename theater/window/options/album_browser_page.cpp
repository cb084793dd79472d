/*
 * Builds the album browser's option controls, loads them from the browser, the sort settings and
 * the host, and writes user changes back. A change runs through a control's event into a handler,
 * which stores the new values and then tells the host, so the host always acts on settings already
 * in place. Most boxes share one path that copies a whole block of controls at once, while the
 * shrink bars, image indent, sort order and album count have handlers that store only their own
 * values. Those handlers store and report nothing while the controls are being filled or before
 * the host's first showing is done.
 */
#include "theater/window/options/album_browser_page.h"

#include "platform/vcl/range_controls.h"
#include "platform/vcl/std_controls.h"
#include "theater/views/album_browser.h"
#include "theater/window/options/page_controls.h"

#include <cmath>

using vcl::Bounds;

namespace {

// A shrink bar's position 0..7 is the scale 1 - position x 0.1.
double scaleOfPosition(int position)
{
    return 1.0 - position * 0.1;
}

// Inverse of scaleOfPosition. The rounding is needed because the scales are not exact in binary:
// for 0.9, (1.0 - 0.9) * 10 comes out just under 1, and a plain cast would put the bar at 0
// instead of 1.
int positionOfScale(double scale)
{
    return int(std::lround((1.0 - scale) * 10));
}

vcl::TCheckBox* box(vcl::TWinControl* parent, const char* name, int left, int top, int width,
                    const char* caption)
{
    return MakeOptionControl<vcl::TCheckBox>(parent, name, Bounds(left, top, width, 22),
                                             QString::fromUtf8(caption));
}

}  // namespace

// Works in three steps whose order matters: create the controls and set their ranges, fill them,
// then attach the handlers. The host, browser and sort settings are held by reference and must
// outlive the page, since the handlers use them on later events.
TAlbumBrowserPage::TAlbumBrowserPage(vcl::TWinControl* parent, TAlbumBrowserPageHost& host,
                                     TAlbumBrowser& browser, TAlbumSortSettings& sort)
    : host_(host), browser_(browser), sort_(sort)
{
    auto* view = MakeOptionControl<vcl::TGroupBox>(parent, "gbABView", Bounds(8, 4, 300, 190),
                                                   QStringLiteral("View"));
    cbABViewUseMirror = box(view, "cbABViewUseMirror", 10, 18, 280, "Use Mirror Effect ");
    cbABViewShowTracks = box(view, "cbABViewShowTracks", 10, 40, 280, "Display track list under album image");
    cbABViewShortAlbumsSmallerImage
        = box(view, "cbABViewShortAlbumsSmallerImage", 10, 62, 280, "Smaller image for short albums ");
    cbABViewShortAlbumsDisplayTime
        = box(view, "cbABViewShortAlbumsDisplayTime", 26, 84, 264, "Show playtime for short albums");
    cbABViewTracksResizeImage
        = box(view, "cbABViewTracksResizeImage", 10, 106, 280, "Make images smaller to show more tracks");
    tbBrowserTracksResizeImageMin
        = MakeOptionControl<vcl::TTrackBar>(view, "tbBrowserTracksResizeImageMin", Bounds(26, 130, 120, 24));
    tbBrowserTracksResizeImageMax
        = MakeOptionControl<vcl::TTrackBar>(view, "tbBrowserTracksResizeImageMax", Bounds(160, 130, 120, 24));
    // Positions 0 to 7 stand for scales 1.0 down to 0.3, so moving a bar to a higher position
    // makes the images smaller.
    for (vcl::TTrackBar* bar : {tbBrowserTracksResizeImageMin, tbBrowserTracksResizeImageMax})
        bar->SetRange(0, 7);
    MakeOptionControl<vcl::TLabel>(view, "", Bounds(10, 162, 150, 18),
                                   QStringLiteral("Vertical image indent:"));
    spAlbumBrowserYImageIndent
        = MakeOptionControl<vcl::TSpinEdit>(view, "spAlbumBrowserYImageIndent", Bounds(164, 158, 60, 24));
    spAlbumBrowserYImageIndent->SetRange(3, 32);

    auto* label = MakeOptionControl<vcl::TGroupBox>(parent, "gbABLabel", Bounds(316, 4, 270, 96),
                                                    QStringLiteral("Label"));
    cbABLabelShowArtist = box(label, "cbABLabelShowArtist", 10, 18, 170, "Show Artist Name");
    cbABLabelArtistBold = box(label, "cbABLabelArtistBold", 190, 18, 70, "Bold");
    cbABLabelShowAlbumInfo = box(label, "cbABLabelShowAlbumInfo", 10, 42, 170, "Show Album Info");
    cbABLabelAlbumInfoBold = box(label, "cbABLabelAlbumInfoBold", 190, 42, 70, "Bold");
    cbABLabelShowExtraInfo = box(label, "cbABLabelShowExtraInfo", 10, 66, 170, "Show Extra Info");

    auto* scrolling = MakeOptionControl<vcl::TGroupBox>(parent, "gbABScrolling", Bounds(316, 106, 270, 72),
                                                        QStringLiteral("Scrolling"));
    cbABScrollingOneWay
        = box(scrolling, "cbABScrollingOneWay", 10, 18, 250, "Show only one way scroll buttons ");
    cbABScrollingShowPageButtons
        = box(scrolling, "cbABScrollingShowPageButtons", 10, 42, 250, "Show page scroll buttons");

    auto* more = MakeOptionControl<vcl::TGroupBox>(parent, "gbABMore", Bounds(8, 200, 578, 170),
                                                   QStringLiteral("Albums"));
    cbABHideShortAlbums
        = box(more, "cbABHideShortAlbums", 10, 18, 300, "Always hide albums which are shorter than");
    spABHideShortAlbumsMinutes
        = MakeOptionControl<vcl::TSpinEdit>(more, "spABHideShortAlbumsMinutes", Bounds(320, 16, 60, 24));
    // The box works in minutes while the browser and the host's filter take seconds, so this range
    // corresponds to 180 to 3600 seconds.
    spABHideShortAlbumsMinutes->SetRange(3, 60);
    MakeOptionControl<vcl::TLabel>(more, "", Bounds(386, 20, 60, 18), QStringLiteral("minutes"));
    cbABPreviewTracksOnCover
        = box(more, "cbABPreviewTracksOnCover", 10, 44, 560, "Display album tracks after a delay of:");
    cbABRolloverAlbumPreview
        = box(more, "cbABRolloverAlbumPreview", 10, 68, 560,
              "Preview playlists containing the current album (playlists can be selected during preview)");
    cbABRolloverAlbumPreview1
        = box(more, "cbABRolloverAlbumPreview1", 10, 92, 560, "Preview album in artist playlist ");
    cbSortArtistAlbumsByName = box(more, "cbSortArtistAlbumsByName", 10, 116, 560,
                                   "Sort albums of same artist by name instead of year");
    MakeOptionControl<vcl::TLabel>(more, "", Bounds(10, 144, 150, 18), QStringLiteral("Albums per row:"));
    eNumMedium = MakeOptionControl<vcl::TSpinEdit>(more, "eNumMedium", Bounds(164, 140, 60, 24));
    // CoversPerRow already includes the user's correction, so it is taken out to get the
    // uncorrected count. With 7 covers and a correction of 1 the base is 6 and the box allows 4 to
    // 8. The base is computed only here and must be set before ShowBrowserOptions, which adds the
    // correction back to it.
    baseAlbumCount_ = browser_.CoversPerRow - host_.AlbumCountCorrection();
    eNumMedium->SetRange(baseAlbumCount_ - 2, baseAlbumCount_ + 2);

    // Filled before any handler is attached, so setting the initial values cannot run one.
    ShowBrowserOptions();

    // Boxes that need nothing beyond being copied and redrawn share one handler. The short-album
    // boxes for smaller images and for hiding are left out because they also have to switch a
    // dependent box or the host's filter.
    for (vcl::TCheckBox* each :
         {cbABViewUseMirror, cbABViewShowTracks, cbABViewShortAlbumsDisplayTime, cbABLabelShowArtist,
          cbABLabelArtistBold, cbABLabelShowAlbumInfo, cbABLabelAlbumInfoBold, cbABLabelShowExtraInfo,
          cbABPreviewTracksOnCover, cbABRolloverAlbumPreview, cbABRolloverAlbumPreview1, cbABScrollingOneWay,
          cbABScrollingShowPageButtons})
        each->OnClick = [this](vcl::TComponent*) { cbABLabelShowArtistClick(); };
    cbABViewTracksResizeImage->OnClick = [this](vcl::TComponent*) { cbABViewTracksResizeImageClick(); };
    tbBrowserTracksResizeImageMin->OnChange
        = [this](vcl::TComponent*) { tbBrowserTracksResizeImageMinChange(); };
    tbBrowserTracksResizeImageMax->OnChange
        = [this](vcl::TComponent*) { tbBrowserTracksResizeImageMinChange(); };
    cbABViewShortAlbumsSmallerImage->OnClick = [this](vcl::TComponent*) { cbShortAlbumsSmallerImageClick(); };
    cbABHideShortAlbums->OnClick = [this](vcl::TComponent*) { cbABHideShortAlbumsClick(); };
    spABHideShortAlbumsMinutes->OnChange = [this](vcl::TComponent*) { cbABHideShortAlbumsClick(); };
    spAlbumBrowserYImageIndent->OnChange = [this](vcl::TComponent*) { eNumMediumChange(); };
    cbSortArtistAlbumsByName->OnClick = [this](vcl::TComponent*) { cbSortArtistAlbumsByNameClick(); };
    eNumMedium->OnChange = [this](vcl::TComponent*) { eNumMediumCountChange(); };
}

// Can be called again once the handlers are attached; loading_ then keeps the setters' events from
// storing anything. Without it, an event from the first changed box would make copyToBrowser write
// the controls not yet filled over the browser's current options.
void TAlbumBrowserPage::ShowBrowserOptions()
{
    loading_ = true;
    cbABViewUseMirror->SetChecked(browser_.Mirror);
    cbABViewShowTracks->SetChecked(browser_.ShowSongs);
    cbABViewShortAlbumsSmallerImage->SetChecked(browser_.ShortAlbumsSmallerImage);
    cbABViewShortAlbumsDisplayTime->SetChecked(browser_.ShortAlbumsDisplayTime);
    // The playtime box depends on the smaller-image option, so it can only be operated while that
    // option is on. cbShortAlbumsSmallerImageClick keeps the two in step afterwards.
    cbABViewShortAlbumsDisplayTime->SetEnabled(browser_.ShortAlbumsSmallerImage);
    cbABLabelShowArtist->SetChecked(browser_.ShowArtistInfo);
    cbABLabelArtistBold->SetChecked(browser_.ArtistInfoBold);
    cbABLabelShowAlbumInfo->SetChecked(browser_.ShowAlbumInfo);
    cbABLabelAlbumInfoBold->SetChecked(browser_.AlbumInfoBold);
    cbABLabelShowExtraInfo->SetChecked(browser_.ShowExtraInfo);
    cbABHideShortAlbums->SetChecked(browser_.HideShortAlbums);
    // Integer division gives whole minutes: 420 seconds shows as 7. copyToBrowser multiplies by 60
    // on the way back.
    spABHideShortAlbumsMinutes->SetValue(browser_.ShortAlbumMinLength / 60);
    cbABPreviewTracksOnCover->SetChecked(browser_.PreviewTracksOnCover);
    cbABRolloverAlbumPreview->SetChecked(browser_.InstantAlbumPreview2);
    cbABRolloverAlbumPreview1->SetChecked(browser_.InstantAlbumPreview);
    cbABScrollingOneWay->SetChecked(browser_.OneWayScrollButtons);
    cbABScrollingShowPageButtons->SetChecked(browser_.PageScrollButtons);
    cbABViewTracksResizeImage->SetChecked(browser_.SmallerImagesIfNeeded);
    tbBrowserTracksResizeImageMin->SetPosition(positionOfScale(browser_.SmallerImagesMinFacValue));
    tbBrowserTracksResizeImageMax->SetPosition(positionOfScale(browser_.SmallerImagesMaxFacValue));
    tbBrowserTracksResizeImageMin->SetEnabled(browser_.SmallerImagesIfNeeded);
    tbBrowserTracksResizeImageMax->SetEnabled(browser_.SmallerImagesIfNeeded);
    spAlbumBrowserYImageIndent->SetValue(browser_.OverdrawTop);
    cbSortArtistAlbumsByName->SetChecked(sort_.SortArtistAlbumsByName);
    // The box shows the resulting count, not the correction: base 6 with a correction of -1 shows
    // 5. eNumMediumCountChange does the reverse.
    eNumMedium->SetValue(baseAlbumCount_ + host_.AlbumCountCorrection());
    loading_ = false;
}

// True while a control event must not be taken as a user's change. Handlers that store values test
// this first.
bool TAlbumBrowserPage::quiet() const
{
    return loading_ || !host_.FirstShowDone();
}

// Copies the whole block whichever box was clicked, so it relies on all these controls having been
// filled before. The shrink option with its bars, the image indent, the sort order and the album
// count are not included. It does not tell the host; the caller does that afterwards.
void TAlbumBrowserPage::copyToBrowser()
{
    browser_.SetMirror(cbABViewUseMirror->Checked());
    browser_.SetShowTracks(cbABViewShowTracks->Checked());
    browser_.SetShortAlbumsSmallerImage(cbABViewShortAlbumsSmallerImage->Checked());
    browser_.SetShortAlbumsDisplayTime(cbABViewShortAlbumsDisplayTime->Checked());
    browser_.SetShowArtistInfo(cbABLabelShowArtist->Checked());
    browser_.SetArtistInfoBold(cbABLabelArtistBold->Checked());
    browser_.SetShowAlbumInfo(cbABLabelShowAlbumInfo->Checked());
    browser_.SetAlbumInfoBold(cbABLabelAlbumInfoBold->Checked());
    browser_.SetShowExtraInfo(cbABLabelShowExtraInfo->Checked());
    browser_.PreviewTracksOnCover = cbABPreviewTracksOnCover->Checked();
    // The playlists' preview is stored as "InstantAlbumPreview2", the artist playlist's as
    // "InstantAlbumPreview".
    browser_.InstantAlbumPreview2 = cbABRolloverAlbumPreview->Checked();
    browser_.InstantAlbumPreview = cbABRolloverAlbumPreview1->Checked();
    browser_.OneWayScrollButtons = cbABScrollingOneWay->Checked();
    browser_.PageScrollButtons = cbABScrollingShowPageButtons->Checked();
    browser_.HideShortAlbums = cbABHideShortAlbums->Checked();
    browser_.ShortAlbumMinLength = spABHideShortAlbumsMinutes->Value() * 60;
}

// Serves all the boxes attached to it in the constructor, not just the artist one, which is why it
// copies the full set rather than a single value.
void TAlbumBrowserPage::cbABLabelShowArtistClick()
{
    if (quiet())
        return;
    copyToBrowser();
    host_.BrowserOptionsChanged(true);
}

void TAlbumBrowserPage::cbABViewTracksResizeImageClick()
{
    if (quiet())
        return;
    const bool on = cbABViewTracksResizeImage->Checked();
    browser_.SetSmallerImagesIfNeeded(on);
    // Stores both scales and tells the host, so the on/off flag has to be in the browser before
    // this call; no separate notification is needed here.
    tbBrowserTracksResizeImageMinChange();
    tbBrowserTracksResizeImageMin->SetEnabled(on);
    tbBrowserTracksResizeImageMax->SetEnabled(on);
}

void TAlbumBrowserPage::tbBrowserTracksResizeImageMinChange()
{
    if (quiet())
        return;
    // Both bars use this handler, so both scales are written whichever one moved. Position 3, for
    // example, is stored as 0.7.
    browser_.SetSmallerImagesMinFacValue(scaleOfPosition(tbBrowserTracksResizeImageMin->Position()));
    browser_.SetSmallerImagesMaxFacValue(scaleOfPosition(tbBrowserTracksResizeImageMax->Position()));
    host_.BrowserOptionsChanged(true);
}

void TAlbumBrowserPage::cbShortAlbumsSmallerImageClick()
{
    // Done before the quiet test so that the dependent box follows this one even when the change
    // itself is not stored.
    cbABViewShortAlbumsDisplayTime->SetEnabled(cbABViewShortAlbumsSmallerImage->Checked());
    if (quiet())
        return;
    copyToBrowser();
    host_.BrowserOptionsChanged(true);
}

// Runs for both the box and its minutes. The limit goes to two places, the browser through
// copyToBrowser and the host's filter, both in seconds: 5 minutes becomes 300. The filter is set
// before the final notification, which passes false for the layout flag, unlike the other
// handlers.
void TAlbumBrowserPage::cbABHideShortAlbumsClick()
{
    if (quiet())
        return;
    copyToBrowser();
    host_.SetShortAlbumFilter(cbABHideShortAlbums->Checked(), spABHideShortAlbumsMinutes->Value() * 60);
    host_.BrowserOptionsChanged(false);
}

// Handles the vertical image indent, despite its name; the albums-per-row box is served by
// eNumMediumCountChange.
void TAlbumBrowserPage::eNumMediumChange()
{
    if (quiet())
        return;
    browser_.OverdrawTop = spAlbumBrowserYImageIndent->Value();
    host_.BrowserOptionsChanged(true);
}

void TAlbumBrowserPage::cbSortArtistAlbumsByNameClick()
{
    if (quiet())
        return;
    // The order lives in the sort settings, not in the browser, and must be stored before the host
    // is told. The host gets its own sort notification here instead of BrowserOptionsChanged.
    sort_.SortArtistAlbumsByName = cbSortArtistAlbumsByName->Checked();
    host_.SortArtistAlbumsChanged();
}

void TAlbumBrowserPage::eNumMediumCountChange()
{
    if (quiet())
        return;
    // Passes on the difference from the base, not the count: with base 6, a value of 8 gives 2 and
    // a value of 4 gives -2, the ends of the box's range. The browser is not written here; the
    // host takes the correction from this call.
    host_.SetAlbumCountCorrection(eNumMedium->Value() - baseAlbumCount_);
}
