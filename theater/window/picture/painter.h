#pragma once

// The window's side of the main picture on each repaint: which picture the box shows (the
// current album picture of the latest album, or of its artist), whether a new one fades in, and
// the request handed to the fade worker (TMainPictureBox); the caption bar under the box with
// the latest album's link icons and their menu; the overlay's lines (the playing song's lyrics
// or its artist's text); and the full-screen picture view opened from the picture and closed by
// a click. The painter never loads a picture file itself: the cover manager's records
// (TMainPicture) hold them. Window thread.

#include "theater/window/picture/caption.h"
#include "theater/window/picture/full_screen_picture.h"
#include "theater/window/picture/lyrics_overlay.h"

#include <QDateTime>
#include <QImage>
#include <QRect>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

class TAlbum;
class TBitmap32;
class TElem;
class TElemList;
class TMainPicture;
class TMainPictureBox;
class TSong;
namespace vcl {
class TPopupMenu;
}

class TMainPicturePainterHost {
public:
    virtual ~TMainPicturePainterHost() = default;

    // The album and song the engine reports as latest (playing or played last); null for none.
    virtual TAlbum* LatestAlbum() = 0;
    virtual TSong* LatestSong() const = 0;
    virtual bool IsMaxiMode() const = 0;
    virtual QRect MainImageRect() const = 0;
    // The window's off-screen picture (client coordinates) and its canvas.
    virtual QImage& OffscreenImage() = 0;
    virtual vcl::TCanvas& OffscreenCanvas() = 0;
    // Puts the rectangle of the off-screen picture on the screen.
    virtual void PresentRect(const QRect& rect) = 0;
    // A complete repaint of the window with the redraw flags; the album browser keeps its pixels
    // unless a complete repaint is owed.
    virtual void RepaintWith(int flags) = 0;
    // The next repaint is complete (the album browser too).
    virtual void RequestRedraw() = 0;
    virtual TCaptionBarColors CaptionColors() const = 0;
    // A song plays (the full-screen view opens only then).
    virtual bool EnginePlaying() const = 0;
    // The full-screen view's arrows: the album browser's scroll-control colour, each channel
    // lowered by 25.
    virtual vcl::TColor FullScreenArrowColor() const = 0;
    // The cross-fade in ms that brought the latest song in, 0 when it came without one.
    virtual int CrossfadeOfLatestSong() const = 0;
    // The album search box while the full-screen view shows: hidden and disabled (its enabled
    // state remembered), then shown with that state back.
    virtual void HideSearchBox() = 0;
    virtual void RestoreSearchBox() = 0;
    // The window's own title bar painted again (the view's opening and closing change it).
    virtual void RepaintTitleBar() = 0;
};

class TMainPicturePainter {
public:
    // The full-screen view's click layer: nothing below it reacts while the view is open.
    static constexpr int kFullScreenLayer = 40;
    // The view's own elements above it: the arrows (Value kFullScreenBack or kFullScreenForward),
    // the picture and the wheel.
    static constexpr int kFullScreenElemsLayer = 45;
    static constexpr int kFullScreenBack = 1;
    static constexpr int kFullScreenForward = 2;
    // Half an arrow's height: half the album browser's scroll-control column.
    static constexpr int kFullScreenArrowSize = 12;

    TMainPicturePainter(TMainPicturePainterHost& host, TMainPicture& main, TMainPictureBox& box);
    ~TMainPicturePainter();
    TMainPicturePainter(const TMainPicturePainter&) = delete;
    TMainPicturePainter& operator=(const TMainPicturePainter&) = delete;

    // The options this painter reads ("Lyrics" DisplayLyrics / DisplayInfos, "AlbumAnim"
    // FadeMainImage, FadeMainImageDuration and the link of the fade to the songs' cross-fade).
    bool ShowLyrics = false;
    bool ShowArtistInfo = true;
    bool FadeOption = true;
    int FadeDurationMs = 1200;
    bool LinkToCrossfade = false;

    // The picture caption under the mouse (lower-case file name, size and file size): set when
    // the window is made, and never cleared.
    bool ShowPictureInfo = true;
    // The mouse is over the box: the box's element (the frame's) sets and clears it on enter and
    // leave; a change repaints the caption.
    bool MouseOverPicture = false;
    void SetMouseOverPicture(bool over);
    // "%s-%dx%d-%s": the picture file's lower-case name, its width and height and its file size;
    // empty for no file or one whose header does not read.
    static QString PictureCaption(const QString& file);

    TLyricsOverlay Overlay;
    // The overlay's settings: set by the window thread (at the first show and by the options),
    // copied by the fade worker for each frame it paints.
    void SetOverlaySettings(const TOverlaySettings& settings);
    TOverlaySettings OverlaySettings() const;
    TFullScreenPictureView FullScreen;

