// The maxi theater's own frame: with "StandardFrame" off the window is frameless and paints its
// frame, caption band, the four caption buttons and the title-bar menu in the scheme's colours;
// the mouse over them switches the hot button, a press runs its zone's command or hands the
// caption and the borders to the window manager's move and resize, and the title menus follow
// the mouse while one of them is open.

#include "theater/window/menus/frame.h"
#include "drawing/colors.h"
#include "drawing/text_output.h"
#include "foundation/process/environment.h"
#include "foundation/process/help_texts.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/input_state.h"
#include "platform/vcl/menus.h"
#include "theater/window/adapters/menus_host.h"
#include "theater/window/frm_images/frm_images.h"
#include "theater/window/input/popup.h"
#include "theater/window/menus/menus.h"
#include "theater/window/menus/top_menu_commands.h"

#include <QEvent>
#include <QMenu>
#include <QMouseEvent>

namespace {

// The title-bar menu starts here, its titles as wide as help 217's text and this margin.
constexpr int kTitleMenuLeft = 32;
// The margin is added once to the measured width and the titles are centred, so a title as wide as
// help 217's text has 8 pixels free on each side.
constexpr int kTitleMenuMargin = 16;
// How far from the window's edge a press sizes the window instead of moving it.
constexpr int kResizeGrip = 4;

// Zones, help ids, titleMenuRects_ and the kinds in OpenTitleMenu are matched by index alone: a
// title moved or added here has to change at the same place in all of them.
constexpr int kTitleZones[] = {NCZone::kFiles, NCZone::kOptions, NCZone::kView, NCZone::kHelp};
constexpr int kTitleHelpIds[] = {220, 212, 224, 215};

// The pen keeps this colour afterwards, so later drawing with the pen has to set its own.
void line(vcl::TCanvas& canvas, vcl::TColor color, int x1, int y1, int x2, int y2)
{
    canvas.Pen.Color = color;
    canvas.MoveTo(x1, y1);
    canvas.LineTo(x2, y2);
}

}  // namespace

// This is what the mode and settings ask for; OwnFrameShown tells whether the frame is in place,
// and painting goes by that one.
bool TFrmImages::OwnFrameWanted() const
{
    return !miniPlayer_ && displayMode_ == 3 && !settings_.UiTheater.StandardFrame;
}

bool TFrmImages::OwnFrameShown() const
{
    return !OwnFrame().isNull();
}

// Built anew at each call, so the hit tests follow a moved or resized window. The rectangle
// carries the window's position, which is why FrameMouse adds it to its window-relative point.
TFrameMetrics TFrmImages::FrameMetrics() const
{
    TFrameMetrics metrics;
    metrics.Window = QRect(Left(), Top(), Width(), Height());
    return metrics;
}

// The top margin equals the band that PaintNonClient fills, frame plus caption; the two have to
// stay equal or the content would overlap the caption or leave a gap.
QMargins TFrmImages::OwnFrameMargins() const
{
    const TFrameMetrics m = FrameMetrics();
    return QMargins(m.FrameX, m.FrameY + m.CaptionHeight, m.FrameX, m.FrameY);
}

