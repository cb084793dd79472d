// A key page on a bare sheet of its own, over scheme folders of the test's (the delivered ones,
// only read, and the user's own): the scheme list, the grid a scheme loads, the editing of the
// Custom scheme under a translated caption, and the Custom scheme's buttons.

#include "theater/window/options/hotkeys_page.h"

#include "foundation/system/settings_store.h"
#include "platform/vcl/canvas_recorder.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/hot_key_manager.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/string_grid.h"
#include "tests/support/files.h"
#include "theater/window/base/texts.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr int kPageCtrlAlt = vcl::HK_CTRL | vcl::HK_ALT;

int rowOf(const char* function)
{
    return HotkeyFunctionIndex(QString::fromLatin1(function)) + 1;
}

class HotkeysPageTest : public testing::Test {
protected:
    HotkeysPageTest()
    {
        // A translated caption for the Custom entry: its file stays "Custom.txt".
        savedTexts_ = mgHotkeyStrings;
        mgHotkeyStrings[3] = QStringLiteral("Eigene");
        zv::test::writeAll(delivered(QStringLiteral("Zorvane.txt")),
                           "play=Ctrl+Alt+P\nplay=Ctrl+Alt+Q\nmute/unmute=Ctrl+Alt+M\n");
        zv::test::writeAll(delivered(QStringLiteral("Custom.txt")), kDeliveredCustom);
        page_ = new THotkeysPage(&sheet_, settings_, folders_, true,
                                 [this](const THotkeyBindings& bindings) { applied_ = bindings; });
    }
    ~HotkeysPageTest() override { mgHotkeyStrings = savedTexts_; }

    void select(const QString& entry)
    {
        page_->ddSchemes->SetItemIndex(int(page_->ddSchemes->Items().indexOf(entry)));
        page_->ddHotkeysSchemesChange();
    }

    QString delivered(const QString& name) const { return folders_.Delivered + QLatin1Char('/') + name; }
    QString own(const QString& name) const { return folders_.Writable + QLatin1Char('/') + name; }

    static constexpr const char* kDeliveredCustom = "mute/unmute=Ctrl+Alt+M\n";
    QStringList savedTexts_;
    QTemporaryDir folder_;
    const TKeySchemeFolders folders_ {folder_.filePath(QStringLiteral("program/Keys")),
                                      folder_.filePath(QStringLiteral("data/Keys"))};
    TkxIniFile settings_ {QStringLiteral("Software\\ZorvaneKeysPageTest")};
    vcl::TForm sheet_ {nullptr};
    THotkeysPage* page_ = nullptr;
    THotkeyBindings applied_ {};
};

