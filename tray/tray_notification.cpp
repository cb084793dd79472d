// The song notification: the tray form shown near the screen's corner (or centred) with the
// playing song, its rating and the album's thumbnail, animated by the 50 ms timer.

#include "drawing/bitmap_loading.h"
#include "drawing/colors.h"
#include "drawing/layered_windows.h"
#include "drawing/resampler.h"
#include "drawing/text_output.h"
#include "foundation/files/wide_paths.h"
#include "foundation/process/environment.h"
#include "foundation/text/formatting.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/image_controls.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/timer.h"
#include "platform/vcl/tray_icon.h"
#include "platform/vcl/window_system.h"
#include "tray/tray_form.h"

#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QWidget>

#include <functional>

namespace {

constexpr int kPictureSize = 72;
constexpr int kIconSize = 16;

// The font is taken by value, so setting its colour leaves the caller's font alone. The Qt widget
// takes its text colour from the palette, which is why it is set there too.
void styleLabel(vcl::TLabel* label, vcl::TFont font, vcl::TColor color)
{
    font.Color = color;
    QLabel* widget = label->Label();
    widget->setFont(font.ToQFont());
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, vcl::ToQColor(color));
    widget->setPalette(palette);
}

// Runs the callback on a mouse press and swallows the event, so the control under the pointer
// never sees it. Other events pass through unchanged.
class PressFilter : public QObject {
public:
    PressFilter(std::function<void()> pressed, QObject* parent)
        : QObject(parent), pressed_(std::move(pressed))
    {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            pressed_();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> pressed_;
};

QString elidedTo(const vcl::TFont& font, const QString& text, int width)
{
    vcl::TCanvas canvas;
    canvas.Font = font;
    return ElideText(text, canvas, width, true, false);
}

}  // namespace

void TfrmZorvaneTray::createNotificationControls()
{
    shpBkgnd = new vcl::TShape(this);
    shpBkgnd->Name = QStringLiteral("shpBkgnd");
    // Each control is given its bounds before its parent: a control placed without them is
    // sized to its contents, and measuring a label's text loads the whole font database, which
    // the tray's icon does not need (it waits until a notification or the menu shows).
    shpBkgnd->SetBounds(0, 0, kClientWidth, kClientHeight);
    shpBkgnd->SetParent(this);
    auto label = [this](const char* name, int left, int top, int width, bool centred) {
        auto* l = new vcl::TLabel(this);
        l->Name = QString::fromLatin1(name);
        l->SetBounds(left, top, width, 16);
        l->SetParent(this);
        l->SetCentered(centred);
        return l;
    };
    // 252 - 72 - 8 = 172: the labels start at 4 and end at 176, just short of the picture at 180.
    // The four rows are 17 pixels apart, and the last ends at 70 of 73.
    const int textWidth = kClientWidth - kPictureSize - 8;
    lblTrackNum = label("lblTrackNum", 2, 3, 18, false);
    lblTrackNum->Label()->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblSongTitle = label("lblSongTitle", 22, 3, textWidth - 20, true);
    lblArtist = label("lblArtist", 4, 20, textWidth, false);
    lblAlbumName = label("lblAlbumName", 4, 37, textWidth, false);
    lblSongRating = label("lblSongRating", 4, 54, textWidth, true);
    // Shares the row at 54 with the rating and stays hidden, though fillNotificationTexts still
    // sets its text.
    lblSongDuration = label("lblSongDuration", 4, 54, 40, false);
    lblSongDuration->SetVisible(false);
    imgAlbum = new vcl::TImage(this);
    imgAlbum->Name = QStringLiteral("imgAlbum");
    imgAlbum->SetBounds(kClientWidth - kPictureSize, 0, kPictureSize, kPictureSize);
    imgAlbum->SetParent(this);
    imgAlbum->SetCenter(true);
    // A press anywhere on the window, its picture or its labels hides it.
    auto* filter = new PressFilter([this] { HideNotification(); }, Widget());
    Widget()->installEventFilter(filter);
    // The search also goes into nested widgets, but it sees only those that exist now: a control
    // created after this loop would not hide the window when pressed.
    for (QWidget* child : Widget()->findChildren<QWidget*>())
        child->installEventFilter(filter);
}