    // The main picture step of a complete repaint with its redraw flags: puts the last frame
    // back into the box (the repaint filled it), draws the caption bar, and asks the fade worker
    // for a frame when the picture, the box size or the flags say so. With the full-screen view
    // open it paints the view over the whole window instead.
    void PaintMainPicture(int flags);
    // Redraw flags the next main picture step adds to its request's (the play state's marks: a
    // new song of the shown album, a new song in play), so that the step asks the fade worker
    // for a frame even when the picture itself did not change.
    void MarkRepaint(int flags) { pendingFlags_ |= flags; }
    // The caption bar under the box into the off-screen picture, and with toScreen at once onto
    // the screen.
    void DrawCaptionBar(bool toScreen);
    // The latest album's links (AlbumUrlFiles), read again when the album changes or a link of
    // its folder came or went; the caption bar shows an icon for each.
    const QStringList& AlbumUrlFiles() const { return albumUrlFiles_; }
    // A link icon's menu (mnURL): "Delete" (mnURLDelete) deletes the link's file for good.
    vcl::TPopupMenu* mnURL() const { return urlMenu_.get(); }
    void mnURLDeleteClick();
    // The current mode's overlay is on: the lyrics in album mode, the artist text in artist mode.
    bool OverlayOn() const;
    int Mode() const;

    // The main picture's commands, shared by the caption bar, the shortcuts and the command
    // protocol; the caller repaints. SetMode: 1 album pictures, 2 artist pictures; false when
    // the mode was already shown. The toggles answer the overlay's new state.
    bool SetMode(int mode);
    bool ToggleLyrics();
    bool ToggleArtistInfo();

    // The song's stored lyrics become the overlay's lines (paging from the first line).
    void LoadLyricsOfSong(TSong* song);
    // The artist's stored text becomes the overlay's lines.
    void LoadArtistText(const QString& artist);

    // Opens the full-screen view of the latest album's pictures (when a song plays) or closes
    // it; false when nothing could be shown.
    bool ToggleFullscreenPic();
    void ExitFullscreenPic();
    // The next or previous picture, wrapping at both ends: in the full-screen view its list,
    // else the box's picture; with Repaint the window repaints for the new picture.
    void NextMainImage(bool forward, bool repaint);
    // The artist (album) pictures; with the full-screen view open its list is of the new mode
    // first, and nothing changes when that mode has no picture to show.
    void PicArtist(bool repaint);
    void PicAlbum(bool repaint);
    // The full-screen view's arrows: Value 1 back, 2 forward.
    void OnFullScreenImagesScroll(TElem* elem, int x, int y);
    // Any thread (the fade worker asks while it paints).
    bool IsFullScreenPic() const { return fullScreenShown_.load(); }
    // The main picture's click region: opens the full-screen view on a real picture.
    void MainPictureClick(TElem* elem, int x, int y);
    // The file of the picture the box shows and that picture decoded; empty and null for a
    // placeholder, none, or a picture that came from no file.
    QString ShownPictureFile() const;
    QImage ShownPicture() const;

private:
    TSong* latestSongOfAlbum(TAlbum* album) const;
    // False when the view is to close: another album plays and has no picture to show.
    bool followPlayingAlbum();
    void paintFullScreen();
    void paintFullScreenArrows();
    bool setPictureMode(int mode, bool repaint);
    // The lyrics or the artist text over the view's picture while the mode's overlay is on.
    void drawFullScreenText(TBitmap32& view, const QRect& picture);
    // The overlay holds the text of the current mode for the latest song.
    void syncOverlayText();
    // What follows the view's closing, whoever closed it.
    void fullScreenClosed();
    void captionClick(TElem* elem, int x, int y);
    void refreshUrlLists(TAlbum* album, bool force);

    TMainPicturePainterHost& host_;
    TMainPicture& main_;
    TMainPictureBox& box_;
    // What the last request showed: a changed picture or box size asks for a new frame.
    std::shared_ptr<const TBitmap32> lastPicture_;
    QSize lastBox_;
    TAlbum* lastAlbum_ = nullptr;
    QString lastHover_;
    bool lastPlaceholder_ = false;
    TSong* overlaySong_ = nullptr;
    int pendingFlags_ = 0;
    std::atomic<bool> fullScreenShown_ {false};
    TAlbum* fullScreenAlbum_ = nullptr;
    std::unique_ptr<TElemList> captionElems_;
    QStringList albumUrlFiles_;
    TAlbum* urlAlbum_ = nullptr;
    QDateTime urlStamp_;  // the store folder's last change when the links were read
    std::unique_ptr<vcl::TPopupMenu> urlMenu_;
    QString urlMenuFile_;  // the link of the icon the menu opened on
    std::unique_ptr<TElemList> fullScreenElems_;
    mutable std::mutex overlaySettingsLock_;
    TOverlaySettings overlaySettings_;
};
