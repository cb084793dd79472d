#pragma once

// TPictureAdapter: the window's side of the main picture's fade worker and box
// (TMainPictureBoxHost), of its painter (TMainPicturePainterHost), of its frame and handles
// (TMainPictureFrameHost; the user's own box is kept in the settings of the screen size) and of
// the lyrics search (TLyricsSearchHost). It answers from the engine, the painter, the quick help, the window's
// off-screen picture, layout and colours; the latest song and whether a song plays come from the
// playback's and the command protocol's hosts, whose calls they are. It touches only the
// references below. The worker's questions (Closing, FullScreenActive, PostFrame, FramesColor,
// PlaceholderPicture, PaintOverlay) come on its own thread; the rest on the window thread.

#include "theater/window/base/part.h"
#include "theater/window/picture/box.h"
#include "theater/window/picture/frame.h"
#include "theater/window/picture/lyrics_search.h"
#include "theater/window/picture/painter.h"

class TAudioManager;
class TFiltersAdapter;
class TPlaybackHost;
class TQuickHelpOverlay;
class TTheaterCommandHost;
class TTheaterViewServices;
class TTheaterWindow;
class TWindowCommon;

class TPictureAdapter final : public TMainPictureBoxHost,
                              public TMainPicturePainterHost,
                              public TMainPictureFrameHost,
                              public TLyricsSearchHost {
public:
    TPictureAdapter(TTheaterWindow& window, TWindowCommon& common, TTheaterViewServices& views,
                    TTheaterCommandHost& commands, TPlaybackHost& playbackHost, TFiltersAdapter& filters,
                    TWindowPart<TAudioManager> audio, TWindowPart<TMainPicturePainter> mainPainter,
                    TWindowPart<TQuickHelpOverlay> quickHelp);

    // Shared by the box and the lyrics search.
    bool Closing() const override;

    // TMainPictureBoxHost.
    bool FullScreenActive() const override;
    void PostFrame(std::unique_ptr<TMainFormDrawInfos> frame) override;
    // Nothing runs when the screen saver's wait is over: there is no timer to start again.
    void RestartScreenSaverTimer() override {}  // no screen-saver timer
    TColor32 FramesColor() const override;
    std::unique_ptr<TBitmap32> PlaceholderPicture(int mode) const override;
    QRect PaintOverlay(TBitmap32& dest, const TBitmap32& source, const QRect& area, QPoint origin,
                       const TOverlayFrame& frame, TElemList* links) override;
    void ConfigurePictureElem(TElem& elem) override;
    bool IsMaxiMode() const override;
    bool QuickHelpShown() const override;
    // Not while the box shows the selected album's details (the window's selection mode).
    bool BoxShowsPicture() const override;
    // No web page is ever laid over the box: nothing selects the mode that would show one, and
    // the window has no web pane.
    bool WebPanelVisible() const override { return false; }  // the window has no web pane
    QRect MainImageRect() const override;
    QImage& OffscreenImage() override;
    void PresentRect(const QRect& rect) override;
    void SlideBoxIn(const QRect& box, int distance, int durationMs) override;
    void DrawCaptionBarToScreen() override;
    void RegisterElems(TElemList* list) override;
    void UnregisterElems(TElemList* list) override;

    // TMainPicturePainterHost; IsMaxiMode, MainImageRect, OffscreenImage and PresentRect are the
    // box's above.
    TAlbum* LatestAlbum() override;
    TSong* LatestSong() const override;
    vcl::TCanvas& OffscreenCanvas() override;
    void RepaintWith(int flags) override;
    TCaptionBarColors CaptionColors() const override;
    bool EnginePlaying() const override;
    vcl::TColor FullScreenArrowColor() const override;
    int CrossfadeOfLatestSong() const override;
    void HideSearchBox() override;
    void RestoreSearchBox() override;
    void RepaintTitleBar() override;

    // TMainPictureFrameHost; RepaintWith is the painter's above.
    const TTheaterLayout& Layout() const override;
    int ClientWidth() const override;
    bool OrdinaryAlbumLatest() override;
    QRect AltImageRect() const override;
    bool AltImageRectSet() const override;
    void SetAltImageRect(const QRect& box, bool set) override;
    void CalcLayout() override;
    void MainPictureClick(TElem* elem, int x, int y) override;
    void SetMouseOverPicture(bool over) override;

    // TLyricsSearchHost; RequestRedraw is the painter's too.
    void PostResult(std::unique_ptr<TLyricsRequest> request) override;
    void SetSongLyricsState(TSong* song, int state) override;
    void ReloadLyricsIfPlaying(TSong* song) override;
    void ArtistTextArrived(const QString& artist, bool stored) override;
    void RequestRedraw() override;

private:
    TTheaterWindow& window_;
    TWindowCommon& common_;
    TTheaterViewServices& views_;
    TTheaterCommandHost& commands_;
    TPlaybackHost& playbackHost_;
    TFiltersAdapter& filters_;
    TWindowPart<TAudioManager> audio_;
    TWindowPart<TMainPicturePainter> mainPainter_;
    TWindowPart<TQuickHelpOverlay> quickHelp_;
};