// Besides painting, this sets titleMenuRects_, which the hit tests and OpenTitleMenu read, so the
// titles can be hit only where the last paint put them. The fills come first because the title,
// lines and buttons are drawn over them.
void TFrmImages::PaintNonClient(vcl::TCanvas& canvas)
{
    if (gAppState > 1 || !OwnFrameShown())
        return;
    const TFrameMetrics m = FrameMetrics();
    const int w = Width();
    const int h = Height();
    const int band = m.FrameY + m.CaptionHeight;
    const bool active = Widget()->isActiveWindow();
    const TColorPair colors = settings_.Colors[clrMainFrame];
    const vcl::TColor text = colors.Text;
    const vcl::TColor back = active ? colors.Fill : LightenColor(colors.Fill, 30, false);

    canvas.Brush.Style = vcl::TBrushStyle::bsSolid;
    canvas.Brush.Color = back;
    canvas.FillRect(vcl::Rect(0, 0, w, band));
    canvas.FillRect(vcl::Rect(0, band, m.FrameX, h));
    canvas.FillRect(vcl::Rect(w - m.FrameX, band, w, h));
    canvas.FillRect(vcl::Rect(0, h - m.FrameY, w, h));

    canvas.Font = Font;
    canvas.Font.Style = vcl::fsBold;
    canvas.Font.Color = text;
    canvas.Brush.Style = vcl::TBrushStyle::bsClear;
    const TCaptionButtons buttons = GetCaptionButtonRects(m, false);
    // Measured after the bold font is set, as the titles are drawn in it. Without help texts only
    // the margin of 16 remains as the width.
    const int itemWidth
        = canvas.TextWidth(gHelpInfos ? gHelpInfos->GetHelpText(217) : QString()) + kTitleMenuMargin;
    // The left limit for the window's title: with four menu titles 60 wide it is 32 + 4 * 60 =
    // 272, without the menu just the frame's width.
    const int menuRight = settings_.UiTheater.TitleBarMenu
        ? kTitleMenuLeft + int(titleMenuRects_.size()) * itemWidth
        : m.FrameX;
    canvas.TextOut(GetTitleLeft(w, canvas.TextWidth(gWindowTitle), menuRight, buttons.Tray.left()),
                   m.FrameY + (m.CaptionHeight - canvas.TextHeight(gWindowTitle)) / 2, gWindowTitle);

    line(canvas, LightenColor(back, active ? 20 : 10, false), 0, 0, w, 0);
    line(canvas, LightenColor(back, active ? 30 : 15, false), 0, 1, w, 1);
    line(canvas, DarkenColor(back, 40, false), m.FrameX, band - 2, w - m.FrameX, band - 2);
    line(canvas, LightenColor(settings_.Colors[clrTopMenuBar].Fill, 40, false), m.FrameX, band - 1,
         w - m.FrameX, band - 1);
    const vcl::TColor inner = DarkenColor(back, 40, false);
    // The inner lines lie just outside the content, which covers the columns from FrameX to w -
    // FrameX - 1, so the content's painting doesn't touch them.
    line(canvas, inner, m.FrameX - 1, band, m.FrameX - 1, h - m.FrameY);
    line(canvas, inner, w - m.FrameX, band, w - m.FrameX, h - m.FrameY);
    line(canvas, inner, m.FrameX - 1, h - m.FrameY, w - m.FrameX + 1, h - m.FrameY);
    const vcl::TColor outer = LightenColor(back, 40, false);
    line(canvas, outer, 0, 0, 0, h);
    line(canvas, outer, w - 1, 0, w - 1, h);
    line(canvas, outer, 0, h - 1, w, h - 1);

    // Fills the button, lighter when it is the hot zone, and returns the glyph's top left corner.
    // The brush stays solid in the fill's colour, so a glyph that needs the brush sets its colour
    // again.
    const auto button = [&](const QRect& r, int zone) {
        canvas.Brush.Style = vcl::TBrushStyle::bsSolid;
        canvas.Brush.Color = hotZone_ == zone ? LightenColor(back, 40, false) : back;
        canvas.FillRect(vcl::TRect::FromQRect(r));
        return vcl::TPoint(r.left() + 4, r.top() + 4);  // the glyph's 8 x 8 cell
    };
    // A mix of text and background for a second stroke one pixel to the right, which thickens the
    // cross softly.
    const vcl::TColor doubled = BlendColors(back, text, 0.3);
    vcl::TPoint at = button(buttons.Close, NCZone::kClose);
    line(canvas, text, at.x(), at.y(), at.x() + 8, at.y() + 8);
    line(canvas, text, at.x() + 7, at.y(), at.x() - 1, at.y() + 8);
    line(canvas, doubled, at.x() + 1, at.y(), at.x() + 9, at.y() + 8);
    line(canvas, doubled, at.x() + 8, at.y(), at.x(), at.y() + 8);
    at = button(buttons.Maximize, NCZone::kMaximize);
    canvas.Brush.Color = text;
    canvas.FrameRect(vcl::Rect(at.x(), at.y(), at.x() + 8, at.y() + 7));
    line(canvas, text, at.x(), at.y() + 1, at.x() + 8, at.y() + 1);
    at = button(buttons.Minimize, NCZone::kMinimize);
    line(canvas, text, at.x(), at.y() + 6, at.x() + 7, at.y() + 6);
    line(canvas, BlendColors(back, text, 0.8), at.x(), at.y() + 7, at.x() + 7, at.y() + 7);
    at = button(buttons.Tray, NCZone::kTray);
    // The minimize glyph left its blended shade in the pen, so the triangle's outline needs the
    // text colour again.
    canvas.Pen.Color = text;
    canvas.Brush.Color = text;
    canvas.Polygon({vcl::TPoint(at.x(), at.y() + 2), vcl::TPoint(at.x() + 8, at.y() + 2),
                    vcl::TPoint(at.x() + 4, at.y() + 6)});

    // Emptied before the early return, so that switching the menu off leaves no old rectangles for
    // the mouse to hit.
    titleMenuRects_ = {};
    if (!settings_.UiTheater.TitleBarMenu)
        return;
    const int lineHeight = canvas.TextHeight(QStringLiteral("Wg"));
    const int top = m.FrameY + (m.CaptionHeight - lineHeight) / 2;
    for (std::size_t i = 0; i < titleMenuRects_.size(); ++i) {
        // The titles adjoin without gaps: at a width of 60 the first starts at 32, the second at
        // 92.
        const QRect r(kTitleMenuLeft + int(i) * itemWidth, top, itemWidth, lineHeight);
        titleMenuRects_[i] = r;
        const bool hot = hotZone_ == kTitleZones[i];
        canvas.Brush.Style = vcl::TBrushStyle::bsSolid;
        canvas.Brush.Color = hot ? LightenColor(back, 40, false) : back;
        canvas.FillRect(vcl::TRect::FromQRect(r));
        canvas.Font.Color = hot ? settings_.Colors[clrMain].Text : text;
        canvas.Brush.Style = vcl::TBrushStyle::bsClear;
        const QString caption = gHelpInfos ? gHelpInfos->GetHelpText(kTitleHelpIds[i]) : QString();
        canvas.TextOut(r.left() + (r.width() - canvas.TextWidth(caption)) / 2, r.top(), caption);
    }
}