TEST_F(HotkeysPageTest, TheStoredSchemeIsSelectedLoadedAndHandedOn)
{
    settings_.WriteSectionString(QStringLiteral("Keys"), QStringLiteral("Scheme"), QStringLiteral("Zorvane"));
    page_->FillHotkeySchemes();
    EXPECT_EQ(page_->ddSchemes->Items(),
              (QStringList {QStringLiteral("No global hotkeys"), QStringLiteral("Eigene"),
                            QStringLiteral("Zorvane")}));
    EXPECT_EQ(page_->ddSchemes->Text(), QStringLiteral("Zorvane"));
    vcl::TStringGrid& grid = *page_->grid;
    EXPECT_EQ(grid.Cell(0, 0), QStringLiteral("Function"));
    EXPECT_EQ(grid.Cell(0, rowOf("play")), QStringLiteral("play"));
    EXPECT_EQ(grid.Cell(1, rowOf("play")), QString::number(kPageCtrlAlt | 'P'));
    EXPECT_EQ(grid.Cell(2, rowOf("play")), QString::number(kPageCtrlAlt | 'Q'));
    EXPECT_EQ(applied_, page_->GridBindings());
    EXPECT_EQ(applied_[std::size_t(rowOf("mute/unmute") - 1)][0], kPageCtrlAlt | 'M');
    // Only the Custom scheme can be edited; another can be copied to it.
    EXPECT_TRUE(grid.Enabled());
    EXPECT_FALSE(page_->eUserHotkey->Enabled());
    EXPECT_FALSE(page_->btnClearAll->Enabled());
    EXPECT_TRUE(page_->btnToCustom->Enabled());
    EXPECT_FALSE(page_->TakeKey(kPageCtrlAlt | 'X')) << "the key field is off: the press is a hotkey";

    // The first entry has no file: the grid empties, is disabled, and nothing is bound.
    select(QStringLiteral("No global hotkeys"));
    EXPECT_FALSE(grid.Enabled());
    EXPECT_EQ(applied_, THotkeyBindings {});
    settings_.SetSection(QStringLiteral("Keys"));
    EXPECT_EQ(settings_.ReadStringValue(QStringLiteral("Scheme"), QString()),
              QStringLiteral("No global hotkeys"));

    // A stored scheme that is not listed selects the first entry.
    settings_.WriteSectionString(QStringLiteral("Keys"), QStringLiteral("Scheme"), QStringLiteral("Gone"));
    page_->FillHotkeySchemes();
    EXPECT_EQ(page_->ddSchemes->ItemIndex(), 0);
}

// An edit of the Custom scheme, listed under its translated caption, goes into "Custom.txt": the
// binding lands in the current cell, leaves the cell that held it, and the grid is handed on.
TEST_F(HotkeysPageTest, AnEditOfTheCustomSchemeIsSavedIntoCustomTxt)
{
    page_->FillHotkeySchemes();
    select(QStringLiteral("Eigene"));
    ASSERT_TRUE(page_->CustomSelected());
    ASSERT_TRUE(page_->eUserHotkey->Enabled());
    vcl::TStringGrid& grid = *page_->grid;
    ASSERT_TRUE(grid.SetCurrent(2, rowOf("next track")));
    ASSERT_TRUE(page_->TakeKey(kPageCtrlAlt | 'M'));
    EXPECT_EQ(grid.Cell(2, rowOf("next track")), QString::number(kPageCtrlAlt | 'M'));
    EXPECT_EQ(grid.Cell(1, rowOf("mute/unmute")), QString()) << "a binding stands in one cell";
    EXPECT_EQ(page_->lblFunction->Caption(), QStringLiteral("next track"));
    EXPECT_EQ(applied_[std::size_t(rowOf("next track") - 1)][1], kPageCtrlAlt | 'M');
    EXPECT_EQ(zv::test::readFile(own(QStringLiteral("Custom.txt"))),
              QByteArray("next track=##") + QByteArray::number(kPageCtrlAlt | 'M') + '\n');
    EXPECT_FALSE(QFile::exists(own(QStringLiteral("Eigene.txt"))));
    EXPECT_FALSE(QFile::exists(delivered(QStringLiteral("Eigene.txt"))));
    EXPECT_EQ(zv::test::readFile(delivered(QStringLiteral("Custom.txt"))), QByteArray(kDeliveredCustom))
        << "the program's folder is only read";
    // The user's copy is what the Custom entry loads from now on (a single binding: slot 1).
    select(QStringLiteral("Zorvane"));
    select(QStringLiteral("Eigene"));
    EXPECT_EQ(grid.Cell(1, rowOf("next track")), QString::number(kPageCtrlAlt | 'M'));
    EXPECT_EQ(grid.Cell(1, rowOf("mute/unmute")), QString());

    // Space cannot be typed: its button builds it with the boxes' modifiers.
    page_->cbCtrl->SetChecked(true);
    page_->btnHotkeySpaceClick(vcl::VK_SPACE);
    EXPECT_EQ(page_->UserHotkey(), vcl::HK_CTRL | vcl::VK_SPACE);
    page_->tmHotkeyDefCheckTimer();
    EXPECT_EQ(grid.Cell(2, rowOf("next track")), QString::number(vcl::HK_CTRL | vcl::VK_SPACE));
}

