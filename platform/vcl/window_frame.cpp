#include "platform/vcl/window_frame.h"

#include <QEvent>
#include <QWidget>

namespace vcl {
namespace {

// Re-applies a wanted frame once the window system has put a frame around the window.
class FrameKeeper final : public QObject {
public:
    FrameKeeper(QWidget& window, const QRect& frame, bool keepSize)
        : QObject(&window), window_(window), frame_(frame), keepSize_(keepSize)
    {
        setObjectName(kName);
        window.installEventFilter(this);
    }
    static constexpr const char* kName = "vcl-frame-keeper";

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::Move && type != QEvent::Resize && type != QEvent::Show)
            return false;
        const QMargins margins = FrameMargins(window_);
        if (margins.isNull())
            return false;
        window_.removeEventFilter(this);
        if (!keepSize_)
            window_.resize(frame_.size().shrunkBy(margins));
        window_.move(frame_.topLeft());
        deleteLater();
        return false;
    }

private:
    QWidget& window_;
    QRect frame_;
    bool keepSize_;
};

}  // namespace

QMargins FrameMargins(const QWidget& window)
{
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                    frame.bottom() - client.bottom());
}

QRect NormalFrameGeometry(const QWidget& window)
{
    const bool away
        = window.windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen);
    if (away && window.normalGeometry().isValid())
        return window.normalGeometry().marginsAdded(FrameMargins(window));
    return window.frameGeometry();
}

void SetFrameGeometry(QWidget& window, const QRect& frame)
{
    const QMargins margins = FrameMargins(window);
    // Before the window is framed its frame reads as its client area, so a frame of the client's
    // size is a caller keeping the size it read (centring a dialog before it shows): once a
    // window manager frames it, only its place is kept, or the frame would cut into its client.
    const bool keepSize = margins.isNull() && frame.size() == window.size();
    window.resize(frame.size().shrunkBy(margins).expandedTo(QSize(0, 0)));
    window.move(frame.topLeft());
    // Only the latest wanted frame counts.
    for (QObject* keeper :
         window.findChildren<QObject*>(QString::fromLatin1(FrameKeeper::kName), Qt::FindDirectChildrenOnly)) {
        window.removeEventFilter(keeper);
        delete keeper;
    }
    if (margins.isNull() && window.isWindow())
        new FrameKeeper(window, frame, keepSize);
}

}  // namespace vcl
