// The picture pane: which pictures it lists and shows, how it fits them, its filters over time,
// its clicks and its retry after a picture that cannot be read.

#include "studio/pictures/folder_image_pane.h"

#include "drawing/resampler.h"
#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/image_controls.h"
#include "platform/vcl/scroll_box.h"
#include "platform/vcl/timer.h"
#include "tests/studio/pictures/fake_picture_host.h"
#include "tests/studio/pictures/picture_files.h"
#include "tests/support/files.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <memory>

namespace {

using vcl::TImageStretchFilter;

// A picture whose left half is red and right half blue, with a fine grey grid on the left half
// so that the nearest and the Lanczos filter draw it differently.
QImage picturePattern(int width, int height)
{
    // RGB32 has no alpha channel, so a pixel differs between files only by its colour and by what
    // JPEG coding does to it.
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // The blue part starts at width / 2: column 10 of a 20 pixel wide picture, column 300 of a 600
    // pixel wide one.
    for (int y = 0; y < height; ++y)
        for (int x = width / 2; x < width; ++x)
            picture.setPixelColor(x, y, Qt::blue);
    // Grey covers rows 0, 4, 8 and so on, across the left quarter: columns 0 to 149 at 600 wide.
    // The second quarter stays plain red, and the colour checks on a grabbed box rely on that.
    for (int y = 0; y < height; y += 4)
        for (int x = 0; x < width / 4; ++x)
            picture.setPixelColor(x, y, Qt::gray);
    return picture;
}

// Each test gets its own pane in a shown form, over a real folder of pictures. Time moves when a
// test advances the fake clock, so delays can be checked to the millisecond without waiting.
class FolderImagePaneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Writing a .keep file gives the test an existing folder without putting a picture in it;
        // the folder's path is then taken from the file's.
        folder
            = QFileInfo(zv::test::writeFile(QStringLiteral("pictures/.keep"), QByteArray())).absolutePath();
        host.folder = folder;
        form = std::make_unique<vcl::TForm>(nullptr);
        form->SetClientSize(400, 300);
        pane = new TFolderImagePane(form.get(), host);
        pane->SetParent(form.get());
        // Controls take 48 pixels at the top: the scroll box is 300 x 200.
        pane->SetBounds(0, 0, 300, 248);
        // Counts requests for the editor instead of opening one.
        pane->OnEditImage = [this](vcl::TComponent*) { ++edits; };
        form->Show();
        // Handles the events that showing the form has queued, so that a test starts from a
        // settled layout.
        QApplication::processEvents();
    }

    QString writePicture(const QString& name, QSize size, const char* format)
    {
        const QString path = folder + u'/' + name;
        // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void. The
        // path is returned even when saving failed.
        EXPECT_TRUE(savePictureFile(picturePattern(size.width(), size.height()), path, format))
            << name.toStdString();
        return path;
    }

    // The changed button is always the left one; buttons holds those still down after the event.
    // That is why a press passes the left button and a release passes none.
    void sendMouse(QEvent::Type type, Qt::MouseButtons buttons)
    {
        QWidget* widget = pane->FolderImage->Widget();
        const QPointF at(5, 5);
        QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        // sendEvent delivers the event before it returns, so a test can check the pane or advance
        // the clock right after it.
        QApplication::sendEvent(widget, &event);
    }
    void click()
    {
        sendMouse(QEvent::MouseButtonPress, Qt::LeftButton);
        sendMouse(QEvent::MouseButtonRelease, Qt::NoButton);
    }
    void doubleClick()
    {
        // Qt reports a double click as press, release, double click, release. The pane therefore
        // sees a whole single click first and cannot yet know that more will follow.
        click();
        sendMouse(QEvent::MouseButtonDblClick, Qt::LeftButton);
        sendMouse(QEvent::MouseButtonRelease, Qt::NoButton);
    }

    // Members are destroyed in reverse order: the form goes before the host and the clock, which
    // were there before the pane was created. Keep both declared above it.
    vcl::FakeClock clock;
    QString folder;
    TFakePictureHost host;
    std::unique_ptr<vcl::TForm> form;
    TFolderImagePane* pane = nullptr;
    int edits = 0;
};

