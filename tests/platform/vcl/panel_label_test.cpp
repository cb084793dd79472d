#include "platform/vcl/forms.h"
#include "platform/vcl/std_controls.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

using namespace vcl;

// A bar of buttons in a panel, the panel in a column with a list that takes the spare height:
// the bar keeps the height its buttons need.
TEST(Panel, WithALayoutItAsksForTheSizeItsControlsNeed)
{
    TForm form(nullptr);
    form.SetClientSize(400, 300);
    auto* column = new QVBoxLayout(form.ClientWidget());
    column->setContentsMargins(0, 0, 0, 0);
    auto* bar = new TPanel(&form);
    bar->SetParent(&form);
    bar->SetCaption(QStringLiteral("x"));
    const QSize captionOnly = bar->Widget()->sizeHint();
    auto* row = new QHBoxLayout(bar->Widget());
    row->setContentsMargins(0, 0, 0, 0);
    auto* tall = new QPushButton(QStringLiteral("A button with a long caption"));
    tall->setMinimumHeight(captionOnly.height() + 20);
    row->addWidget(tall);
    column->addWidget(bar->Widget());
    auto* list = new TPanel(&form);
    list->SetParent(&form);
    column->addWidget(list->Widget(), 1);
    form.Show();
    QApplication::processEvents();

    EXPECT_EQ(bar->Widget()->sizeHint(), row->totalSizeHint());
    EXPECT_EQ(bar->Widget()->minimumSizeHint(), row->totalMinimumSize());
    EXPECT_GE(bar->Height(), tall->minimumHeight()) << "the list took the bar's height";
    EXPECT_GE(bar->Widget()->minimumSizeHint().width(), tall->minimumSizeHint().width());

    // A panel with no layout is still sized by its caption.
    list->SetCaption(QStringLiteral("A caption much wider than the one before"));
    EXPECT_GT(list->Widget()->sizeHint().width(), captionOnly.width());
}

// A label that ends its text with an ellipsis lets a row narrower than its text keep to its
// holder; the text stays whole (a hint may repeat it).
TEST(Label, WithAnEndEllipsisItKeepsToARowNarrowerThanItsText)
{
    const QString text = QStringLiteral("A file name far longer than the row that shows it.mp3");
    for (const bool ellipsis : {false, true}) {
        TForm form(nullptr);
        auto* row = new QHBoxLayout(form.ClientWidget());
        row->setContentsMargins(0, 0, 0, 0);
        auto* label = new TLabel(&form);
        label->SetParent(&form);
        label->SetEndEllipsis(ellipsis);
        label->SetCaption(text);
        row->addWidget(label->Widget());
        const int textWidth = label->Label()->fontMetrics().horizontalAdvance(text);
        form.SetClientSize(textWidth / 3, 40);
        form.Show();
        QApplication::processEvents();
        if (ellipsis) {
            EXPECT_LT(form.ClientWidget()->minimumSizeHint().width(), textWidth / 3);
            EXPECT_EQ(form.ClientWidth(), textWidth / 3);
            EXPECT_LE(label->Width(), textWidth / 3);
        } else {
            EXPECT_GE(form.ClientWidget()->minimumSizeHint().width(), textWidth)
                << "the whole text asks for room";
        }
        EXPECT_EQ(label->Caption(), text);
    }
}

// With accelerator characters on, a label shows its caption as a button would; the caption
// read back is always the text set.
TEST(Label, AcceleratorCharactersShowOnlyWhenAskedFor)
{
    struct Case {
        const char* caption;
        const char* shown;
        const char* shownWithAccel;
    };
    const Case cases[] = {
        {"Notifications && Hotkeys", "Notifications && Hotkeys", "Notifications & Hotkeys"},
        {"&File", "&File", "File"},
        {"Simon & Garfunkel", "Simon & Garfunkel", "Simon  Garfunkel"},
        {"a &&& b", "a &&& b", "a & b"},
        {"end&", "end&", "end&"},
        {"<b>Tom &amp; Jerry</b>", "<b>Tom &amp; Jerry</b>", "<b>Tom &amp; Jerry</b>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        TLabel label(nullptr);
        label.SetCaption(QString::fromUtf8(c.caption));
        EXPECT_EQ(label.Label()->text(), QString::fromUtf8(c.shown));
        label.SetShowAccelChar(true);
        EXPECT_EQ(label.Label()->text(), QString::fromUtf8(c.shownWithAccel));
        EXPECT_EQ(label.Caption(), QString::fromUtf8(c.caption));
    }
}

}  // namespace
