// The real prompt's dialogs open above a window of ours that stays on top (the to-go window),
// never behind it where the program would look frozen; without such a window they stay plain.

#include "platform/vcl/forms.h"
#include "platform/vcl/prompt.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace dialog_stacking {

struct Seen {
    bool opened = false;
    bool staysOnTop = false;
    const QWidget* owner = nullptr;
};

// Runs `ask`, noting the modal dialog it opens and dismissing it.
Seen whileOpen(const std::function<void()>& ask)
{
    Seen seen;
    QTimer::singleShot(0, [&seen] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        seen.opened = true;
        seen.staysOnTop = dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        seen.owner = dialog->parentWidget();
        dialog->close();
    });
    ask();
    return seen;
}

}  // namespace dialog_stacking

TEST(DialogStacking, APickerFromAStayOnTopWindowStacksAboveIt)
{
    using dialog_stacking::whileOpen;
    vcl::InstallPrompt(nullptr);
    const auto pickFolder = [] {
        QString folder = QDir::tempPath();
        EXPECT_FALSE(vcl::Prompt().SelectDirectory(QStringLiteral("Select target folder"), folder));
    };
    const auto warn
        = [] { vcl::Prompt().MessageBox(QStringLiteral("Full"), QStringLiteral("Take - Out"), 0); };
    for (const auto& ask : {std::function<void()>(pickFolder), std::function<void()>(warn)}) {
        vcl::TForm plain(nullptr);
        plain.Show();
        const auto seenPlain = whileOpen(ask);
        ASSERT_TRUE(seenPlain.opened);
        EXPECT_FALSE(seenPlain.staysOnTop) << "no window of ours stays on top";
        plain.Hide();

        vcl::TForm onTop(nullptr);
        onTop.SetFormStyle(vcl::fsStayOnTop);
        onTop.Show();
        const auto seen = whileOpen(ask);
        ASSERT_TRUE(seen.opened);
        EXPECT_TRUE(seen.staysOnTop);
        EXPECT_EQ(seen.owner, onTop.Widget());
        onTop.Hide();
    }
}
