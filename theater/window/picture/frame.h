#pragma once

// The frame of the main picture box, painted at each complete repaint of the maxi display: a
// soft shadow of the box on the main background; the box's own element (help id 270), whose
// click opens the full-screen picture and whose region tells the painter the mouse is over the
// picture; and the five handles by which the user sizes and moves the box. A handle's drag sets
// the user's own box (AltImageRect), a double click on one returns to the computed box. Window
// thread.

#include "platform/vcl/graphics.h"

#include <QRect>

#include <array>

class TDragAndDrop;
class TElem;
class TElems;
struct TTheaterLayout;

namespace vcl {
class TCanvas;
}

class TMainPictureFrameHost {
public:
    virtual ~TMainPictureFrameHost() = default;
    virtual const TTheaterLayout& Layout() const = 0;
    virtual int ClientWidth() const = 0;
    // An ordinary album (not a playlist) plays or played last.
    virtual bool OrdinaryAlbumLatest() = 0;
    // The user's own box and its mark (AltImageRectSet), kept with the settings of the screen
    // size; the layout applies the box only while it is marked.
    virtual QRect AltImageRect() const = 0;
    virtual bool AltImageRectSet() const = 0;
    virtual void SetAltImageRect(const QRect& box, bool set) = 0;
    // The layout again (without a slide) and a complete repaint with the redraw flags.
    virtual void CalcLayout() = 0;
    virtual void RepaintWith(int flags) = 0;
    // The main picture's click and the mouse entering (true) or leaving it.
    virtual void MainPictureClick(TElem* elem, int x, int y) = 0;
    virtual void SetMouseOverPicture(bool over) = 0;
};

class TMainPictureFrame {
public:
    static constexpr int kHelpId = 270;
    static constexpr int kShadowWidth = 4;
    // A handle lies in the margin beside the box, this thick.
    static constexpr int kHandleSize = 6;
    // The handle kinds of DragMainImageBox.
    static constexpr int kLeftEdge = 1;
    static constexpr int kLowerLeft = 2;
    static constexpr int kLowerRight = 4;
    static constexpr int kRightEdge = 5;
    static constexpr int kMove = 6;
    // A box this close to the computed one (left and top, width and height) is no box of the
    // user's own.
    static constexpr int kNearPosition = 2;
    static constexpr int kNearSize = 4;
    static constexpr int kLayoutChanged = 0x0040;

    explicit TMainPictureFrame(TMainPictureFrameHost& host) : host_(host) {}

    struct THandle {
        int Kind = 0;
        vcl::TRect Rect;
        int Cursor = 0;
    };
    // The handles around the box: the left and right edges, the top edge (a move) and the two
    // lower corners, where their sizing works the way the corner is dragged.
    static std::array<THandle, 5> HandleRects(const vcl::TRect& Box);

    // The shadow into the canvas, the box's element and, when they apply, the handles into the
    // registry's pool.
    void Paint(vcl::TCanvas& Canvas, vcl::TColor Background, TElems& Elems);
    // The handles show in the maximised or real full-screen window, or while the user's own box
    // is marked, and only with both song lists.
    bool HandlesShown() const;

    // A handle pressed and dragged past the threshold: the drag tracker follows it.
    void HandlePress(TElem* Elem, int X, int Y);
    // A double click on a handle: back to the computed box.
    void HandleReset(TElem* Elem, int X, int Y);

private:
    void dragMove(TDragAndDrop* drag);

    TMainPictureFrameHost& host_;
    QRect start_;
    int kind_ = 0;
};