TEST_F(HotkeysPageTest, CopyToCustomAndClearAllRewriteCustomTxt)
{
    settings_.WriteSectionString(QStringLiteral("Keys"), QStringLiteral("Scheme"), QStringLiteral("Zorvane"));
    page_->FillHotkeySchemes();
    const THotkeyBindings zorvane = page_->GridBindings();
    page_->btnToCustom->Click();
    EXPECT_TRUE(page_->CustomSelected());
    EXPECT_EQ(page_->GridBindings(), zorvane);
    EXPECT_EQ(ReadHotkeyScheme(own(QStringLiteral("Custom.txt"))), zorvane);
    EXPECT_FALSE(page_->btnToCustom->Enabled());

    page_->btnClearAll->Click();
    EXPECT_EQ(page_->GridBindings(), THotkeyBindings {});
    EXPECT_EQ(applied_, THotkeyBindings {});
    EXPECT_EQ(zv::test::readFile(own(QStringLiteral("Custom.txt"))), QByteArray());
    EXPECT_EQ(zv::test::readFile(delivered(QStringLiteral("Custom.txt"))), QByteArray(kDeliveredCustom));
}

// The list holds the schemes of both folders, a name in both once; the user's own scheme is
// listed and loads like a delivered one.
TEST_F(HotkeysPageTest, TheListJoinsTheDeliveredAndTheUsersSchemes)
{
    zv::test::writeAll(own(QStringLiteral("Mine.txt")), "pause=Ctrl+Alt+S\n");
    zv::test::writeAll(own(QStringLiteral("Custom.txt")), "play=Ctrl+Alt+C\n");
    settings_.WriteSectionString(QStringLiteral("Keys"), QStringLiteral("Scheme"), QStringLiteral("Eigene"));
    page_->FillHotkeySchemes();
    EXPECT_EQ(page_->ddSchemes->Items(),
              (QStringList {QStringLiteral("No global hotkeys"), QStringLiteral("Eigene"),
                            QStringLiteral("Mine"), QStringLiteral("Zorvane")}));
    EXPECT_EQ(page_->grid->Cell(1, rowOf("play")), QString::number(kPageCtrlAlt | 'C'))
        << "the user's Custom";
    select(QStringLiteral("Mine"));
    EXPECT_EQ(page_->grid->Cell(1, rowOf("pause")), QString::number(kPageCtrlAlt | 'S'));
}

// The binding cells are drawn as key texts, not as their numbers; the captions as they are.
TEST_F(HotkeysPageTest, TheGridDrawsBindingsAsKeyTexts)
{
    settings_.WriteSectionString(QStringLiteral("Keys"), QStringLiteral("Scheme"), QStringLiteral("Zorvane"));
    page_->FillHotkeySchemes();
    vcl::TCanvasRecorder recorder;
    vcl::SetGlobalCanvasRecorder(&recorder);
    ASSERT_FALSE(page_->grid->DrawCellImage(1, rowOf("play")).isNull());
    const QString binding = recorder.LinesOf(QStringLiteral("TextOut")).join(QLatin1Char('|'));
    recorder.Clear();
    ASSERT_FALSE(page_->grid->DrawCellImage(0, rowOf("play")).isNull());
    const QString function = recorder.LinesOf(QStringLiteral("TextOut")).join(QLatin1Char('|'));
    vcl::SetGlobalCanvasRecorder(nullptr);
    EXPECT_TRUE(binding.contains(QStringLiteral("Ctrl+Alt+P"))) << binding.toStdString();
    EXPECT_FALSE(binding.contains(QString::number(kPageCtrlAlt | 'P'))) << binding.toStdString();
    EXPECT_TRUE(function.contains(QStringLiteral("play"))) << function.toStdString();
}

}  // namespace
