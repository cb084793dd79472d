// zv-screenshot-probe: shows an owner-drawn form on the X server of DISPLAY, paints a
// rectangle and text into its front picture, presents it, then reads back what the server
// shows and compares it with the front picture. Exit 0 when every pixel matches, 1 when not
// (the two pictures are written beside the given output prefix), 2 when no window could be
// shown.
#include "platform/vcl/forms.h"
#include "platform/vcl/surface.h"
#include "tests/support/event_pump.h"
#include "tests/support/test_font.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QWindow>

#include <cstdio>

namespace {

bool pumpUntil(const std::function<bool()>& done)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 10000)
        zv::test::waitForEvents(20);
    return done();
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString prefix = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshot");
    const QString family = zv::test::loadTestFont();
    vcl::TForm form(nullptr, QStringLiteral("TfrmProbe"));
    form.SetBorderStyle(vcl::bsNone);
    vcl::TOwnerDrawSurface* surface = form.CreateSurface();
    form.SetBounds(60, 40, 240, 120);
    form.Show();
    if (!pumpUntil(
            [&] { return form.Widget()->windowHandle() && form.Widget()->windowHandle()->isExposed(); })) {
        std::fprintf(stderr, "the window was never shown\n");
        return 2;
    }
    vcl::TCanvas& canvas = surface->Canvas();
    canvas.Brush.Color = vcl::clNavy;
    canvas.FillRect(vcl::Rect(0, 0, 240, 120));
    canvas.Pen.Color = vcl::clYellow;
    canvas.Brush.Color = vcl::RGB(200, 30, 40);
    canvas.Rectangle(10, 10, 110, 70);
    canvas.Font.Name = family;
    canvas.Font.Size = 12;
    canvas.Font.Color = vcl::clWhite;
    canvas.Brush.Style = vcl::TBrushStyle::bsClear;
    canvas.TextOut(120, 30, QStringLiteral("Zorvane"));
    surface->PresentAll();
    QImage shown;
    const QImage painted = surface->Front().convertToFormat(QImage::Format_RGB32);
    // The server may need a moment to show the last present.
    pumpUntil([&] {
        const QPoint origin = surface->mapToGlobal(QPoint(0, 0));
        shown = form.Widget()
                    ->screen()
                    ->grabWindow(0, origin.x(), origin.y(), 240, 120)
                    .toImage()
                    .convertToFormat(QImage::Format_RGB32);
        return shown == painted;
    });
    if (shown == painted)
        return 0;
    painted.save(prefix + QStringLiteral("-painted.png"));
    shown.save(prefix + QStringLiteral("-shown.png"));
    std::fprintf(stderr, "the pixels shown differ from the pixels painted\n");
    return 1;
}