TEST_F(FolderImagePaneTest, ListsPicturesMaskAfterMaskButShowsOnlyJpegAndBitmaps)
{
    const QString jpeg = writePicture(QStringLiteral("c.JPG"), {20, 10}, "JPEG");
    const QString jpeg2 = writePicture(QStringLiteral("d.jpeg"), {20, 10}, "JPEG");
    const QString bitmap = writePicture(QStringLiteral("e.bmp"), {20, 10}, "BMP");
    writePicture(QStringLiteral("b.png"), {20, 10}, "PNG");
    writePicture(QStringLiteral("a.gif"), {20, 10}, "GIF");
    zv::test::writeFile(QStringLiteral("pictures/notes.txt"), "text");

    // The names run against the alphabet on purpose: sorted by name alone, a.gif would come first
    // and c.JPG third. The capital JPG also has to match, and neither notes.txt nor .keep may
    // appear.
    pane->UpdateFolderImage(folder);
    EXPECT_EQ(pane->cbImages->Items(),
              (QStringList {QStringLiteral("c.JPG"), QStringLiteral("d.jpeg"), QStringLiteral("e.bmp"),
                            QStringLiteral("b.png"), QStringLiteral("a.gif")}));

    struct Case {
        const char* name;
        QString shownPath;  // empty: nothing shown
        // An empty caption differs from nullptr: for the GIF the panel is visible but blank, and
        // the hint label speaks instead.
        const char* noPicture;  // caption of the "no picture" panel; nullptr: hidden
        bool gifHint;
    };
    // Shown and unshown pictures alternate, so each step has to undo what the one before left in
    // the panel, the labels and the shown path.
    const Case cases[] = {
        {"c.JPG", jpeg, nullptr, false},   {"b.png", {}, "sorry, no picture found", false},
        {"d.jpeg", jpeg2, nullptr, false}, {"a.gif", {}, "", true},
        {"e.bmp", bitmap, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pane->cbImages->SetItemIndex(pane->cbImages->Items().indexOf(QString::fromUtf8(c.name)));
        // The pane holds names and asks the host for the path; the fake host records each name it
        // is asked for.
        EXPECT_EQ(host.rowsAsked.last(), QString::fromUtf8(c.name));
        EXPECT_EQ(pane->ShownImagePath(), c.shownPath);
        EXPECT_EQ(pane->pnlNoPicture->Visible(), c.noPicture != nullptr);
        if (c.noPicture) {
            EXPECT_EQ(pane->pnlNoPicture->Caption(), QString::fromUtf8(c.noPicture));
        }
        EXPECT_EQ(pane->lblImageHint->Visible(), c.gifHint);
        // Comparing with gifHint tests both directions: the other pictures must not keep the GIF
        // text in the hidden label.
        EXPECT_EQ(pane->lblImageHint->Caption().startsWith(
                      QLatin1String("GIF files must be converted to JPG first")),
                  c.gifHint);
        if (c.shownPath.isEmpty()) {
            EXPECT_EQ(pane->lblImageDim->Caption(), QString());
            EXPECT_EQ(pane->lblImageSize->Caption(), QString());
        } else {
            EXPECT_TRUE(pane->FolderImage->Visible());
            EXPECT_EQ(pane->lblImageDim->Caption(), QStringLiteral("Width: 20  Height: 10"));
            // Even at four bytes a pixel the 20 x 10 bitmap has just 800 bytes of pixels, so a
            // file below 1024 bytes reads 1 KB and not 0.
            EXPECT_EQ(pane->lblImageSize->Caption(), QStringLiteral("Size: 1 KB"));
            EXPECT_TRUE(pane->FolderImage->Hint().startsWith(
                QStringLiteral("Filename: %1\nFilesize: 1 KB\nDimensions: 20 x 10")
                    .arg(QString::fromUtf8(c.name))));
        }
    }
}

TEST_F(FolderImagePaneTest, AFittedPictureIsDrawnWhereTheLayoutPutsIt)
{
    writePicture(QStringLiteral("large.jpg"), {600, 600}, "JPEG");
    pane->UpdateFolderImage(folder);
    // Fatal checks, since the numbers below hold for a 300 x 200 box only.
    ASSERT_EQ(pane->ImageScrollbox->ClientWidth(), 300);
    ASSERT_EQ(pane->ImageScrollbox->ClientHeight(), 200);
    // The height limits the picture: 200 / 600 shrinks it to 200 x 200, and (300 - 200) / 2 leaves
    // 50 pixels at the left. Decoding at 2/8 would give 150 pixels, too few for 200; 3/8 gives
    // 225.
    EXPECT_EQ(pane->FolderImage->BoundsRect(), vcl::Bounds(50, 0, 200, 200));
    EXPECT_EQ(pane->FolderImage->DrawnPicture().size(), QSize(200, 200));
    // Decoded at the decoder's smallest scale that covers the shown size (3/8), not resampled.
    EXPECT_EQ(pane->FolderImage->Picture().size(), QSize(225, 225));
    // The label tells the file's own size, although the decoded picture is just 225 pixels wide.
    EXPECT_EQ(pane->lblImageDim->Caption(), QStringLiteral("Width: 600  Height: 600"));
    EXPECT_FALSE(pane->ImageScrollbox->HorzScrollBarShowing());

    const QImage shown = pane->ImageScrollbox->Widget()->grab().toImage();
    // The box's x = 20 lies left of the picture's edge at 50. Further on, x = 240 is picture
    // column (240 - 50) * 3 = 570, in the blue half, and x = 120 is column 210, red beyond the
    // grey rows. The limits are loose because JPEG shifts colours slightly.
    EXPECT_NE(shown.pixelColor(20, 100), QColor(Qt::red)) << "left of the picture: the box";
    EXPECT_GT(shown.pixelColor(240, 100).blue(), 240) << "the picture's right half";
    EXPECT_GT(shown.pixelColor(120, 100).red(), 200) << "the picture's left half";

    // "Fit" off: the natural size, scrolled.
    pane->btnShowImageStretchedClick();
    EXPECT_FALSE(pane->Fit());
    EXPECT_FALSE(pane->btnShowImageStretched->Down());
    // Larger than the box both ways, so there is no room to centre it and it starts at the corner.
    EXPECT_EQ(pane->FolderImage->BoundsRect(), vcl::Bounds(0, 0, 600, 600));
    EXPECT_EQ(pane->FolderImage->Picture().size(), QSize(600, 600)) << "decoded again at its own size";
    QApplication::processEvents();
    EXPECT_TRUE(pane->ImageScrollbox->HorzScrollBarShowing());
    EXPECT_TRUE(pane->ImageScrollbox->VertScrollBarShowing());
}

TEST_F(FolderImagePaneTest, ASmallPictureIsNeverEnlarged)
{
    for (const bool fit : {true, false}) {
        SCOPED_TRACE(fit);
        writePicture(QStringLiteral("small.jpg"), {100, 100}, "JPEG");
        // The click flips Fit rather than setting it, so it is sent only when the state differs.
        if (pane->Fit() != fit)
            pane->btnShowImageStretchedClick();
        pane->UpdateFolderImage(folder);
        // Centred both ways with or without Fit: (300 - 100) / 2 = 100 and (200 - 100) / 2 = 50.
        EXPECT_EQ(pane->FolderImage->BoundsRect(), vcl::Bounds(100, 50, 100, 100));
    }
}

TEST_F(FolderImagePaneTest, ResizingDrawsCheaplyUntilHalfASecondAfterTheLastChange)
{
    writePicture(QStringLiteral("large.jpg"), {600, 600}, "JPEG");
    pane->UpdateFolderImage(folder);
    EXPECT_EQ(pane->FolderImage->StretchFilter(), TImageStretchFilter::Nearest);
    // Kept from before the resize, because both expected drawings are computed from it.
    const QImage picture = pane->FolderImage->Picture();
    EXPECT_EQ(pane->FolderImage->DrawnPicture(),
              picture.scaled(200, 200, Qt::IgnoreAspectRatio, Qt::FastTransformation));

    // These 300 ms show that a resize starts the wait anew. Counted from the load, the smooth
    // filter would be due 200 ms after the resize, but at 499 ms the nearest one must still be in
    // use.
    clock.Advance(300);
    pane->SetBounds(0, 0, 300, 198);  // the box becomes 300 x 150: the picture 150 x 150
    QApplication::processEvents();
    EXPECT_EQ(pane->FolderImage->Width(), 150);
    clock.Advance(499);
    EXPECT_EQ(pane->FolderImage->StretchFilter(), TImageStretchFilter::Nearest);
    clock.Advance(1);
    EXPECT_EQ(pane->FolderImage->StretchFilter(), TImageStretchFilter::Smooth);
    // Expected from the picture decoded for the larger box: making the box smaller keeps that
    // picture and resamples it to 150 x 150.
    EXPECT_EQ(pane->FolderImage->DrawnPicture(),
              ResampleImage(picture, QRectF(picture.rect()), 150, 150, sfLanczos));
    EXPECT_FALSE(pane->tmNiceImage->Running());
}

TEST_F(FolderImagePaneTest, AClickTogglesFitLaterAndADoubleClickOpensTheEditorInstead)
{
    writePicture(QStringLiteral("large.jpg"), {600, 600}, "JPEG");
    pane->UpdateFolderImage(folder);
    ASSERT_TRUE(pane->Fit());

    // A single click has to wait 200 ms, as a second one may still turn it into a double click;
    // 199 ms is the last moment without a change.
    click();
    clock.Advance(199);
    EXPECT_TRUE(pane->Fit());
    clock.Advance(1);
    EXPECT_FALSE(pane->Fit());
    EXPECT_EQ(edits, 0);

    doubleClick();
    // Far more than the 200 ms delay, so a toggle left pending by the first press would show here.
    clock.Advance(1000);
    EXPECT_FALSE(pane->Fit()) << "a double click leaves Fit alone";
    EXPECT_EQ(edits, 1);

    // A double click on the box's free area opens the editor too, and the next single click
    // still toggles.
    pane->imgSelected2DblClick();
    // No mouse press came before this call, so there was no pending toggle to drop. The click that
    // follows must not be swallowed in its place.
    EXPECT_EQ(edits, 2);
    click();
    clock.Advance(200);
    EXPECT_TRUE(pane->Fit());
}

TEST_F(FolderImagePaneTest, APictureThatCannotBeReadIsTriedAgainTwoSecondsLater)
{
    const QString path = folder + QStringLiteral("/broken.jpg");
    {
        // The inner block closes the file, which writes its buffer out, before it is read back and
        // listed.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The first three bytes begin like a JPEG, but no picture follows. The last hex escape
        // ends at the space.
        file.write("\xFF\xD8\xFF not really a JPEG");
    }
    const QByteArray before = zv::test::readFile(path);
    pane->UpdateFolderImage(folder);
    // The entry is listed, yet a picture that failed to load does not count as shown.
    EXPECT_EQ(pane->ShownImagePath(), QString());
    EXPECT_FALSE(pane->FolderImage->Visible());
    EXPECT_EQ(pane->lblImageDim->Caption(), QString());
    EXPECT_EQ(pane->lblImageSize->Caption(), QString());
    EXPECT_EQ(zv::test::readFile(path), before) << "a failed load changes nothing";

    // A good picture takes the same name without a new listing, so only the pane's own retry can
    // find it.
    ASSERT_TRUE(QFile::remove(path));
    writePicture(QStringLiteral("broken.jpg"), {20, 10}, "JPEG");
    clock.Advance(1999);
    EXPECT_EQ(pane->ShownImagePath(), QString());
    clock.Advance(1);
    EXPECT_EQ(pane->ShownImagePath(), path);
    EXPECT_TRUE(pane->FolderImage->Visible());
    // The retry succeeded, so its timer must not go on loading the picture.
    EXPECT_FALSE(pane->tmNewImageUpdateTry->Running()) << "one retry per failure";
}

TEST_F(FolderImagePaneTest, RelistingKeepsTheSelectedPictureWhileItIsThere)
{
    writePicture(QStringLiteral("a.jpg"), {20, 10}, "JPEG");
    const QString b = writePicture(QStringLiteral("b.jpg"), {30, 10}, "JPEG");
    pane->UpdateFolderImage(folder);
    // Entry 1 is b.jpg. Choosing the second entry matters: a relisting that simply went back to
    // the first would pass unnoticed with a.jpg.
    pane->cbImages->SetItemIndex(1);
    EXPECT_EQ(pane->ShownImagePath(), b);

    pane->UpdateFolderImage(folder);
    EXPECT_EQ(pane->cbImages->Text(), QStringLiteral("b.jpg"));
    EXPECT_EQ(pane->ShownImagePath(), b);
    EXPECT_TRUE(pane->cbImages->Enabled());

    // With the selected file gone, the selection falls to the first picture left.
    ASSERT_TRUE(QFile::remove(b));
    pane->UpdateFolderImage(folder);
    EXPECT_EQ(pane->cbImages->Text(), QStringLiteral("a.jpg"));
    EXPECT_EQ(pane->ShownImagePath(), folder + QStringLiteral("/a.jpg"));

    // A folder without pictures: nothing of the last one stays current.
    const QString other
        = QFileInfo(zv::test::writeFile(QStringLiteral("empty/.keep"), QByteArray())).absolutePath();
    // The host moves first, because it resolves names in its own folder and not in the one given
    // to the pane.
    host.folder = other;
    pane->UpdateFolderImage(other);
    EXPECT_TRUE(pane->cbImages->Items().isEmpty());
    EXPECT_EQ(pane->ShownImagePath(), QString());
    EXPECT_FALSE(pane->cbImages->Enabled());
    EXPECT_EQ(pane->lblImageDim->Caption(), QString());
}

}  // namespace
