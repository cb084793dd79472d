// The mouse watch on a paint box: a drag's press, moves and release in the widget's
// coordinates with the buttons held, a move past the widget's edge still reported while the
// button is held, and the right button told from the left.

#include "platform/vcl/mouse_watch.h"

#include "platform/vcl/forms.h"
#include "platform/vcl/image_controls.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

void sendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

QString describeMouse(const char* kind, const vcl::TMouseInfo& info)
{
    return QStringLiteral("%1 %2 %3 %4,%5")
        .arg(QLatin1String(kind))
        .arg(info.Button)
        .arg(info.Buttons)
        .arg(info.X)
        .arg(info.Y);
}

TEST(MouseWatch, ReportsADragInTheWidgetsCoordinatesWithTheButtonsHeld)
{
    vcl::TForm form(nullptr);
    vcl::TPaintBox box(&form);
    box.SetParent(&form);
    box.SetBounds(10, 10, 100, 50);
    QStringList seen;
    auto* watch = new vcl::TMouseWatch(box.Widget());
    watch->OnMouseDown = [&](const vcl::TMouseInfo& info) { seen << describeMouse("down", info); };
    watch->OnMouseMove = [&](const vcl::TMouseInfo& info) { seen << describeMouse("move", info); };
    watch->OnMouseUp = [&](const vcl::TMouseInfo& info) { seen << describeMouse("up", info); };

    QWidget* widget = box.Widget();
    sendMouse(widget, QEvent::MouseMove, {5, 6}, Qt::NoButton, Qt::NoButton);
    sendMouse(widget, QEvent::MouseButtonPress, {20, 30}, Qt::LeftButton, Qt::LeftButton);
    sendMouse(widget, QEvent::MouseMove, {140, -8}, Qt::NoButton, Qt::LeftButton);
    sendMouse(widget, QEvent::MouseButtonRelease, {140, -8}, Qt::LeftButton, Qt::NoButton);
    sendMouse(widget, QEvent::MouseButtonPress, {1, 2}, Qt::RightButton, Qt::RightButton);
    const QStringList expected
        = {"move 1 0 5,6", "down 1 1 20,30", "move 1 1 140,-8", "up 1 0 140,-8", "down 2 2 1,2"};
    EXPECT_EQ(seen, expected);
}

}  // namespace