// Read afresh for each step, so a change of resolution or work area counts at the next tick. An
// empty work area is reported as missing rather than passed on as a usable one.
tray::TNotificationScreen TfrmZorvaneTray::notificationScreen() const
{
    tray::TNotificationScreen screen;
    screen.Width = vcl::ScreenWidth();
    screen.Height = vcl::ScreenHeight();
    const vcl::TMonitor primary = vcl::Monitors(0);
    screen.WorkArea = primary.WorkareaRect;
    screen.HasWorkArea = primary.WorkareaRect.Width() > 0 && primary.WorkareaRect.Height() > 0;
    return screen;
}

// Colours, picture and tray icon are refreshed on each call, even if no window is to appear; only
// then is it decided whether to show. Forced overrides the mode "Off", but neither a false Show
// nor a theater in front.
void TfrmZorvaneTray::ShowSongNotification(bool Forced, bool KeepShown, bool Show)
{
    try {
        note_.Forced = Forced;
        note_.KeepShown = KeepShown;

        const bool transparent = mnTransparentBkgnd->Checked();
        const vcl::TColor snapBack = vcl::TColor(gTrayNowPlaying.Int32(TCommandRecord::kBackColor));
        const vcl::TColor snapText = vcl::TColor(gTrayNowPlaying.Int32(TCommandRecord::kTextColor));
        vcl::TColor back, text;
        vcl::TPen pen;
        if (transparent) {
            // The same colour that applyOpacity passes as the key; the two must match for the
            // background to disappear. The pen takes it too, so no outline remains.
            back = vcl::RGB(tray::kTransparentRed, tray::kTransparentGreen, tray::kTransparentBlue);
            text = DarkenColor(snapText, 128, true);
            pen.Color = back;
        } else {
            back = snapBack;
            text = snapText;
            pen.Color = DarkenColor(text, 60, false);
        }
        vcl::TBrush brush;
        brush.Color = back;
        shpBkgnd->SetBrush(brush);
        shpBkgnd->SetPen(pen);
        SetColor(back);
        // Set before the labels are styled and the texts filled in, since both work from this
        // font.
        Font.Color = text;
        vcl::TFont bold = Font;
        bold.Style = vcl::fsBold;
        for (vcl::TLabel* l : {lblArtist, lblAlbumName, lblTrackNum, lblSongDuration, lblSongRating})
            styleLabel(l, Font, text);
        styleLabel(lblSongTitle, bold, text);

        loadAlbumPicture();

        const bool theaterInFront = gTrayNowPlaying.Byte(TCommandRecord::kTheaterActive) != 0;
        if (!Show || (!Forced && note_.NotifyMode == tray::kNotifyOff) || theaterInFront)
            return;
        fillNotificationTexts();
        // While the timer runs, only the contents change and the animation goes on from where it
        // is. Setting Tag back to 1 then would start it over in mid-course.
        if (!tmNewSongTimer->Enabled()) {
            note_.Tag = 1;
            note_.TimerRunning = true;
            tmNewSongTimer->SetEnabled(true);
        }
    } catch (...) {
        // A notification that cannot be prepared is not shown.
    }
}

// On failure the previous picture and tray icon both stay, so the two keep showing the same album.
bool TfrmZorvaneTray::loadAlbumPicture()
{
    const QString key = MakeValidFileName(gTrayNowPlaying.Text(TCommandRecord::kAlbumKey), false);
    QString file = gThumbsDir + QLatin1Char('/') + key + QStringLiteral(".jpg");
    // The empty key is tested on its own, as it would otherwise name a file called just ".jpg".
    if (key.isEmpty() || !QFileInfo(file).isFile())
        file = gGraphicsDir + QStringLiteral("/EmptyCD.jpg");
    const std::unique_ptr<TBitmap32> picture
        = LoadSizedImage(file, kPictureSize, kPictureSize, 0, 20, 20, false, sfLinear, 1.0, 0.0);
    if (!picture || picture->Image().isNull())
        return false;
    imgAlbum->SetPicture(picture->Image());
    QImage icon(kIconSize, kIconSize, QImage::Format_RGB32);
    // A new QImage has undefined contents, so it is filled before drawing; transparent parts of
    // the picture come out black.
    icon.fill(Qt::black);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(0, 0, kIconSize, kIconSize), picture->Image());
    // Painting has to be finished before the image is handed on.
    painter.end();
    trayIcon->SetIcon(icon);
    return true;
}

