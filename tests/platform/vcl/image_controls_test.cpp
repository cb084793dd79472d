// TImage and TPaintBox: what reaches the screen is what the control holds or paints.

#include "platform/vcl/image_controls.h"

#include "platform/vcl/forms.h"

#include "tests/support/files.h"
#include "tests/support/widget_input.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

using namespace vcl;

// A 20 x 10 picture: left half red, right half blue.
QImage twoColours()
{
    // The colour border lies between columns 9 and 10, so a probed pixel tells which part of the
    // picture landed there and at what scale.
    QImage picture(20, 10, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    for (int y = 0; y < 10; ++y)
        for (int x = 10; x < 20; ++x)
            picture.setPixelColor(x, y, Qt::blue);
    return picture;
}

using zv::test::leftClick;

}  // namespace

TEST(ImageControls, AnImageIsDrawnWhereItsModePutsIt)
{
    struct Case {
        const char* mode;
        bool stretch;
        bool center;
        TRect rect;
        // A pixel of the control and the colour expected there (clNone: the form's own).
        QPoint probe;
        TColor colour;
    };
    // Centring leaves (60 - 20) / 2 = 20 and (40 - 10) / 2 = 15 as the corner, so probe 25,20 is
    // picture pixel 5,5, red. Stretching triples the width, so x = 45 comes from column 15, blue,
    // and x = 5 from column 1, red.
    const Case cases[] = {
        {"top-left", false, false, Bounds(0, 0, 20, 10), {15, 5}, clBlue},
        {"top-left leaves the rest", false, false, Bounds(0, 0, 20, 10), {30, 20}, clNone},
        {"centred", false, true, Bounds(20, 15, 20, 10), {25, 20}, clRed},
        {"stretched", true, false, Bounds(0, 0, 60, 40), {45, 35}, clBlue},
        {"stretch wins over centre", true, true, Bounds(0, 0, 60, 40), {5, 35}, clRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        TForm form(nullptr);
        form.SetClientSize(100, 100);
        form.SetColor(clWhite);
        auto* image = new TImage(&form);
        image->SetParent(&form);
        image->SetBounds(0, 0, 60, 40);
        image->SetPicture(twoColours());
        image->SetStretch(c.stretch);
        image->SetCenter(c.center);
        form.Show();
        // The show and layout events must be handled before the control is grabbed.
        QApplication::processEvents();
        EXPECT_EQ(image->PictureRect(), c.rect);
        // The probes are logical coordinates of the control, which match the pixels of the grabbed
        // image only at a device pixel ratio of 1.
        const QImage shown = image->Widget()->grab().toImage();
        EXPECT_EQ(FromQColor(shown.pixelColor(c.probe)), c.colour == clNone ? clWhite : c.colour);
    }
}

TEST(ImageControls, AnUnreadableFileKeepsThePicture)
{
    TImage image(nullptr);
    image.SetPicture(twoColours());
    // The name promises a PNG but the content is plain text, so the load has to fail on the
    // content; the next path fails because nothing is there.
    const QString text = zv::test::writeFile(QStringLiteral("not a picture.png"), "text");
    EXPECT_FALSE(image.LoadFromFile(text));
    EXPECT_FALSE(image.LoadFromFile(QStringLiteral("/nowhere/at all.png")));
    // Checked after both failures: neither a bad nor a missing file may clear or replace the
    // picture.
    EXPECT_EQ(image.Picture(), twoColours());
    // The empty file only provides a path, which the save below fills with a real PNG.
    const QString file = zv::test::writeFile(QStringLiteral("picture.png"), QByteArray());
    QImage small(4, 3, QImage::Format_ARGB32);
    small.fill(Qt::green);
    ASSERT_TRUE(small.save(file));
    EXPECT_TRUE(image.LoadFromFile(file));
    // The size differs from the 20 x 10 of the earlier picture, so a load that reported success
    // without replacing it would show here.
    EXPECT_EQ(image.Picture().size(), QSize(4, 3));
}

TEST(ImageControls, APaintBoxShowsWhatOnPaintDrawsOnItsCanvas)
{
    TForm form(nullptr);
    form.SetClientSize(100, 100);
    auto* box = new TPaintBox(&form);
    box->SetParent(&form);
    box->SetBounds(10, 10, 50, 30);
    box->SetColor(clYellow);
    QSize canvasSize;
    // Runs while the box paints. It fills only the left 25 of 50 columns, so the right half shows
    // what the canvas held before the handler drew.
    box->OnPaint = [&](TComponent* sender) {
        auto* self = static_cast<TPaintBox*>(sender);
        canvasSize = self->Canvas().Image()->size();
        self->Canvas().Brush.Color = clGreen;
        self->Canvas().FillRect(Rect(0, 0, 25, 30));
    };
    form.Show();
    QApplication::processEvents();
    const QImage shown = box->Widget()->grab().toImage();
    EXPECT_EQ(canvasSize, QSize(50, 30));
    EXPECT_EQ(FromQColor(shown.pixelColor(5, 5)), clGreen);
    EXPECT_EQ(FromQColor(shown.pixelColor(40, 5)), clYellow) << "cleared to the box's colour first";
    // Painting to an image takes the same path as far as the background goes: the pixel the
    // handler left alone has the colour seen on screen.
    EXPECT_EQ(box->PaintToImage().pixelColor(40, 5), shown.pixelColor(40, 5));
}

TEST(ImageControls, ALeftClickInsideRunsOnClick)
{
    TForm form(nullptr);
    form.SetClientSize(100, 100);
    auto* image = new TImage(&form);
    image->SetParent(&form);
    image->SetBounds(0, 0, 40, 40);
    auto* box = new TPaintBox(&form);
    box->SetParent(&form);
    box->SetBounds(50, 0, 40, 40);
    QStringList clicks;
    image->OnClick = [&](TComponent*) { clicks << QStringLiteral("image"); };
    box->OnClick = [&](TComponent*) { clicks << QStringLiteral("box"); };
    form.Show();
    QApplication::processEvents();
    // Click positions are relative to the widget they are sent to: 5,5 in the box is 55,5 in the
    // form.
    leftClick(image->Widget(), {10, 10});
    leftClick(box->Widget(), {5, 5});
    // Released outside the control: no click.
    leftClick(image->Widget(), {60, 10});
    // The last click, at 60,10 of the image, lies over the box in form coordinates, yet neither
    // control may report it.
    EXPECT_EQ(clicks, (QStringList {QStringLiteral("image"), QStringLiteral("box")}));
}

TEST(ImageControls, AStretchedPictureIsScaledWithItsFilterOnce)
{
    TImage image(nullptr);
    image.SetBounds(0, 0, 60, 40);
    image.SetStretch(true);
    image.SetPicture(twoColours());
    EXPECT_EQ(image.StretchFilter(), TImageStretchFilter::Nearest);
    // Nearest is the filter a new image starts with, and it must match Qt's fast scaling pixel for
    // pixel.
    EXPECT_EQ(image.DrawnPicture(),
              twoColours().scaled(60, 40, Qt::IgnoreAspectRatio, Qt::FastTransformation));

    int scalings = 0;
    QImage marked(60, 40, QImage::Format_ARGB32);
    marked.fill(Qt::green);
    // The resampler returns a plain green picture, which cannot be mistaken for the result of the
    // built-in scaling, and counts its calls.
    image.SetSmoothResampler([&](const QImage& picture, QSize size) {
        ++scalings;
        // Also holds on the second scaling: it starts from the original picture again, not from
        // the 60 x 40 result, so quality is not lost from size to size.
        EXPECT_EQ(picture, twoColours());
        return marked.scaled(size);
    });
    image.SetStretchFilter(TImageStretchFilter::Smooth);
    EXPECT_EQ(image.DrawnPicture(), marked);
    EXPECT_EQ(image.DrawnPicture(), marked);
    EXPECT_EQ(scalings, 1) << "kept for the next paint";
    image.SetBounds(0, 0, 30, 20);
    // Asking for the drawn picture is what brings the second scaling about, so this line has to
    // come before the count is checked.
    EXPECT_EQ(image.DrawnPicture().size(), QSize(30, 20));
    EXPECT_EQ(scalings, 2) << "a new size scales again";
    image.SetStretch(false);
    // The smooth filter is still set here; without stretching it has no effect.
    EXPECT_EQ(image.DrawnPicture(), twoColours()) << "unstretched pictures are drawn as they are";
}

TEST(ImageControls, ADoubleClickIsOneClickAndOneDoubleClick)
{
    TForm form(nullptr);
    form.SetClientSize(100, 100);
    auto* image = new TImage(&form);
    image->SetParent(&form);
    image->SetBounds(0, 0, 40, 40);
    QStringList events;
    image->OnClick = [&](TComponent*) { events << QStringLiteral("click"); };
    image->OnDblClick = [&](TComponent*) { events << QStringLiteral("double"); };
    form.Show();
    QApplication::processEvents();
    QWidget* widget = image->Widget();
    const QPointF at(10, 10);
    // Qt reports a double click as press, release, double click, release. This call delivers the
    // first pair and the two events below the second.
    leftClick(widget, at.toPoint());
    QMouseEvent twice(QEvent::MouseButtonDblClick, at, widget->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &twice);
    // This release follows a double click rather than a press, so it must not count as another
    // click.
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
    // An ordinary click afterwards counts again, so the double click leaves no state behind that
    // swallows it.
    leftClick(widget, at.toPoint());
    EXPECT_EQ(events,
              (QStringList {QStringLiteral("click"), QStringLiteral("double"), QStringLiteral("click")}));
}