// The hot zone is updated for a press too, before its command runs. A press that NCLButtonDown
// doesn't take falls through to sizing or moving.
void TFrmImages::FrameMouse(vcl::TForm::TFrameMouse kind, const QPoint& at)
{
    const TFrameMetrics m = FrameMetrics();
    const int zone = kind == vcl::TForm::TFrameMouse::Leave
        ? NCZone::kNone
        : GetNCHitZone(at + m.Window.topLeft(), m, titleMenuRects_);
    if (zone != hotZone_) {
        // Only the buttons and titles change: the frame is painted again.
        hotZone_ = zone;
        InvalidateFrame();
    }
    if (kind != vcl::TForm::TFrameMouse::Press)
        return;
    if (NCLButtonDown(zone, settings_.UiTheater.TitleBarMenu, settings_.UiTheater.StandardFrame,
                      *parts_.menuHost_))
        return;
    // The caption moves the window, the borders size it.
    Qt::Edges edges;
    // Edges add up at the corners: in a window 800 by 600, a press at (2, 598) gives left and
    // bottom, since 2 < 4 and 598 >= 596.
    if (at.x() < kResizeGrip)
        edges |= Qt::LeftEdge;
    if (at.x() >= Width() - kResizeGrip)
        edges |= Qt::RightEdge;
    if (at.y() < kResizeGrip)
        edges |= Qt::TopEdge;
    if (at.y() >= Height() - kResizeGrip)
        edges |= Qt::BottomEdge;
    // Sizing is tested first, so the caption's top four rows size the window rather than move it.
    if (edges != Qt::Edges())
        StartSystemResize(edges);
    else if (at.y() < m.FrameY + m.CaptionHeight)
        StartSystemMove();
}

void TFrmImages::frameActivationChanged()
{
    // An inactive window's frame is drawn lighter: nothing else repaints it on the change.
    if (gAppState <= 1 && OwnFrameShown())
        InvalidateFrame();
}

// Runs one menu after another in a loop: hovering another title closes the open menu, and the next
// round opens that title's. This relies on MyPopup returning only once the menu has closed.
void TFrmImages::OpenTitleMenu(int zone)
{
    if (!settings_.UiTheater.TitleBarMenu || settings_.UiTheater.StandardFrame)
        return;
    static constexpr TTopMenuKind kinds[]
        = {TTopMenuKind::Files, TTopMenuKind::Options, TTopMenuKind::View, TTopMenuKind::Help};
    // While a title's menu is open, the mouse over another title closes it and opens that one.
    class HoverSwitch final : public QObject {
    public:
        HoverSwitch(TFrmImages& w, int open) : w_(w), open_(open) {}
        // Stays kNone when the menu closes for another reason, which ends the loop.
        int Next = NCZone::kNone;

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() != QEvent::MouseMove)
                return false;
            const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
            const int zone = GetNCHitZone(global, w_.FrameMetrics(), w_.titleMenuRects_);
            const int next = TitleMenuToSwitchTo(zone, true, open_, w_.settings_.UiTheater.TitleBarMenu,
                                                 w_.settings_.UiTheater.StandardFrame);
            if (next != NCZone::kNone) {
                // Stored before the close, because the loop reads it as soon as the popup returns.
                Next = next;
                if (auto* menu = qobject_cast<QMenu*>(watched))
                    menu->close();
            }
            // The move is passed on, so the menu still highlights its own entries.
            return false;
        }

    private:
        TFrmImages& w_;
        int open_;
    };
    while (zone != NCZone::kNone) {
        const auto index = std::size_t(std::find(std::begin(kTitleZones), std::end(kTitleZones), zone)
                                       - std::begin(kTitleZones));
        // A zone that isn't a title gives the index past the end, 4, and opens nothing.
        if (index >= std::size(kTitleZones))
            return;
        vcl::TPopupMenu* menu = TopMenuPopup(kinds[index]);
        // Made anew for each title, as it holds the zone that is open now.
        HoverSwitch hover(*this, zone);
        QMenu* shown = menu->Items()->SubMenu();
        if (shown)
            shown->installEventFilter(&hover);
        const QRect& title = titleMenuRects_[index];
        // QRect's bottom() is the last row inside: a title at top 6 and 16 high ends at 21, so the
        // menu opens at 22, directly below.
        parts_.Popup().MyPopup(menu, title.left(), true, false, title.bottom() + 1);
        if (shown)
            shown->removeEventFilter(&hover);
        zone = hover.Next;
    }
}