void TfrmZorvaneTray::fillNotificationTexts()
{
    const int track = gTrayNowPlaying.Int32(TCommandRecord::kTrackNumber);
    lblTrackNum->SetCaption(track > 0 ? QString::number(track) : QString());
    vcl::TFont bold = Font;
    bold.Style = vcl::fsBold;
    // Measured in bold because the title is drawn in bold, which is wider; the plain font would
    // let long titles run over. Its label is 152 wide, so 148 remain for the text.
    lblSongTitle->SetCaption(
        elidedTo(bold, gTrayNowPlaying.Text(TCommandRecord::kSongTitle), lblSongTitle->Width() - 4));
    lblArtist->SetCaption(
        elidedTo(Font, gTrayNowPlaying.Text(TCommandRecord::kSongArtist), lblArtist->Width() - 4));
    lblAlbumName->SetCaption(
        elidedTo(Font, gTrayNowPlaying.Text(TCommandRecord::kAlbumName), lblAlbumName->Width() - 4));
    lblSongDuration->SetCaption(
        FormatDuration(gTrayNowPlaying.Int32(TCommandRecord::kSongLength), false, true, false));
    updateRating();
}

void TfrmZorvaneTray::updateRating()
{
    const int rating = gTrayNowPlaying.Int32(TCommandRecord::kRating);
    // The number of stars is the rating plus 2: -1 gives one, 0 gives two and 3 gives five.
    // Anything below -1 leaves the label empty.
    lblSongRating->SetCaption(rating >= -1 ? QString(rating + 2, QLatin1Char('*')) : QString());
}

void TfrmZorvaneTray::tmNewSongTimerTimer()
{
    // Repeated at each tick, so a rating changed in the snapshot shows up while the window is
    // still visible.
    updateRating();
    const tray::TNotificationEffects effects = tray::NotificationStep(
        note_, notificationScreen(), designWidth_, designHeight_, tmNewSongTimer->Interval());
    applyNotificationEffects(effects);
}

void TfrmZorvaneTray::HideNotification()
{
    applyNotificationEffects(tray::HideNotification(note_, notificationScreen()));
}

// Carries out what a step decided: the effects say what to do, and note_ holds the position and
// size. Bounds and opacity come before show, so the window does not flash up at its old place or
// strength.
void TfrmZorvaneTray::applyNotificationEffects(const tray::TNotificationEffects& effects)
{
    if (!note_.TimerRunning)
        tmNewSongTimer->SetEnabled(false);
    // A width or height of 0 in the state means "not set", and the window keeps its present one.
    if (effects.Moved || effects.Placed)
        SetBounds(note_.Left, note_.Top, note_.Width > 0 ? note_.Width : Width(),
                  note_.Height > 0 ? note_.Height : Height());
    // A negative opacity means no change.
    if (effects.Opacity >= 0)
        applyOpacity(effects.Opacity, effects.WithKey);
    if (effects.Placed) {
        Widget()->show();
        vcl::RaiseWindow(*Widget());
    }
    if (effects.Hidden)
        Widget()->hide();
}

void TfrmZorvaneTray::applyOpacity(int alpha, bool withKey)
{
    if (withKey && mnTransparentBkgnd->Checked())
        SetLayeredAttributes(
            *Widget(), alpha,
            vcl::RGB(tray::kTransparentRed, tray::kTransparentGreen, tray::kTransparentBlue));
    else
        SetLayeredAlpha(*Widget(), alpha);
}
