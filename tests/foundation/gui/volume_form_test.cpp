// The pop-up volume form: where it opens, its bar, and the close notification its caller may
// detach.

#include "foundation/gui/volume_form.h"

#include "platform/vcl/range_controls.h"
#include "platform/vcl/std_controls.h"

#include <QApplication>

#include <gtest/gtest.h>

TEST(VolumeForm, OpensUnderItsButtonAndTellsWhenItCloses)
{
    vcl::TForm window(nullptr);
    window.SetClientSize(300, 200);
    auto* button = new vcl::TButton(&window);
    button->SetParent(&window);
    button->SetBounds(40, 30, 60, 24);
    window.Show();
    QApplication::processEvents();

    TfrmVolume volume(nullptr);
    int closeUps = 0;
    volume.OnCloseUp = [&](vcl::TComponent*) { ++closeUps; };
    // The range is set before OnChange is attached, so the counter sees only the later move to 12.
    volume.VolumeBar->SetRange(0, 25);
    int changes = 0;
    volume.VolumeBar->OnChange = [&](vcl::TComponent*) { ++changes; };
    volume.cbMute->SetVisible(false);
    volume.PopupBelow(*button);
    QApplication::processEvents();
    // The button is 24 high, so (0, 24) in its own coordinates is the point right under its left
    // edge, here turned into screen coordinates.
    const QPoint below = button->Widget()->mapToGlobal(QPoint(0, 24));
    EXPECT_TRUE(volume.Showing());
    EXPECT_EQ(volume.Widget()->geometry().topLeft(), below);
    volume.VolumeBar->SetPosition(12);
    EXPECT_EQ(changes, 1);

    volume.Close();
    QApplication::processEvents();
    EXPECT_FALSE(volume.Showing());
    EXPECT_EQ(closeUps, 1);

    volume.PopupBelow(*button);
    // Detached after opening but before closing: this second close must leave the count at 1,
    // while the first one had raised it.
    volume.DetachCloseUp();
    volume.Close();
    QApplication::processEvents();
    EXPECT_EQ(closeUps, 1) << "detached: the caller closes it itself";
}
