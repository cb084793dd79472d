#pragma once

// The "Album Browser" options page (tabOptAlbumBrowser): how the album browser draws its covers,
// captions, track lists and scroll buttons, which albums it hides as short, and how one artist's
// albums are ordered. The controls are filled from the browser once; afterwards they lead and
// every box is copied into the browser in one pass. Window thread only.

#include "theater/window/base/settings.h"

class TAlbumBrowser;

using TAlbumSortSettings = decltype(TTheaterSettings::AlbumSort);

namespace vcl {
class TCheckBox;
class TSpinEdit;
class TTrackBar;
class TWinControl;
}  // namespace vcl

class TAlbumBrowserPageHost {
public:
    virtual ~TAlbumBrowserPageHost() = default;
    virtual bool FirstShowDone() const = 0;
    // The play-time filter switched with the box and given its seconds; the browser takes the
    // filter's values and the filter cache applies again.
    virtual void SetShortAlbumFilter(bool on, int seconds) = 0;
    // One artist's albums by name (else by year): the browser's list is sorted again.
    virtual void SortArtistAlbumsChanged() = 0;
    // The layout is recomputed and the screen redrawn (layout flag: withLayout).
    virtual void BrowserOptionsChanged(bool withLayout) = 0;
    // The user's correction of the browser's album count, -2..2, kept for this screen size; a
    // new one is laid out and redrawn.
    virtual int AlbumCountCorrection() const = 0;
    virtual void SetAlbumCountCorrection(int correction) = 0;
};

class TAlbumBrowserPage {
public:
    // The controls are made on `parent` (owned by it) and filled from the browser.
    TAlbumBrowserPage(vcl::TWinControl* parent, TAlbumBrowserPageHost& host, TAlbumBrowser& browser,
                      TAlbumSortSettings& sort);

    vcl::TCheckBox* cbABViewUseMirror;
    vcl::TCheckBox* cbABViewShowTracks;
    vcl::TCheckBox* cbABViewShortAlbumsSmallerImage;
    vcl::TCheckBox* cbABViewShortAlbumsDisplayTime;
    vcl::TCheckBox* cbABLabelShowArtist;
    vcl::TCheckBox* cbABLabelArtistBold;
    vcl::TCheckBox* cbABLabelShowAlbumInfo;
    vcl::TCheckBox* cbABLabelAlbumInfoBold;
    vcl::TCheckBox* cbABLabelShowExtraInfo;
    vcl::TCheckBox* cbABHideShortAlbums;
    vcl::TSpinEdit* spABHideShortAlbumsMinutes;
    vcl::TCheckBox* cbABPreviewTracksOnCover;
    vcl::TCheckBox* cbABRolloverAlbumPreview;
    vcl::TCheckBox* cbABRolloverAlbumPreview1;
    vcl::TCheckBox* cbABScrollingOneWay;
    vcl::TCheckBox* cbABScrollingShowPageButtons;
    vcl::TCheckBox* cbABViewTracksResizeImage;
    vcl::TTrackBar* tbBrowserTracksResizeImageMin;
    vcl::TTrackBar* tbBrowserTracksResizeImageMax;
    vcl::TSpinEdit* spAlbumBrowserYImageIndent;
    vcl::TCheckBox* cbSortArtistAlbumsByName;
    // The albums in a browser row: the screen's count N (the browser's count at creation less
    // the correction) allows N - 2 .. N + 2.
    vcl::TSpinEdit* eNumMedium;

    // The browser's options to the controls (at creation).
    void ShowBrowserOptions();

    // Most boxes: every box into the browser.
    void cbABLabelShowArtistClick();
    void cbABViewTracksResizeImageClick();
    void tbBrowserTracksResizeImageMinChange();
    void cbShortAlbumsSmallerImageClick();
    // The box and its minutes.
    void cbABHideShortAlbumsClick();
    void eNumMediumChange();
    void cbSortArtistAlbumsByNameClick();
    // The album count: the correction is the value less N.
    void eNumMediumCountChange();

private:
    void copyToBrowser();
    bool quiet() const;

    TAlbumBrowserPageHost& host_;
    TAlbumBrowser& browser_;
    TAlbumSortSettings& sort_;
    bool loading_ = false;
    int baseAlbumCount_ = 0;
};
