/*
 * Builds the real studio window over small audio files in a temporary folder and drives it through
 * its controls, then compares the rows, the fields and the files on disk. Most tests write files,
 * call open(), select rows, change a control, wait out its delay and save. Two kinds of waiting
 * must not be mixed up: timers move when the fake clock is advanced, while background reading and
 * saving need the event pump. Settings and data folder outlast a window, so a test can destroy it
 * and open a second one to see what was kept.
 */
#include "studio/window/studio_window.h"

#include "foundation/gui/shell_list.h"
#include "foundation/gui/shell_tree.h"
#include "foundation/process/environment.h"
#include "foundation/system/settings_store.h"
#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/image_controls.h"
#include "platform/vcl/mask_edit.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/page_controls.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/tool_bars.h"
#include "studio/editing/focused_fields.h"
#include "studio/editing/lock_pictures.h"
#include "studio/editing/multi_file_commands.h"
#include "studio/editing/tag_saver.h"
#include "studio/rows/cell_draw.h"
#include "studio/window/studio_identification.h"
#include "studio/window/studio_row_data.h"
#include "tests/support/event_pump.h"
#include "tests/support/files.h"
#include "tests/support/temp_env.h"
#include "tests/support/tones.h"
#include "tests/support/tool_runner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTreeView>

#include <gtest/gtest.h>

#include <map>

// The studio window's tag pane offscreen on a fake clock, over files on disk: the focused row in
// the fields, typing spread over the selected rows after the edit delay, the lock pictures,
// Escape, saving with undo and redo, Save All's question, renaming by the file-name pattern
// with a name that is taken, and the file list's menu commands.

namespace {

// Track and title from the file name ("03 - Lanterns.mp3"), the other fields from the tag.
class TNameTrackTitleSources final : public TInfoSources {
public:
    // The exact complement of the file-name source for track and title: the tag is refused for
    // these two, so a name such as "03 - Lanterns.mp3" wins over the title "Old Title" in its tag.
    bool UseTagSource(int field) const override { return field != sfTrack && field != sfTitle; }
    bool UseFileNameSource(int field) const override
    {
        // The whole is answered yes here and by the tag source as well; the two sources part at
        // track and title.
        return field == sfWhole || field == sfTrack || field == sfTitle;
    }
    bool UseFolderSource(int) const override { return false; }
    bool UseFingerprintSource(int) const override { return false; }
    bool UseLookupSource(int) const override { return false; }
};

// The window is declared last, so it would also be destroyed first, ahead of the clock, the
// settings and the tag-only sources it was built with. A new member that the window uses belongs
// above it.
class StudioEditingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = zv::test::TempEnv::root() + QStringLiteral("/edit-lib");
        // Files left by an earlier test or run would be listed as extra rows and shift the indexes
        // the tests count on.
        QDir(root).removeRecursively();
        // The test's name becomes part of the settings key, so that tests do not read one
        // another's stored window settings. Windows opened one after the other in a single test
        // share the key, which the tests of a second window need.
        const QString name
            = QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
        settings
            = std::make_unique<TkxIniFile>(gRegistryRoot + QStringLiteral("\\StudioEditingTest\\") + name);
        // The data folder (the tag templates' file) is the test's own: the test programs run
        // side by side, and each closed window writes its templates.
        savedDataDir = gDataDir;
        gDataDir = zv::test::TempEnv::root() + QStringLiteral("/data");
    }
    void TearDown() override
    {
        // Closing the window writes its templates into gDataDir, so it has to go before the folder
        // is set back; the other way round the templates would land in the folder that was in
        // force before the test.
        window.reset();
        gDataDir = savedDataDir;
    }

    // Writes an MP3 file with an ID3v1 tag into the test's folder; returns its path.
    QString addFile(const QString& name, const QByteArray& title, const QByteArray& artist,
                    const QByteArray& album = "Harbour")
    {
        // Files added without an album share "Harbour". Tests about duplicate names and about
        // spreading a genre over an album count on that, so a changed default changes their
        // results.
        const QString path = root + QLatin1Char('/') + name;
        zv::test::writeAll(path, zv::test::smallMp3(title, artist, album));
        return path;
    }
    // Returns with the window shown and the folder listed, but not necessarily with every tag
    // read; a test that needs the tags calls tagsRead() as well. Files must be on disk and
    // `sources` or `panelSources` set beforehand. It may be called again after window.reset().
    void open()
    {
        TStudioWindowServices services;
        // Every field from the file's tag, whatever the identification panel would choose,
        // unless the test sets its own sources or asks for the panel's.
        if (!panelSources)
            services.Sources = sources ? sources : &tagOnlySources;
        services.StartSleepWatch = [] { return false; };
        services.SpecialFolderOf = [](const QString&) { return std::optional<TStudioSpecialFolder>(); };
        window = std::make_unique<TfZorvane>(*settings, QStringList {root}, services);
        window->Show();
        // First the timers that are due, then the pump for the fill itself; advancing the clock
        // does not finish background work. A failed assertion here leaves open() and not the test
        // that called it.
        clock.Advance(1000);
        ASSERT_TRUE(zv::test::pumpUntil([this] { return !window->FillPending(); }));
    }
    // Selects the rows and focuses the first of them, which the pane shows once the list is still.
    void select(std::initializer_list<int> rows)
    {
        // The old selection is dropped first, since an edit spreads over the selected rows. The
        // list must not be empty, because its first entry is read for the focus: select({a, b, c})
        // selects three rows and focuses a.
        window->cFileView->ClearSelection();
        for (const int r : rows)
            window->cFileView->SetSelected(r, true);
        window->cFileView->SetFocusedIndex(*rows.begin());
        clock.Advance(TfZorvane::kFocusedDataChangeMs);
    }
    void selectAll()
    {
        for (int i = 0; i < window->cFileView->Count(); ++i)
            window->cFileView->SetSelected(i, true);
        // Row 0 gets the focus, so the fields show the first row and edits typed there go to the
        // whole selection.
        window->cFileView->SetFocusedIndex(0);
        clock.Advance(TfZorvane::kFocusedDataChangeMs);
    }
    // The index must belong to a listed row, as the pointer is used without a check; a test that
    // may have no focused row asks RowAt() itself. The reference is to the window's own row, which
    // lets tests mark a row read-only or plant a value in it.
    TFileRow& row(int index) const { return *window->RowAt(index); }
    // The template fields follow the shown row's artist and album, which the reader fills in the
    // background: a loaded machine can leave them empty when the list is already complete.
    bool tagsRead()
    {
        // A null Tag means that the reader has not reached the row. The result is false when the
        // wait runs out, so callers assert it.
        return zv::test::pumpUntil([this] {
            for (int i = 0; i < window->cFileView->Count(); ++i)
                if (!window->RowAt(i)->Tag)
                    return false;
            return true;
        });
    }
    // Tests look rows up by file name rather than rely on the list's order. The index is good
    // until rows are renamed, removed or listed anew, after which it has to be asked for again.
    int rowOf(const QString& name) const { return window->RowIndexByFileName(name); }
    bool waitForSaves()
    {
        // An empty queue tells that no job waits, not that the writes succeeded. For that the
        // tests read the files again or look at the messages the prompt recorded.
        return zv::test::pumpUntil([this] { return window->Saver().PendingCount() == 0; });
    }
    // Reads the file afresh into a tag of its own, so a check sees what was written and not what
    // the window holds for the row.
    static TMP3Tag onDisk(const QString& path)
    {
        TMP3Tag tag;
        tag.LoadFromFile(path);
        return tag;
    }
    static void press(vcl::TEdit* edit, int key, const QString& text = QString())
    {
        // A line edit inserts the event's text, not its key code, so a letter or digit needs
        // `text` while Escape, Return and Backspace do without. The events go to the inner Qt edit
        // and are handled before press() returns.
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(edit->Edit(), &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(edit->Edit(), &up);
    }

    // Made ahead of the window and destroyed after it, so that the clock is there for as long as
    // the window's timers are.
    vcl::FakeClock clock;
    TTagOnlySources tagOnlySources;
    // Replaces the tag-only sources when set before open().
    TInfoSources* sources = nullptr;
    // Set before open(). It outranks `sources`: when true, no sources are handed over and the
    // identification panel's choices decide, as they do for a user.
    bool panelSources = false;
    QString root;
    std::unique_ptr<TkxIniFile> settings;
    QString savedDataDir;
    std::unique_ptr<TfZorvane> window;
};

}  // namespace

TEST_F(StudioEditingTest, TheFocusedRowIsShownInTheFieldsWithItsLocks)
{
    addFile(QStringLiteral("01.mp3"), "Lanterns", "Kites");
    addFile(QStringLiteral("02.mp3"), "Gulls", "Other Band", "Shore");
    open();
    ASSERT_EQ(window->cFileView->Count(), 2);
    select({1});
    EXPECT_EQ(window->eArtist->Text(), QStringLiteral("Other Band"));
    EXPECT_EQ(window->eAlbum->Text(), QStringLiteral("Shore"));
    EXPECT_EQ(window->eTitle->Text(), QStringLiteral("Gulls"));
    EXPECT_EQ(window->eYear->Text(), QStringLiteral("2001"));
    EXPECT_EQ(window->lblFilename->Caption(), QStringLiteral("02.mp3"));
    // The test files carry an ID3v1 tag and no ID3v2, which the two labels tell apart.
    EXPECT_TRUE(window->lblV1->Enabled());
    EXPECT_FALSE(window->lblV2->Enabled());
    // With values that come straight from the tag no field is fixed, so the locks share the same
    // state: Tag 0 and the open picture.
    for (vcl::TImage* lock : window->FieldLocks()) {
        EXPECT_EQ(lock->Tag, 0) << qPrintable(lock->Name);
        EXPECT_EQ(lock->Picture(), LockPicture(TLockPicture::Open)) << qPrintable(lock->Name);
    }
    // Refilling the fields from a row is not typing.
    EXPECT_EQ(window->FieldEditor().PendingField(), -1);

    // A click on a lock fixes the field's value for the row and shows the closed lock.
    window->FieldLocks()[size_t(TEditField::Album)]->Click();
    EXPECT_TRUE(row(1).IsFixed(TRowField::Album));
    EXPECT_FALSE(row(0).IsFixed(TRowField::Album));
    EXPECT_EQ(window->FieldLocks()[size_t(TEditField::Album)]->Picture(), LockPicture(TLockPicture::Closed));
    // A label's Tag tells the field's state in numbers: 3 for a fixed value, against 0 for an open
    // one. The navy text in the edit goes with it.
    EXPECT_EQ(window->FieldLabels()[size_t(TEditField::Album)]->Tag, 3);
    EXPECT_EQ(window->eAlbum->Edit()->palette().color(QPalette::Text), vcl::ToQColor(vcl::clNavy));
    // The lock is a toggle, so the second click must undo the first in the row and in the picture.
    window->FieldLocks()[size_t(TEditField::Album)]->Click();
    EXPECT_FALSE(row(1).IsFixed(TRowField::Album));
    EXPECT_EQ(window->FieldLocks()[size_t(TEditField::Album)]->Picture(), LockPicture(TLockPicture::Open));

    select({0});
    EXPECT_EQ(window->eArtist->Text(), QStringLiteral("Kites"));
    EXPECT_EQ(window->lblFilename->Caption(), QStringLiteral("01.mp3"));
}

TEST_F(StudioEditingTest, TypedArtistSpreadsSavesAndUndoes)
{
    const QStringList paths = {addFile(QStringLiteral("01.mp3"), "One", "First"),
                               addFile(QStringLiteral("02.mp3"), "Two", "Second"),
                               addFile(QStringLiteral("03.mp3"), "Three", "Third")};
    // The bytes are kept from before the window opens, as proof that typing alone changes nothing
    // on disk.
    QList<QByteArray> before;
    for (const QString& path : paths)
        before << zv::test::readFile(path);
    open();
    selectAll();
    window->eArtist->SetText(QStringLiteral("Kites"));
    EXPECT_EQ(window->FieldEditor().PendingField(), int(TEditField::Artist));
    // The delay is tested at its edge: one millisecond early the third row still has its own
    // artist, and the next millisecond spreads the typed one over the three selected rows.
    clock.Advance(TFieldEditor::kEditDelayMs - 1);
    EXPECT_EQ(row(2).Texts[kColArtist], QStringLiteral("Third"));
    clock.Advance(1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(row(i).Texts[kColArtist], QStringLiteral("Kites")) << i;
        EXPECT_TRUE(row(i).IsFixed(TRowField::Artist)) << i;
    }
    EXPECT_EQ(window->FieldLocks()[size_t(TEditField::Artist)]->Picture(), LockPicture(TLockPicture::Closed));
    // Nothing is written before the save.
    EXPECT_EQ(zv::test::readFile(paths[0]), before[0]);
    ASSERT_TRUE(window->btnSave->Enabled());

    window->btnSave->Click();
    ASSERT_TRUE(waitForSaves());
    // The titles differ from row to row and must survive, which shows that the typed field alone
    // is spread and saved, not the whole set of fields shown.
    const QStringList titles = {QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")};
    for (int i = 0; i < 3; ++i) {
        const TMP3Tag saved = onDisk(paths[i]);
        EXPECT_EQ(saved.Artist(), QStringLiteral("Kites")) << i;
        EXPECT_EQ(saved.Title(), titles[i]) << i;
        // Once written, the value is the file's own, so the row no longer holds it as fixed.
        EXPECT_FALSE(row(i).IsFixed(TRowField::Artist)) << i;
    }
    EXPECT_TRUE(window->btnUndo->Enabled());
    EXPECT_FALSE(window->btnRedo->Enabled());

    window->btnUndo->Click();
    ASSERT_TRUE(waitForSaves());
    // Undo has to give each file its own old artist, not one value to the three. The rows and the
    // field follow the files, and one step back leaves redo available but no further undo.
    const QStringList artists = {QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Third")};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(onDisk(paths[i]).Artist(), artists[i]) << i;
        EXPECT_EQ(row(i).Texts[kColArtist], artists[i]) << i;
    }
    EXPECT_EQ(window->eArtist->Text(), QStringLiteral("First"));
    EXPECT_TRUE(window->btnRedo->Enabled());
    EXPECT_FALSE(window->btnUndo->Enabled());

    window->btnRedo->Click();
    ASSERT_TRUE(waitForSaves());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(onDisk(paths[i]).Artist(), QStringLiteral("Kites")) << i;
}

// "Edit Tags" hides its Cancel on the other tabs; a save started on "Rename/Move" is stopped
// by the second Cancel there, which is enabled exactly while jobs wait.
TEST_F(StudioEditingTest, TheSecondCancelStopsASaveOnTheTabsThatHideTheFirst)
{
    constexpr int kRows = 30;
    QStringList paths;
    // Padded to two digits, so the names run from 00.mp3 to 29.mp3.
    for (int i = 0; i < kRows; ++i)
        paths << addFile(QStringLiteral("%1.mp3").arg(i, 2, 10, QLatin1Char('0')), "Song", "Band");
    open();
    window->tabTags->SetActivePageIndex(kTabEditTags);
    EXPECT_TRUE(window->btnCancelSave->Visible());
    EXPECT_FALSE(window->btnCancelSave1->Visible()) << "one Cancel on a tab";
    selectAll();
    window->eArtist->SetText(QStringLiteral("Kites"));
    clock.Advance(TFieldEditor::kEditDelayMs);

    window->tabTags->SetActivePageIndex(kTabRenameMove);
    // On this tab the save buttons work while the file-name preview is on, so it has to be
    // switched on before the save can be started.
    window->btnShowRenameInfo->Click();
    ASSERT_FALSE(window->btnCancelSave->Visible());
    ASSERT_TRUE(window->btnCancelSave1->Visible());
    EXPECT_FALSE(window->btnCancelSave1->Enabled()) << "nothing to cancel";
    ASSERT_TRUE(window->btnSave->Enabled());
    window->btnSave->Click();
    // More than one job must wait at this moment, or Cancel would have nothing left to drop. The
    // event loop is not pumped between the two clicks, which keeps the queue from draining by
    // itself.
    ASSERT_GT(window->Saver().PendingCount(), 1);
    EXPECT_TRUE(window->btnCancelSave1->Enabled());

    window->btnCancelSave1->Click();
    EXPECT_EQ(window->Saver().PendingCount(), 0);
    EXPECT_FALSE(window->btnCancelSave1->Enabled());
    EXPECT_FALSE(window->btnCancelSave->Enabled());
    // How many files were written before the stop depends on timing, from none up to 29. The test
    // therefore bounds the number and ties the Undo button to whether it is above zero.
    int written = 0;
    for (const QString& path : paths)
        written += onDisk(path).Artist() == u"Kites" ? 1 : 0;
    EXPECT_LT(written, kRows) << "the save stopped";
    EXPECT_EQ(window->btnUndo->Enabled(), written > 0) << "what was written can be undone";

    window->tabTags->SetActivePageIndex(kTabEditTags);
    EXPECT_FALSE(window->btnCancelSave1->Visible());
    EXPECT_TRUE(window->btnCancelSave->Visible());
}

TEST_F(StudioEditingTest, EscapeReleasesOnlyTheFocusedRowsValueAndEnterSaves)
{
    const QString first = addFile(QStringLiteral("01.mp3"), "One", "First");
    const QString second = addFile(QStringLiteral("02.mp3"), "Two", "Second");
    open();
    // Both rows take the typed album, so the Escape below can show that it gives back the focused
    // row's value and leaves the second row's "Pier" in place.
    selectAll();
    window->eAlbum->SetText(QStringLiteral("Pier"));
    clock.Advance(TFieldEditor::kEditDelayMs);
    ASSERT_EQ(row(1).Texts[kColAlbum], QStringLiteral("Pier"));

    press(window->eAlbum, Qt::Key_Escape);
    EXPECT_EQ(row(0).Texts[kColAlbum], QStringLiteral("Harbour"));
    EXPECT_FALSE(row(0).IsFixed(TRowField::Album));
    EXPECT_EQ(row(1).Texts[kColAlbum], QStringLiteral("Pier"));
    EXPECT_EQ(window->eAlbum->Text(), QStringLiteral("Harbour"));
    EXPECT_EQ(window->FieldLocks()[size_t(TEditField::Album)]->Picture(), LockPicture(TLockPicture::Open));

    // Letters typed into the year are dropped, digits are not.
    window->eYear->Edit()->end(false);
    press(window->eYear, Qt::Key_X, QStringLiteral("x"));
    EXPECT_EQ(window->eYear->Text(), QStringLiteral("2001"));
    press(window->eYear, Qt::Key_5, QStringLiteral("5"));
    EXPECT_EQ(window->eYear->Text(), QStringLiteral("20015"));
    // Takes the 5 away again, so that the year is 2001 when Return saves and the album is the one
    // change left to write.
    press(window->eYear, Qt::Key_Backspace);

    press(window->eAlbum, Qt::Key_Return);
    ASSERT_TRUE(waitForSaves());
    EXPECT_EQ(onDisk(first).Album(), QStringLiteral("Harbour"));
    EXPECT_EQ(onDisk(second).Album(), QStringLiteral("Pier"));
}

TEST_F(StudioEditingTest, SaveAllAsksFromTwentyFiveRowsAndNoWritesNothing)
{
    // Twenty-five files are exactly the number from which Save All asks; with one fewer there
    // would be no question to answer.
    for (int i = 1; i <= 25; ++i)
        addFile(QStringLiteral("%1.mp3").arg(i, 2, 10, QLatin1Char('0')), "Song", "Band");
    open();
    ASSERT_EQ(window->cFileView->Count(), 25);
    selectAll();
    window->eArtist->SetText(QStringLiteral("Kites"));
    clock.Advance(TFieldEditor::kEditDelayMs);
    // The selection shrinks to one row after the edit. The question still counts 25 items and the
    // last file is written in the end, so Save All goes by the list and not by the selection.
    window->cFileView->ClearSelection();
    window->cFileView->SetSelected(0, true);

    vcl::ScriptedPrompt prompt;
    // Answers are used in order: No for the direct call, Yes for the button.
    prompt.MessageAnswers = {vcl::IDNO, vcl::IDYES};
    // The handler is called directly here because its result is of interest: false when the user
    // declines.
    EXPECT_FALSE(window->btnSaveAllClick());
    ASSERT_EQ(prompt.Asked().size(), 1U);
    EXPECT_EQ(prompt.Asked()[0].caption, QStringLiteral("Save All"));
    EXPECT_EQ(prompt.Asked()[0].text, QStringLiteral("25 items will be updated.\nDo you want to proceed ?"));
    EXPECT_EQ(onDisk(root + QStringLiteral("/25.mp3")).Artist(), QStringLiteral("Band"));

    window->btnSaveAll->Click();
    ASSERT_TRUE(waitForSaves());
    for (const QString& name : {QStringLiteral("01.mp3"), QStringLiteral("13.mp3"), QStringLiteral("25.mp3")})
        EXPECT_EQ(onDisk(root + QLatin1Char('/') + name).Artist(), QStringLiteral("Kites"))
            << qPrintable(name);
}

TEST_F(StudioEditingTest, RenameByPatternPreviewsMarksDuplicatesAndNeverReplacesAFile)
{
    addFile(QStringLiteral("a.mp3"), "Lanterns", "Kites");
    const QString lightsB = addFile(QStringLiteral("b.mp3"), "Lights", "Kites");
    const QString lightsC = addFile(QStringLiteral("c.mp3"), "Lights", "Kites");
    open();
    const int a = rowOf(QStringLiteral("a.mp3"));
    select({a});
    // Row a alone gets a track number. The three names then show both forms: "3" becomes "03" in
    // its name, while the two files without a track leave that part out together with its
    // separator.
    window->eTrack->SetText(QStringLiteral("3"));
    clock.Advance(TFieldEditor::kEditDelayMs);
    ASSERT_EQ(row(a).Texts[kColTrack], QStringLiteral("3"));

    // Clicking the inner check box toggles it as a user would. Other places set the state first
    // and then call Click() on the control, which runs the handler without turning the box over.
    window->cbRenameFiles->Box()->click();
    EXPECT_EQ(window->eFileFormat->Text(), QStringLiteral("%A - %B - %T - %S"));
    // The preview label changes with the click, while the names in the rows wait for the delay
    // that is advanced next.
    EXPECT_EQ(window->lblFileNewName->Caption(), QStringLiteral("Kites - Harbour - 03 - Lanterns.mp3"));
    clock.Advance(500);
    EXPECT_EQ(row(a).Texts[kColFileName], QStringLiteral("Kites - Harbour - 03 - Lanterns.mp3"));
    const int b = rowOf(QStringLiteral("b.mp3"));
    const int c = rowOf(QStringLiteral("c.mp3"));
    EXPECT_EQ(row(b).Texts[kColFileName], QStringLiteral("Kites - Harbour - Lights.mp3"));
    // Files b and c have the same artist, album and title, so the pattern gives them one name and
    // both are marked. Row a differs in its title and stays unmarked.
    EXPECT_TRUE(row(b).HasBits(kDuplicateNameBit));
    EXPECT_TRUE(row(c).HasBits(kDuplicateNameBit));
    EXPECT_FALSE(row(a).HasBits(kDuplicateNameBit));

    // Without the track box the focused row's name loses its number.
    window->cbRenameTrack->Box()->click();
    EXPECT_EQ(window->lblFileNewName->Caption(), QStringLiteral("Kites - Harbour - Lanterns.mp3"));
    // Back on, so that the save below uses the number again; the wait lets the rows take the
    // longer name.
    window->cbRenameTrack->Box()->click();
    clock.Advance(500);

    // Read before the save, because a file that is renamed, and one that is not, must come out of
    // it byte for byte the same.
    const QByteArray bytesB = zv::test::readFile(lightsB);
    const QByteArray bytesC = zv::test::readFile(lightsC);
    selectAll();
    // The prompt starts recording here, so a message counted below comes from the save.
    vcl::ScriptedPrompt prompt;
    window->btnSaveAll->Click();
    ASSERT_TRUE(waitForSaves());
    const QString renamed = root + QStringLiteral("/Kites - Harbour - 03 - Lanterns.mp3");
    EXPECT_FALSE(QFile::exists(root + QStringLiteral("/a.mp3")));
    ASSERT_TRUE(QFile::exists(renamed));
    EXPECT_EQ(onDisk(renamed).TrackText().toInt(), 3);
    // One of the two rows with one name took it; the other file stays under its name, whole.
    const QString lights = root + QStringLiteral("/Kites - Harbour - Lights.mp3");
    ASSERT_TRUE(QFile::exists(lights));
    // Which of the two files is handled first is left open; the checks work out the one that moved
    // and hold for either order.
    const bool bMoved = !QFile::exists(lightsB);
    // Exactly one moves: the two values must differ, so neither both nor none will do.
    EXPECT_NE(bMoved, !QFile::exists(lightsC));
    EXPECT_EQ(zv::test::readFile(lights), bMoved ? bytesB : bytesC);
    EXPECT_EQ(zv::test::readFile(bMoved ? lightsC : lightsB), bMoved ? bytesC : bytesB);
    // Three files before and three after: no file was replaced or lost, and none was left behind
    // as a copy.
    EXPECT_EQ(QDir(root).entryList(QDir::Files).size(), 3);
    // The user is told which file kept its name, and why.
    ASSERT_EQ(prompt.Asked().size(), 1U);
    EXPECT_EQ(prompt.Asked()[0].caption, QStringLiteral("Saving Tags"));
    EXPECT_TRUE(prompt.Asked()[0].text.contains(
        (bMoved ? lightsC : lightsB)
        + QStringLiteral(": Kites - Harbour - Lights.mp3 (a file of that name exists)")))
        << qPrintable(prompt.Asked()[0].text);
    // The list follows the renamed files.
    EXPECT_GE(rowOf(QStringLiteral("Kites - Harbour - 03 - Lanterns.mp3")), 0);
    EXPECT_EQ(window->cFileView->Count(), 3);
}

TEST_F(StudioEditingTest, TheListMenuNumbersStripsAndReleasesRows)
{
    addFile(QStringLiteral("a.mp3"), "01 - Lanterns", "Kites");
    addFile(QStringLiteral("b.mp3"), "02 - Gulls", "Kites");
    addFile(QStringLiteral("c.mp3"), "Shore", "Kites");
    open();
    const int a = rowOf(QStringLiteral("a.mp3"));
    const int b = rowOf(QStringLiteral("b.mp3"));
    const int c = rowOf(QStringLiteral("c.mp3"));
    select({a});

    QStringList captions;
    // A command number of 0 marks a separator, written here as a dash so that the groups show in
    // the comparison.
    for (const TMenuItem& item : window->StudioMenuItems(kColTitle))
        captions << (item.Command == 0 ? QStringLiteral("-") : item.Caption);
    EXPECT_EQ(captions,
              (QStringList {"Remove Numbers", "Split Artist - Title", "Split Title - Artist", "-",
                            "Identify (fingerprint)", "-", "Copy to Similar", "-", "Remove from view"}));

    // The menu as the user opens it over the title column, "Remove Numbers" chosen.
    QTreeView* view = window->cFileView->ReportView();
    const QPoint cell
        = view->viewport()->mapToGlobal(view->visualRect(view->model()->index(a, kColTitle)).center());
    // The pointer is placed on the same cell the menu is opened for, so both ways of telling the
    // column under the menu agree on the title.
    QCursor::setPos(cell);
    vcl::ScriptedPrompt prompt;
    // The scripted answer names a menu item, here the prefix followed by the command number of
    // "Remove Numbers".
    prompt.PopupAnswers = {QStringLiteral("mnStudio32909")};
    window->cFileView->PopupContextMenu(cell.x(), cell.y());
    // Only a is selected, yet b loses its number as well: the command goes over the listed rows.
    // "01 - Lanterns" becomes "Lanterns", and "Shore", which has no number, is neither changed nor
    // fixed.
    EXPECT_EQ(row(a).Texts[kColTitle], QStringLiteral("Lanterns"));
    EXPECT_EQ(row(b).Texts[kColTitle], QStringLiteral("Gulls"));
    EXPECT_EQ(row(c).Texts[kColTitle], QStringLiteral("Shore"));
    EXPECT_TRUE(row(a).IsFixed(TRowField::Title));
    EXPECT_FALSE(row(c).IsFixed(TRowField::Title));
    EXPECT_EQ(window->eTitle->Text(), QStringLiteral("Lanterns"));

    window->FileListCommand(32918, kColTrack);  // Auto-number
    // The number is the row's place in the list, counted from one and padded to two digits: row 0
    // gets "01", row 2 "03".
    for (const int r : {a, b, c})
        EXPECT_EQ(row(r).Texts[kColTrack], QStringLiteral("%1").arg(r + 1, 2, 10, QLatin1Char('0'))) << r;

    window->FileListCommand(32915, kColTitle);  // Remove user info: the titles only
    // Released, the title is the tag's again, number included. The track fixed by the numbering
    // stays, so the command worked on the column it was given.
    EXPECT_EQ(row(a).Texts[kColTitle], QStringLiteral("01 - Lanterns"));
    EXPECT_FALSE(row(b).IsFixed(TRowField::Title));
    EXPECT_TRUE(row(b).IsFixed(TRowField::Track));

    // "Save" from the menu writes the selected row only.
    window->FileListCommand(32906, kColTitle);
    ASSERT_TRUE(waitForSaves());
    // Row a is still the selected one, so its track reaches the file. Row b has a number too, but
    // its file still reads as 0.
    EXPECT_EQ(onDisk(root + QStringLiteral("/a.mp3")).TrackText().toInt(), a + 1);
    EXPECT_EQ(onDisk(root + QStringLiteral("/b.mp3")).TrackText().toInt(), 0);
}

TEST_F(StudioEditingTest, TheCommentFieldShowsTheFocusedRowsComment)
{
    const QString first = addFile(QStringLiteral("01.mp3"), "Lanterns", "Kites");
    const QString second = addFile(QStringLiteral("02.mp3"), "Gulls", "Kites");
    for (const auto& [path, comment] : {std::pair {first, "first note"}, std::pair {second, "second note"}}) {
        TMP3Tag tag;
        tag.LoadFromFile(path);
        tag.SetComment(QLatin1String(comment));
        // The comments are written into the files before open(), so the window reads them from the
        // tags like any other field.
        ASSERT_TRUE(tag.SaveToFile());
    }
    open();
    const int a = rowOf(QStringLiteral("01.mp3"));
    const int b = rowOf(QStringLiteral("02.mp3"));
    select({a});
    EXPECT_EQ(window->eComment->Text(), QStringLiteral("first note"));
    select({b});
    EXPECT_EQ(window->eComment->Text(), QStringLiteral("second note"));

    // Locking the comment of the second file keeps its own comment; the save leaves it as it was.
    window->FieldLocks()[size_t(TEditField::Comment)]->Click();
    EXPECT_EQ(row(b).Texts[kColComment], QStringLiteral("second note"));
    window->btnSave->Click();
    ASSERT_TRUE(waitForSaves());
    EXPECT_EQ(onDisk(second).Comment(), QStringLiteral("second note"));
    EXPECT_EQ(onDisk(first).Comment(), QStringLiteral("first note"));
}

TEST_F(StudioEditingTest, TemplatesStoreTheFieldsShowThemAndLastToTheNextWindow)
{
    addFile(QStringLiteral("01.mp3"), "Lanterns", "The Kites");
    addFile(QStringLiteral("02.mp3"), "Gulls", "Moths", "Shore");
    open();
    // The template fields depend on the row's artist and album, so the tags have to be read before
    // the row is selected.
    ASSERT_TRUE(tagsRead());
    const int kites = rowOf(QStringLiteral("01.mp3"));
    const int moths = rowOf(QStringLiteral("02.mp3"));
    select({kites});
    EXPECT_TRUE(window->eTemplateArtist->Text().isEmpty());

    // Three of the four buttons are used at first. The genre's field and box have to stay empty,
    // as each button stores its own field.
    window->btnSetTemplateArtist->Click();
    window->btnSetTemplateAlbum->Click();
    window->btnSetTemplateYear->Click();
    EXPECT_EQ(window->eTemplateArtist->Text(), u"The Kites");
    EXPECT_EQ(window->eTemplateAlbum->Text(), u"Harbour");
    EXPECT_EQ(window->eTemplateYear->Text(), u"2001");
    EXPECT_TRUE(window->eTemplateGenre->Text().isEmpty());
    EXPECT_TRUE(window->cbTemplateArtist->Checked());
    EXPECT_TRUE(window->cbTemplateYear->Checked());
    EXPECT_FALSE(window->cbTemplateGenre->Checked());
    window->btnSetTemplateGenre->Click();
    EXPECT_EQ(window->eTemplateGenre->Text(), window->eGenre->Text());
    EXPECT_FALSE(window->eTemplateGenre->Text().isEmpty());
    // The stored values are shown only: the row keeps its own.
    EXPECT_FALSE(row(kites).HasBits(kAllFixedBits));

    // Another artist has nothing stored; "All" sets the four boxes and keeps the user's values.
    select({moths});
    EXPECT_TRUE(window->eTemplateArtist->Text().isEmpty());
    EXPECT_TRUE(window->eTemplateYear->Text().isEmpty());
    // A value of the user's own, fixed in the row, is there to be overwritten if "All" were to
    // apply stored values too eagerly.
    window->eAlbum->SetText(QStringLiteral("Mine"));
    clock.Advance(TFieldEditor::kEditDelayMs);
    ASSERT_TRUE(row(moths).IsFixed(TRowField::Album));
    window->cbTemplateAll->SetChecked(true);
    window->cbTemplateAll->Click();
    for (vcl::TCheckBox* box :
         {window->cbTemplateArtist, window->cbTemplateAlbum, window->cbTemplateGenre, window->cbTemplateYear})
        EXPECT_EQ(box->Checked(), window->cbTemplateAll->Checked()) << qPrintable(box->Name);
    EXPECT_EQ(row(moths).Texts[kColAlbum], u"Mine");

    // Written when the window closes, read by the next one, and found by another spelling.
    window->Close();
    window.reset();
    // A separate reader loads the stored file from the data folder, so what is checked here was
    // really written and not just remembered by a window.
    TTagTemplates stored;
    ASSERT_TRUE(stored.LoadTemplates());
    // Asked for in lower case although stored as "The Kites" and "Harbour", so the look-up does
    // not depend on case.
    EXPECT_EQ(stored.StoredYear(QStringLiteral("the kites"), QStringLiteral("harbour")), u"2001");
    open();
    ASSERT_TRUE(tagsRead());
    select({rowOf(QStringLiteral("01.mp3"))});
    EXPECT_EQ(window->eTemplateAlbum->Text(), u"Harbour");
    // The stored spelling comes back, capitals included.
    EXPECT_EQ(window->TagTemplates().StoredArtistName(QStringLiteral("The Kites")), u"The Kites");
}

TEST_F(StudioEditingTest, SaveOptionsMenuAndTheV2Group)
{
    const QString path = addFile(QStringLiteral("01.mp3"), "Lanterns", "Kites");
    addFile(QStringLiteral("02.mp3"), "Gulls", "Kites");
    open();
    const int a = rowOf(QStringLiteral("01.mp3"));
    select({a});
    EXPECT_EQ(window->btnSaveChanges->Caption(), u"Save track");

    // A click on one of these menu items turns it over. The caption of the save button is put
    // together from the options in force: one track or all, removing, renaming.
    window->mnSaveAll->Click();
    EXPECT_TRUE(window->mnSaveAll->Checked());
    EXPECT_TRUE(window->Saver().Options.Menu.SaveAll);
    window->mnSaveOptionsRemoveFromView->Click();
    EXPECT_EQ(window->btnSaveChanges->Caption(), u"Save and remove all");
    // Both options are taken back, so the renaming part starts from the plain "Save track"
    // caption.
    window->mnSaveOptionsRemoveFromView->Click();
    window->mnSaveAll->Click();

    // "and rename files" and the rename box are twins.
    window->mnSaveOptionsRenameFiles->Click();
    EXPECT_TRUE(window->cbRenameFiles->Checked());
    EXPECT_TRUE(window->Saver().Options.Menu.RenameFiles);
    EXPECT_EQ(window->btnSaveChanges->Caption(), u"Save and rename track");
    // It also brings up the file-name view, the lower tabs' rename options, every time.
    vcl::TPageControl& lower = *window->Identification().tabLower;
    EXPECT_EQ(lower.ActivePageIndex(), 2);
    EXPECT_EQ(lower.Tabs()->tabText(lower.ActivePageIndex()), u"Rename Options");
    // Another page is shown on purpose, so that the next click has to bring the rename options
    // back by itself. That click turns the option off and still switches the page; the one after
    // turns it on again.
    lower.SetActivePageIndex(0);
    window->mnSaveOptionsRenameFiles->Click();
    EXPECT_EQ(lower.ActivePageIndex(), 2);
    window->mnSaveOptionsRenameFiles->Click();
    // Now the other way round: the box is cleared and the menu item has to follow. The twins must
    // be kept in step from both sides.
    window->cbRenameFiles->SetChecked(false);
    window->cbRenameFiles->Click();
    EXPECT_FALSE(window->mnSaveOptionsRenameFiles->Checked());
    EXPECT_EQ(window->btnSaveChanges->Caption(), u"Save track");

    // A 31-character title needs ID3v2 under Smart; Never keeps the file at ID3v1.
    const QString longTitle(31, u'x');
    window->rbWriteV2Never->Click();
    window->eTitle->SetText(longTitle);
    clock.Advance(TFieldEditor::kEditDelayMs);
    window->btnSave->Click();
    ASSERT_TRUE(waitForSaves());
    EXPECT_FALSE(onDisk(path).HasID3v2);
    EXPECT_TRUE(onDisk(path).HasID3v1);

    window->rbWriteV2Smart->Click();
    // One more character makes the title differ from the one just saved, so that the second save
    // has a change to write.
    window->eTitle->SetText(longTitle + QStringLiteral("y"));
    clock.Advance(TFieldEditor::kEditDelayMs);
    window->btnSave->Click();
    ASSERT_TRUE(waitForSaves());
    EXPECT_TRUE(onDisk(path).HasID3v2);
    EXPECT_EQ(onDisk(path).Title(), longTitle + QStringLiteral("y"));
}

TEST_F(StudioEditingTest, TheTagVersionGroupsAreNeverBothNeverAndDecideTheSave)
{
    // A file without any tag.
    QByteArray bare = zv::test::smallMp3("Lanterns", "Kites");
    // An ID3v1 tag is the last 128 bytes of a file and begins with "TAG". Checking that first
    // makes sure the cut below removes the tag and not sound data.
    ASSERT_TRUE(bare.right(128).startsWith("TAG"));
    bare.chop(128);
    const QString path = root + QStringLiteral("/01.mp3");
    zv::test::writeAll(path, bare);
    ASSERT_FALSE(onDisk(path).HasID3v1);
    ASSERT_FALSE(onDisk(path).HasID3v2);
    // Created before the window, so that a message from any later step is recorded; at the end
    // there must be none.
    vcl::ScriptedPrompt prompt;
    open();
    // The groups' line shows on request.
    EXPECT_FALSE(window->pnlTagVersions->Visible());
    window->cbShowTagVersions->SetChecked(true);
    window->cbShowTagVersions->Click();
    EXPECT_TRUE(window->pnlTagVersions->Visible());
    EXPECT_TRUE(window->rbWriteV1Smart->Checked());
    EXPECT_TRUE(window->rbWriteV2Smart->Checked());

    using C = TTagWriteChoice;
    // Compares the choice in two places, the saver's policy and the six radio buttons, and demands
    // that in each group exactly the chosen button is down. A handler that updates one side and
    // forgets the other is caught here.
    const auto shows = [this](C v1, C v2) {
        const auto checked
            = [](C c, vcl::TRadioButton* always, vcl::TRadioButton* smart, vcl::TRadioButton* never) {
                  return always->Checked() == (c == C::Always) && smart->Checked() == (c == C::Smart)
                      && never->Checked() == (c == C::Never);
              };
        const TTagWritePolicy& policy = window->Saver().Options.Versions;
        return policy.V1 == v1 && policy.V2 == v2
            && checked(v1, window->rbWriteV1Always, window->rbWriteV1Smart, window->rbWriteV1Never)
            && checked(v2, window->rbWriteV2Always, window->rbWriteV2Smart, window->rbWriteV2Never);
    };
    // Each group keeps its own choice.
    window->rbWriteV2Never->Click();
    EXPECT_TRUE(shows(C::Smart, C::Never));
    // "Never" for one while the other is "Never" moves the other to "Smart".
    window->rbWriteV1Never->Click();
    // Two "Never" would leave a save with no tag to write, so the group that was not clicked gives
    // way. The next click repeats this with the roles exchanged.
    EXPECT_TRUE(shows(C::Never, C::Smart));
    window->rbWriteV2Never->Click();
    EXPECT_TRUE(shows(C::Smart, C::Never));

    // V1 "Always": the untagged file gets both tags (ID3v2 as every untagged file does).
    window->rbWriteV1Always->Click();
    EXPECT_TRUE(shows(C::Always, C::Never));
    select({0});
    // An edit is needed, as a row without a change gives the save nothing to write.
    window->eArtist->SetText(QStringLiteral("Moths"));
    clock.Advance(TFieldEditor::kEditDelayMs);
    window->btnSave->Click();
    ASSERT_TRUE(waitForSaves());
    const TMP3Tag saved = onDisk(path);
    EXPECT_TRUE(saved.HasID3v1);
    // The second group still says "Never" at this point: for a file without a tag that choice does
    // not keep the ID3v2 tag out.
    EXPECT_TRUE(saved.HasID3v2);
    EXPECT_EQ(saved.Artist(), u"Moths");
    EXPECT_TRUE(prompt.Asked().empty()) << "no file was left unwritten";
}

TEST_F(StudioEditingTest, TheMoveOptionsTakeABaseFolderAndTidyTheFolderLeft)
{
    addFile(QStringLiteral("01.mp3"), "Lanterns", "Kites");
    // A file that is no sound and not listed as a song; it has to travel along before the folder
    // can become empty.
    zv::test::writeAll(root + QStringLiteral("/cover.jpg"), "jpeg");
    const QString base = zv::test::TempEnv::root() + QStringLiteral("/edit-base");
    // The base lies beside the test's folder, not inside it, so SetUp() does not clear it. It is
    // emptied here and again at the end.
    QDir(base).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(base));
    open();
    const int song = rowOf(QStringLiteral("01.mp3"));
    ASSERT_GE(song, 0);
    select({song});

    // The options follow moving, and a new base folder.
    const auto enabled = [this] {
        // The positions in the list are: new base folder, move other files, choose the base
        // folder, delete the emptied folder, and the focus option with its label.
        return QList<bool> {
            window->cbNewBaseFolder->Enabled(),        window->cbFileMoveNonAudio->Enabled(),
            window->btnMoveBaseFolder->Enabled(),      window->cbFileMoveDeleteEmptyFolder->Enabled(),
            window->cbMoveFocusOnNewFolder->Enabled(), window->lblMoveFocusOnNewFolder->Enabled()};
    };
    EXPECT_EQ(enabled(), (QList<bool> {false, false, false, false, false, false}));
    EXPECT_FALSE(window->pnlMoveOptions->Visible()) << "their line shows while files are moved";
    window->cbMoveFiles->SetChecked(true);
    window->cbMoveFiles->Click();
    EXPECT_TRUE(window->pnlMoveOptions->Visible());
    // Moving enables four of the six. Choosing a base folder and deleting the emptied one still
    // wait for the new base folder to be ticked, which the next step does.
    EXPECT_EQ(enabled(), (QList<bool> {true, true, false, false, true, true}));
    window->cbNewBaseFolder->SetChecked(true);
    window->cbNewBaseFolder->Click();
    EXPECT_EQ(enabled(), (QList<bool> {true, true, true, true, true, true}));
    window->cbEditMoveDetails->SetChecked(true);
    window->cbEditMoveDetails->Click();
    EXPECT_FALSE(window->cbNewBaseFolder->Enabled()) << "a typed subfolder pattern takes no base folder";
    // Turned off again, since the rest of the test needs the base folder to be available.
    window->cbEditMoveDetails->SetChecked(false);
    window->cbEditMoveDetails->Click();

    // "Select..." starts in the parent of the folder shown.
    vcl::ScriptedPrompt prompt;
    // The answer is queued before the click, because the folder question is asked and answered
    // while the click is handled.
    prompt.FolderAnswers.push_back(base);
    window->btnMoveBaseFolder->Click();
    ASSERT_EQ(prompt.Asked().size(), 1u);
    EXPECT_EQ(prompt.Asked().front().kind, u"folder");
    EXPECT_EQ(prompt.Asked().front().caption, QFileInfo(root).path());
    EXPECT_EQ(window->lblMoveBaseFolder->Caption(), base);
    // The caption alone would not tell a chosen folder from a placeholder text; the Tag is 1 once
    // a folder has been chosen.
    EXPECT_EQ(window->lblMoveBaseFolder->Tag, 1);
    const QString prefix = BaseFolderDisplayPrefix(base);
    EXPECT_EQ(window->lblNewBaseDrive->Caption(), prefix);
    for (vcl::TCheckBox* box :
         {window->cbFileMoveNonAudio, window->cbFileMoveDeleteEmptyFolder, window->cbRenameFiles}) {
        box->SetChecked(true);
        box->Click();
    }
    clock.Advance(500);
    // The subfolder part comes from artist, year and album: "Kites/2001 - Harbour/". In the row
    // the base folder appears in its short display form, not as the full path.
    EXPECT_TRUE(row(song).Texts[kColFileName].startsWith(prefix + QStringLiteral("Kites/2001 - Harbour/")))
        << qPrintable(row(song).Texts[kColFileName]);

    // The song moves below the base folder, the cover follows it, the emptied folder goes.
    window->btnSave->Click();
    ASSERT_TRUE(waitForSaves());
    const QString target = base + QStringLiteral("/Kites/2001 - Harbour");
    const QStringList moved = QDir(target).entryList(QDir::Files, QDir::Name);
    // Two files: the song under its new name and the cover. The cover counts as part of the move
    // and keeps its name.
    EXPECT_EQ(moved.size(), 2) << qPrintable(moved.join(u','));
    EXPECT_TRUE(moved.contains(QStringLiteral("cover.jpg")));
    EXPECT_FALSE(QFileInfo::exists(root)) << "the emptied folder went to the trash";
    QDir(base).removeRecursively();
}

// "Focus on new folder" takes the tree to the folder a save moved the files into; without it
// the tree stays on the folder they left.
TEST_F(StudioEditingTest, FocusOnNewFolderTakesTheTreeWhereTheFilesMoved)
{
    addFile(QStringLiteral("01.mp3"), "Lanterns", "Kites");
    addFile(QStringLiteral("02.mp3"), "Owls", "Moths");
    open();
    // Both options are needed: the files go into subfolders named after their tags, below the
    // folder they were in.
    for (vcl::TCheckBox* box : {window->cbRenameFiles, window->cbMoveFiles}) {
        box->SetChecked(true);
        box->Click();
    }
    const struct {
        const char* File;
        bool Focus;
        const char* Moved;
    } cases[] = {{"01.mp3", false, "/Kites/2001 - Harbour"}, {"02.mp3", true, "/Moths/2001 - Harbour"}};
    for (const auto& c : cases) {
        window->cbMoveFocusOnNewFolder->SetChecked(c.Focus);
        window->cbMoveFocusOnNewFolder->Click();
        const int song = rowOf(QLatin1String(c.File));
        ASSERT_GE(song, 0) << c.File;
        select({song});
        // The move goes by the name shown in the row, so the delayed naming has to run before the
        // save.
        clock.Advance(500);
        window->btnSave->Click();
        ASSERT_TRUE(waitForSaves());
        const QString moved = root + QLatin1String(c.Moved);
        EXPECT_EQ(QDir(moved).entryList(QDir::Files).size(), 1) << c.File;
        EXPECT_EQ(window->cFileTree->SelectedPath(), c.Focus ? moved : root) << c.File;
    }
}

TEST_F(StudioEditingTest, TheFileNameOptionsShapeNewNamesAndLastToTheNextWindow)
{
    addFile(QStringLiteral("01.mp3"), "Lanterns", "Kites");
    open();
    select({0});
    EXPECT_FALSE(window->pnlAdditionalOptions->Visible());
    window->cbAdditionalOptions->SetChecked(true);
    window->cbAdditionalOptions->Click();
    EXPECT_TRUE(window->pnlAdditionalOptions->Visible());
    window->cbRenameFiles->SetChecked(true);
    window->cbRenameFiles->Click();

    // A replacement that would put a separator into the name loses it, and the user is told.
    vcl::ScriptedPrompt prompt;
    // Setting the text runs the same check as typing. The slash is dropped from "/+", leaving "+",
    // and in the same way "a:b" becomes "ab"; each correction is told once, which the growing
    // count of messages shows.
    window->eReplace1->SetText(QStringLiteral("-"));
    window->eReplaceWith1->SetText(QStringLiteral("/+"));
    ASSERT_EQ(prompt.Asked().size(), 1u);
    EXPECT_EQ(prompt.Asked().back().caption, u"Invalid character provided");
    EXPECT_EQ(window->eReplaceWith1->Text(), u"+");
    window->eReplaceInvalidWith->SetText(QStringLiteral("a:b"));
    ASSERT_EQ(prompt.Asked().size(), 2u);
    EXPECT_EQ(window->eReplaceInvalidWith->Text(), u"ab");

    window->rbFilenameAllUppercase->Click();
    // The limit is set before its box is ticked, and the edit has to be usable once the box is on.
    window->eMaxLengthArtist->SetValue(3);
    window->cbMaxLengthArtist->SetChecked(true);
    window->cbMaxLengthArtist->Click();
    EXPECT_TRUE(window->eMaxLengthArtist->Enabled());
    clock.Advance(500);
    // Three options meet here: the artist is cut to "Kit", each "-" between the parts becomes "+",
    // and the name is put in capitals. The extension is left in small letters.
    EXPECT_EQ(row(0).Texts[kColFileName], u"KIT + HARBOUR + LANTERNS.mp3");

    // Written when the window closes and read by the next one.
    window->cbRenameAlbum->SetChecked(false);
    window->cbRenameAlbum->Click();
    // This box has more than two states, so the state itself is set and later compared, not just
    // whether it is ticked.
    window->cbMoveAlbum->SetState(vcl::TCheckBoxState::Checked);
    window->Close();
    window.reset();
    open();
    EXPECT_TRUE(window->cbAdditionalOptions->Checked());
    EXPECT_TRUE(window->pnlAdditionalOptions->Visible());
    EXPECT_EQ(window->eReplace1->Text(), u"-");
    EXPECT_EQ(window->eReplaceWith1->Text(), u"+");
    EXPECT_EQ(window->eReplaceInvalidWith->Text(), u"ab");
    EXPECT_TRUE(window->rbFilenameAllUppercase->Checked());
    EXPECT_TRUE(window->cbMaxLengthArtist->Checked());
    EXPECT_EQ(window->eMaxLengthArtist->Value(), 3);
    EXPECT_FALSE(window->cbRenameAlbum->Checked());
    EXPECT_EQ(window->cbMoveAlbum->State(), vcl::TCheckBoxState::Checked);
    // The count is the same as before the second window: the stored replacements are already
    // corrected, and loading them must not bring up the messages again.
    EXPECT_EQ(prompt.Asked().size(), 2u) << "stored texts are taken without a message";
}

TEST_F(StudioEditingTest, TheFolderTreesMenuRenamesAFolderAfterItsMp3Tags)
{
    zv::test::writeAll(root + QStringLiteral("/rip/01.mp3"),
                       zv::test::smallMp3("Lanterns", "Kites", "Harbour"));
    zv::test::writeAll(root + QStringLiteral("/notes/a.txt"), "text");
    open();
    vcl::ScriptedPrompt prompt;
    // Selecting the folder starts a fill, which has to be over before the menu is built. The
    // tree's own request signal is then raised by hand in place of a right click. A failed wait
    // leaves the lambda and the test goes on to its checks.
    const auto openMenu = [this](const QString& folder) {
        EXPECT_TRUE(window->cFileTree->SelectPath(folder));
        ASSERT_TRUE(zv::test::pumpUntil([this] { return !window->FillPending(); }));
        window->cFileTree->Widget()->customContextMenuRequested(QPoint());
    };
    // No mp3 file below the folder: no such item, so nothing is renamed and nothing is said.
    prompt.PopupAnswers.push_back(QStringLiteral("mnRenameAfterMp3Tag"));
    openMenu(root + QStringLiteral("/notes"));
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/notes/a.txt")));
    // The one entry is the menu itself. A failed rename would have added a message after it.
    ASSERT_EQ(prompt.Asked().size(), 1u);
    EXPECT_EQ(prompt.Asked().front().kind, u"popup");

    prompt.PopupAnswers.push_back(QStringLiteral("mnRenameAfterMp3Tag"));
    openMenu(root + QStringLiteral("/rip"));
    // The new name is put together from the tags of the file inside: the year, a dash and the
    // album. The file keeps its own name, and the tree has to stay on the folder under its new
    // path.
    const QString renamed = root + QStringLiteral("/2001 - Harbour");
    EXPECT_TRUE(QFileInfo(renamed + QStringLiteral("/01.mp3")).isFile());
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/rip")));
    EXPECT_EQ(window->cFileTree->SelectedPath(), renamed);
    // Two menus were opened, one per folder, so a count of two leaves no room for an error
    // message.
    EXPECT_EQ(prompt.Asked().size(), 2u) << "no failure message";
}

TEST_F(StudioEditingTest, SaveAndRemoveWritesTheSelectedRowsAndTakesThemOut)
{
    const QString first = addFile(QStringLiteral("01.mp3"), "Lanterns", "Kites");
    const QString second = addFile(QStringLiteral("02.mp3"), "Gulls", "Kites");
    const QString third = addFile(QStringLiteral("03.mp3"), "Shore", "Kites");
    open();
    // The third file is left out of the selection and serves as the control: it must keep its
    // artist and its place in the list.
    select({rowOf(QStringLiteral("01.mp3")), rowOf(QStringLiteral("02.mp3"))});
    window->eArtist->SetText(QStringLiteral("Moths"));
    clock.Advance(TFieldEditor::kEditDelayMs);

    QStringList captions;
    for (const TMenuItem& item : window->StudioMenuItems(kColArtist))
        captions << item.Caption;
    EXPECT_TRUE(captions.contains(QStringLiteral("Save and Remove")));
    window->FileListCommand(32914, kColArtist);
    ASSERT_TRUE(waitForSaves());
    EXPECT_EQ(onDisk(first).Artist(), u"Moths");
    EXPECT_EQ(onDisk(second).Artist(), u"Moths");
    EXPECT_EQ(onDisk(third).Artist(), u"Kites");
    EXPECT_EQ(window->cFileView->Count(), 1);
    // With the first two rows gone, the third moves up to index 0.
    EXPECT_EQ(rowOf(QStringLiteral("03.mp3")), 0);

    // Undo writes the old artist back; the option was for that save only.
    window->btnUndo->Click();
    ASSERT_TRUE(waitForSaves());
    EXPECT_EQ(onDisk(first).Artist(), u"Kites");
    EXPECT_FALSE(window->Saver().Options.Menu.RemoveFromView);
}

TEST_F(StudioEditingTest, PaneButtonsNumberSplitAndMakeFilesWritable)
{
    addFile(QStringLiteral("01.mp3"), "Kites - Lanterns", "Unknown");
    addFile(QStringLiteral("02.mp3"), "Moths - Gulls", "Unknown");
    const QString locked = addFile(QStringLiteral("03.mp3"), "Shore", "Unknown");
    // Makes the file itself read-only on disk; the end of the test looks at these permissions
    // again.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    open();
    const int a = rowOf(QStringLiteral("01.mp3"));
    const int b = rowOf(QStringLiteral("02.mp3"));
    const int c = rowOf(QStringLiteral("03.mp3"));
    // The super-user may write any file: the row is marked as a user's listing marks it.
    row(c).ReadOnly = true;
    // The read-only row is not the selected one, yet the warning shows: it speaks for the whole
    // list.
    select({b});
    EXPECT_TRUE(window->btnReadOnlyWarning->Visible());

    window->btnSplitAT->Click();
    // The split starts the focused-row wait again, so the pane shows the new artist after the
    // interval, while the rows have it at once.
    clock.Advance(TfZorvane::kFocusedDataChangeMs);
    EXPECT_EQ(row(a).Texts[kColArtist], u"Kites");
    EXPECT_EQ(row(a).Texts[kColTitle], u"Lanterns");
    EXPECT_EQ(row(b).Texts[kColArtist], u"Moths");
    EXPECT_EQ(window->eArtist->Text(), u"Moths");
    // The second split is the first with the parts exchanged: what stood before the dash, "Kites",
    // is now the title, and "Lanterns" the artist.
    window->btnSplitTA->Click();
    EXPECT_EQ(row(a).Texts[kColArtist], u"Lanterns");
    EXPECT_EQ(row(a).Texts[kColTitle], u"Kites");

    // From the focused second row with the track field at 5: 06, 07; the box is off afterwards.
    window->eTrack->SetText(QStringLiteral("5"));
    window->btnAutoNumber->Click();
    // Numbering begins at the focused row with the field's 5 plus one. Row a lies above the focus
    // and must get neither a number nor a fixed track.
    EXPECT_EQ(row(b).Texts[kColTrack], u"06");
    EXPECT_EQ(row(c).Texts[kColTrack], u"07");
    EXPECT_TRUE(row(a).Texts[kColTrack] != u"05" && !row(a).IsFixed(TRowField::Track));
    EXPECT_FALSE(window->cbCountTrack->Checked());

    // With "Auto Number" on, the number typed into the track field starts the counter and each
    // row that becomes current takes the next one.
    select({a});
    window->cbCountTrack->SetChecked(true);
    window->cbCountTrack->Click();
    window->eTrack->SetText(QStringLiteral("10"));
    // Setting the text does not pass through the key handler, so the last typed digit is reported
    // by hand; this makes the 10 count as typed by the user and start the counter.
    EXPECT_TRUE(window->FieldEditor().KeyPress(TEditField::Track, u'0'));
    clock.Advance(TFieldEditor::kEditDelayMs);
    EXPECT_EQ(row(a).Texts[kColTrack], u"10");
    // Each select() makes one row current and takes one number: b gets 11, c gets 12. Selecting
    // them in one call would focus b alone.
    select({b});
    select({c});
    EXPECT_EQ(row(b).Texts[kColTrack], u"11");
    EXPECT_EQ(row(c).Texts[kColTrack], u"12");
    EXPECT_TRUE(row(c).IsFixed(TRowField::Track));
    window->cbCountTrack->SetChecked(false);
    window->cbCountTrack->Click();
    select({a});
    EXPECT_EQ(row(a).Texts[kColTrack], u"10") << "off: a row that becomes current keeps its number";

    vcl::ScriptedPrompt prompt;
    // No for the first click and Yes for the second. The file must stay read-only after the first.
    prompt.MessageAnswers = {vcl::IDNO, vcl::IDYES};
    window->btnReadOnlyWarning->Click();
    EXPECT_FALSE(QFileInfo(locked).permissions() & QFileDevice::WriteOwner) << "No changes nothing";
    window->btnReadOnlyWarning->Click();
    EXPECT_TRUE(QFileInfo(locked).permissions() & QFileDevice::WriteOwner);
    // Write permission goes to the owner and must not be handed to everyone along with it.
    EXPECT_FALSE(QFileInfo(locked).permissions() & QFileDevice::WriteOther);
    EXPECT_FALSE(window->btnReadOnlyWarning->Visible());
}

// Save All over files nobody edited, with the sources a new user has. The folder "edit-lib"
// proposes the artist "edit" and the album "lib" for files that have none: the rows show those
// values marked as changes before the save, and the save writes them, keeping an Ogg file's
// DESCRIPTION as it is. A file whose row shows no change keeps every byte.
TEST_F(StudioEditingTest, SaveAllWritesOnlyWhatTheRowsShowAsChanged)
{
    // Set ahead of open(), which reads it. With the tag-only sources used by most of these tests
    // no value would be proposed from the folder's name.
    panelSources = true;
    const QString full = addFile(QStringLiteral("Lanterns.mp3"), "Lanterns", "Kites");
    // Empty artist and album leave room for the folder's values; its title is filled, so nothing
    // is proposed there.
    const QString bare = addFile(QStringLiteral("Gulls.mp3"), "Gulls", "", "");
    const QString ogg = root + QStringLiteral("/Tide.ogg");
    const QString wma = root + QStringLiteral("/Wind.wma");
    ASSERT_TRUE(
        QFile::copy(zv::test::oggTone(QStringLiteral("save-all.ogg"), 1,
                                      {QStringLiteral("-c"), QStringLiteral("TITLE=Tide"),
                                       QStringLiteral("-c"), QStringLiteral("ARTIST=Kites"),
                                       QStringLiteral("-c"), QStringLiteral("DESCRIPTION=live take")}),
                    ogg));
    ASSERT_TRUE(
        QFile::copy(zv::test::ffmpegTone(QStringLiteral("save-all.wma"), 1,
                                         {QStringLiteral("-metadata"), QStringLiteral("title=Wind"),
                                          QStringLiteral("-metadata"), QStringLiteral("artist=Kites"),
                                          QStringLiteral("-metadata"), QStringLiteral("album=Harbour")}),
                    wma));
    // Holds the two files that must stay byte for byte the same. The bare MP3 and the Ogg file are
    // left out, since the save is meant to write them.
    std::map<QString, QByteArray> before;
    for (const QString& path : {full, wma})
        before[path] = zv::test::readFile(path);
    open();
    ASSERT_TRUE(tagsRead());

    const struct {
        QString Name;
        int Column;
        QString Proposed;
    } proposals[] = {{QStringLiteral("Gulls.mp3"), kColArtist, QStringLiteral("edit")},
                     {QStringLiteral("Gulls.mp3"), kColAlbum, QStringLiteral("lib")},
                     {QStringLiteral("Tide.ogg"), kColAlbum, QStringLiteral("lib")}};
    // The Ogg file appears once, for its album: it has an artist, and a value from the tag is not
    // replaced by the folder's.
    for (const auto& p : proposals) {
        const TFileRow& proposed = row(rowOf(p.Name));
        EXPECT_EQ(proposed.Texts[size_t(p.Column)], p.Proposed) << qPrintable(p.Name);
        EXPECT_EQ(FileCellStyle(proposed, p.Column, TCellDrawContext()).Colour, kOtherSourceColour)
            << qPrintable(p.Name) << ": the proposed value is marked as a change";
    }
    for (const QString& path : {full, wma}) {
        const TFileRow& untouched = row(rowOf(QFileInfo(path).fileName()));
        // A row counts as unchanged in two ways: the saver's own comparison finds no difference,
        // and its cells are drawn in plain black. If the two disagreed, a user could be shown one
        // thing and have another saved.
        EXPECT_FALSE(TStudioRows::RowFieldDiffers(untouched, -1, true)) << qPrintable(path);
        for (const int column : {kColTitle, kColArtist, kColAlbum, kColYear, kColGenre, kColTrack})
            EXPECT_EQ(FileCellStyle(untouched, column, TCellDrawContext()).Colour, vcl::clBlack)
                << qPrintable(path) << " column " << column;
    }

    // The selected row is one without changes, so whatever is written is written because of Save
    // All and not because of the selection.
    select({rowOf(QStringLiteral("Lanterns.mp3"))});
    window->btnSaveAll->Click();
    ASSERT_TRUE(waitForSaves());
    for (const auto& [path, bytes] : before)
        EXPECT_EQ(zv::test::readFile(path), bytes) << qPrintable(path) << " was not to be written";
    EXPECT_EQ(onDisk(bare).Artist(), QStringLiteral("edit"));
    EXPECT_EQ(onDisk(bare).Album(), QStringLiteral("lib"));
    // The comments are listed by an outside tool, so the check does not depend on the program's
    // own Ogg reader agreeing with its own writer.
    const QStringList comments
        = zv::test::toolOutput(QStringLiteral("vorbiscomment"), {QStringLiteral("-l"), ogg})
              .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_TRUE(comments.contains(QStringLiteral("ALBUM=lib"))) << qPrintable(comments.join(u'|'));
    EXPECT_TRUE(comments.contains(QStringLiteral("DESCRIPTION=live take")))
        << qPrintable(comments.join(u'|'));
    // A description kept in place must not come back a second time as a COMMENT entry.
    EXPECT_TRUE(comments.filter(QRegularExpression(QStringLiteral("^COMMENT="))).isEmpty())
        << qPrintable(comments.join(u'|'));
}

// After a folder change, Back or Forward the tag pane shows the listed folder's focused file or
// nothing: never the file, the values or the read-only warning of the folder shown before.
TEST_F(StudioEditingTest, AnotherFolderShowsNothingOfThePreviousFoldersFile)
{
    addFile(QStringLiteral("01.mp3"), "Lanterns", "Kites");
    const QString other = root + QStringLiteral("/other");
    zv::test::writeAll(other + QStringLiteral("/05.mp3"), zv::test::smallMp3("Gulls", "Moths", "Pier"));
    open();
    const int first = rowOf(QStringLiteral("01.mp3"));
    // The super-user may write any file: the row is marked as a user's listing marks it.
    row(first).ReadOnly = true;
    select({first});
    ASSERT_TRUE(window->btnReadOnlyWarning->Visible());
    ASSERT_EQ(window->lblFilename->Caption(), QStringLiteral("01.mp3"));
    ASSERT_EQ(window->eArtist->Text(), QStringLiteral("Kites"));

    // The expected values are taken from the list as it stands after each step, not written down,
    // so the same checks serve for the new folder, Back and Forward, with or without a focused
    // row.
    const auto showsOnlyTheListedFolder = [this](const char* step) {
        SCOPED_TRACE(step);
        // The clock, the pump and the clock again: the timers start the fill, the pump completes
        // it, and the last wait lets the pane follow the focused row.
        clock.Advance(1000);
        ASSERT_TRUE(zv::test::pumpUntil([this] { return !window->FillPending(); }));
        clock.Advance(TfZorvane::kFocusedDataChangeMs);
        // True as soon as one listed row is read-only; the warning has to match this, and must not
        // be left over from the folder shown before.
        bool readOnly = false;
        for (int i = 0; i < window->cFileView->Count(); ++i)
            readOnly = readOnly || row(i).ReadOnly;
        EXPECT_EQ(window->btnReadOnlyWarning->Visible(), readOnly);
        // Null when no row has the focus; the fields are then expected to be empty.
        const TFileRow* focused = window->RowAt(window->cFileView->FocusedIndex());
        const QString file = focused ? focused->FileName() : QString();
        const QString artist = focused ? focused->Texts[kColArtist] : QString();
        EXPECT_EQ(window->lblFilename->Caption(), file);
        EXPECT_EQ(window->lblCurFilename->Caption(), focused ? focused->Texts[kColFileName] : QString());
        EXPECT_EQ(window->eArtist->Text(), artist);
        EXPECT_EQ(window->eTitle->Text(), focused ? focused->Texts[kColTitle] : QString());
    };
    ASSERT_TRUE(window->cFileTree->SelectPath(other));
    showsOnlyTheListedFolder("another folder");
    // Back returns to the folder whose row was marked read-only by hand. That mark belonged to the
    // old listing, so the expected state is worked out anew from the rows.
    window->btnBackwardClick();
    showsOnlyTheListedFolder("back");
    window->btnForwardClick();
    showsOnlyTheListedFolder("forward");
}

// A held arrow key passes many rows: the pane is filled once, with the row the focus stops on,
// when the list has been still for the whole interval.
TEST_F(StudioEditingTest, RapidFocusMovesShowOnlyTheLastRowOnceTheListIsStill)
{
    addFile(QStringLiteral("01.mp3"), "Lanterns", "Kites");
    addFile(QStringLiteral("02.mp3"), "Gulls", "Moths");
    addFile(QStringLiteral("03.mp3"), "Shore", "Owls");
    open();
    select({rowOf(QStringLiteral("01.mp3"))});
    ASSERT_EQ(window->eArtist->Text(), u"Kites");
    // Records every text the artist field passes through, which the final value alone would not
    // show: a short appearance of "Moths", the row skipped over, would be caught here.
    QStringList shown;
    QObject::connect(window->eArtist->Edit(), &QLineEdit::textChanged,
                     [&shown](const QString& text) { shown << text; });

    window->cFileView->SetFocusedIndex(rowOf(QStringLiteral("02.mp3")));
    clock.Advance(TfZorvane::kFocusedDataChangeMs - 1);
    window->cFileView->SetFocusedIndex(rowOf(QStringLiteral("03.mp3")));
    // Twice the interval less two milliseconds have gone by since the first move, yet nothing may
    // show, because the second move began the wait again.
    clock.Advance(TfZorvane::kFocusedDataChangeMs - 1);
    EXPECT_EQ(window->eArtist->Text(), u"Kites");
    EXPECT_EQ(window->eTitle->Text(), u"Lanterns");
    EXPECT_TRUE(shown.isEmpty()) << qPrintable(shown.join(u','));
    clock.Advance(1);
    EXPECT_EQ(window->eArtist->Text(), u"Owls");
    EXPECT_EQ(window->eTitle->Text(), u"Shore");
    // A single change, straight from "Kites" to "Owls".
    EXPECT_EQ(shown, QStringList {QStringLiteral("Owls")});
    EXPECT_FALSE(window->tmDelayedFocusedDataChange->Running());
    // Nothing else waits to recompute the names: the focus is no rename option.
    EXPECT_FALSE(window->tmDeferredFilenameUpdate->Running());
}

// With "Auto Number" on the row that becomes current is numbered at once (the next row's
// number follows from it); the pane still waits for the list to be still.
TEST_F(StudioEditingTest, AutoNumberNumbersTheNewCurrentRowAtOnce)
{
    addFile(QStringLiteral("01.mp3"), "Lanterns", "Kites");
    addFile(QStringLiteral("02.mp3"), "Gulls", "Kites");
    open();
    const int a = rowOf(QStringLiteral("01.mp3"));
    const int b = rowOf(QStringLiteral("02.mp3"));
    select({a});
    window->cbCountTrack->SetChecked(true);
    window->cbCountTrack->Click();
    window->eTrack->SetText(QStringLiteral("4"));
    // Reports the digit as typed, since setting the text alone does not go through the key
    // handler; the counter then starts from 4.
    ASSERT_TRUE(window->FieldEditor().KeyPress(TEditField::Track, u'4'));
    clock.Advance(TFieldEditor::kEditDelayMs);

    // The focus is moved without the usual wait, because the time between the two effects is what
    // is tested: row b has "05" at once, while the pane still shows "Lanterns".
    window->cFileView->SetFocusedIndex(b);
    EXPECT_EQ(row(b).Texts[kColTrack], u"05");
    EXPECT_TRUE(row(b).IsFixed(TRowField::Track));
    EXPECT_TRUE(window->tmDelayedFocusedDataChange->Running());
    EXPECT_EQ(window->eTitle->Text(), u"Lanterns");
    clock.Advance(TfZorvane::kFocusedDataChangeMs);
    EXPECT_EQ(window->eTitle->Text(), u"Gulls");
    EXPECT_EQ(window->eTrack->Text().trimmed(), u"05");
}

// A split stops the focused-row wait while it changes the rows and starts it anew afterwards,
// so the pane shows the split values a whole interval after the split.
TEST_F(StudioEditingTest, ASplitRestartsTheFocusedRowWait)
{
    addFile(QStringLiteral("01.mp3"), "Lanterns", "Unknown");
    addFile(QStringLiteral("02.mp3"), "Moths - Gulls", "Unknown");
    open();
    select({rowOf(QStringLiteral("01.mp3"))});
    window->cFileView->SetFocusedIndex(rowOf(QStringLiteral("02.mp3")));
    // With 100 ms left to run, a wait that was not started again would show the row soon after the
    // split, well inside the time checked below.
    clock.Advance(TfZorvane::kFocusedDataChangeMs - 100);
    window->btnSplitAT->Click();
    EXPECT_EQ(row(rowOf(QStringLiteral("02.mp3"))).Texts[kColArtist], u"Moths");
    ASSERT_TRUE(window->tmDelayedFocusedDataChange->Running());
    clock.Advance(TfZorvane::kFocusedDataChangeMs - 1);
    EXPECT_EQ(window->eTitle->Text(), u"Lanterns") << "the wait began again at the split";
    clock.Advance(1);
    // The pane goes from the first row straight to the split values; "Moths - Gulls" as a title is
    // not what the user sees.
    EXPECT_EQ(window->eArtist->Text(), u"Moths");
    EXPECT_EQ(window->eTitle->Text(), u"Gulls");
}

// On Rename/Move a focus change that reaches another artist or another album names every row
// again from its tag; a row of the same artist and album leaves the rows as they are.
TEST_F(StudioEditingTest, RenameMoveRefreshesAllRowsWhenTheFocusReachesAnotherArtistOrAlbum)
{
    addFile(QStringLiteral("01.mp3"), "Lanterns", "Kites", "Harbour");
    addFile(QStringLiteral("02.mp3"), "Gulls", "Kites", "Harbour");
    addFile(QStringLiteral("03.mp3"), "Shore", "Kites", "Lighthouse Sessions");
    addFile(QStringLiteral("04.mp3"), "Owls", "Moths", "Lighthouse Sessions");
    open();
    window->tabTags->SetActivePageIndex(kTabRenameMove);
    select({rowOf(QStringLiteral("01.mp3"))});
    clock.Advance(1000);
    const int scribbled = rowOf(QStringLiteral("02.mp3"));
    // Without "Preview Filename" the rows stay as they are.
    row(scribbled).Texts[kColTitle] = QStringLiteral("Scribble");
    window->cFileView->SetFocusedIndex(rowOf(QStringLiteral("04.mp3")));
    clock.Advance(TfZorvane::kFocusedDataChangeMs);
    EXPECT_EQ(window->eArtist->Text(), u"Moths");
    EXPECT_EQ(row(scribbled).Texts[kColTitle], u"Scribble");
    // The focus goes back to the first row before the preview is switched on, so that the cases
    // start from its artist and album.
    window->cFileView->SetFocusedIndex(rowOf(QStringLiteral("01.mp3")));
    clock.Advance(TfZorvane::kFocusedDataChangeMs);
    window->btnShowRenameInfo->Click();
    const struct {
        const char* File;
        bool Refreshed;
    } cases[] = {
        {"02.mp3", false},  // same artist, same album
        {"03.mp3", true},  // same artist, another album
        {"04.mp3", true},  // another artist
        {"04.mp3", false},  // the same row again
        {"01.mp3", true},  // back to the first artist and album
    };
    // The cases depend on their order, as each is judged against the row focused in the one
    // before: the fourth file counts as another artist the first time and as no change the second.
    for (const auto& c : cases) {
        // Planted again each time, since a refresh in the case before has removed it.
        row(scribbled).Texts[kColTitle] = QStringLiteral("Scribble");
        window->cFileView->SetFocusedIndex(rowOf(QLatin1String(c.File)));
        clock.Advance(TfZorvane::kFocusedDataChangeMs);
        EXPECT_EQ(row(scribbled).Texts[kColTitle], c.Refreshed ? u"Gulls" : u"Scribble") << c.File;
        // The pane has to agree with its row in either case. For the second file, which is not
        // refreshed, that means the marker itself is shown.
        EXPECT_EQ(window->eTitle->Text(), row(rowOf(QLatin1String(c.File))).Texts[kColTitle]) << c.File;
    }
}

TEST_F(StudioEditingTest, LookupEditsAndWebPicksFollowTheFocusedRow)
{
    addFile(QStringLiteral("01.mp3"), "Lanterns", "Kites");
    addFile(QStringLiteral("02.mp3"), "Gulls", "Moths", "Shore");
    open();
    TStudioIdentification& ident = window->Identification();
    TStudioWebPane& web = ident.WebPane();
    select({rowOf(QStringLiteral("02.mp3"))});
    EXPECT_EQ(ident.edtBrainzArtist->Text(), u"Moths");
    EXPECT_EQ(ident.edtBrainzAlbum->Text(), u"Shore");
    EXPECT_EQ(ident.edtBrainzTitle->Text(), u"Gulls");
    EXPECT_EQ(web.cbIEArtists->Text(), u"Moths");
    EXPECT_EQ(web.cbIEAlbums->Text(), u"Shore");

    select({rowOf(QStringLiteral("01.mp3"))});
    EXPECT_EQ(web.cbIEArtists->Text(), u"Kites");
    // The Kites row may have been shown before this, so its artist could already be in the box; a
    // second entry would show that it is added on each visit. The same is checked for Moths, which
    // was certainly visited twice.
    const int kitesEntries = int(web.cbIEArtists->Items().count(QStringLiteral("Kites")));
    EXPECT_EQ(kitesEntries, 1) << "an artist already listed is chosen, not added again";
    select({rowOf(QStringLiteral("02.mp3"))});
    EXPECT_EQ(web.cbIEArtists->Text(), u"Moths");
    EXPECT_EQ(web.cbIEArtists->Items().count(QStringLiteral("Moths")), 1);

    // "VA" down: the lookup asks for various artists.
    ident.btnBrainzVA->SetDown(true);
    // Pressing the button in code does not fill the edits by itself here, so the row is shown
    // again by hand.
    window->ShowFocusedItem();
    EXPECT_EQ(ident.edtBrainzArtist->Text(), u"Various Artists");
}

TEST_F(StudioEditingTest, ClearingARowsCheckBoxReleasesItsFixedFields)
{
    addFile(QStringLiteral("01.mp3"), "Lanterns", "Kites");
    addFile(QStringLiteral("02.mp3"), "Gulls", "Kites");
    addFile(QStringLiteral("03.mp3"), "Shore", "Kites");
    open();
    const int a = rowOf(QStringLiteral("01.mp3"));
    const int b = rowOf(QStringLiteral("02.mp3"));
    const int c = rowOf(QStringLiteral("03.mp3"));
    // The three rows get a fixed artist, and the selection is narrowed to two later on, which
    // leaves c as the row that must keep its value.
    select({a, b, c});
    window->eArtist->SetText(QStringLiteral("Moths"));
    clock.Advance(TFieldEditor::kEditDelayMs);
    for (const int r : {a, b, c})
        ASSERT_TRUE(row(r).IsFixed(TRowField::Artist)) << r;

    // The user's clicks on the boxes: checked locks (the tags proposed nothing more), cleared
    // releases the selected rows.
    QAbstractItemModel* model = window->cFileView->ReportView()->model();
    select({a, b});
    ASSERT_TRUE(model->setData(model->index(a, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(window->cFileView->Item(b).Checked) << "the other selected row follows";
    EXPECT_EQ(row(a).Texts[kColArtist], u"Moths");
    ASSERT_TRUE(model->setData(model->index(a, 0), Qt::Unchecked, Qt::CheckStateRole));
    // Releasing brings back the artist from the tag, in the clicked row and in the other selected
    // one.
    for (const int r : {a, b}) {
        EXPECT_FALSE(row(r).IsFixed(TRowField::Artist)) << r;
        EXPECT_EQ(row(r).Texts[kColArtist], u"Kites") << r;
    }
    EXPECT_TRUE(row(c).IsFixed(TRowField::Artist)) << "an unselected row keeps its value";
    EXPECT_EQ(window->eArtist->Text(), u"Kites");
}

TEST_F(StudioEditingTest, APictureRowPreviewsNamesFromTheLastFocusedTag)
{
    addFile(QStringLiteral("01.mp3"), "Lanterns", "Kites");
    zv::test::writeAll(root + QStringLiteral("/cover.jpg"), QByteArray("\xFF\xD8\xFF\xD9", 4));
    open();
    // The name filter off: every file is listed.
    if (window->btnFileFilter->Down())
        window->btnFileFilterClick();
    // Turning the filter off fills the list again, and the picture has no row before that is done.
    ASSERT_TRUE(zv::test::pumpUntil([this] { return !window->FillPending(); }));
    const int picture = rowOf(QStringLiteral("cover.jpg"));
    ASSERT_GE(picture, 0);
    window->cbRenameFiles->SetChecked(true);
    window->cbRenameFiles->Click();
    select({rowOf(QStringLiteral("01.mp3"))});
    // Kept for comparison: the caption has to change with the pattern even though the row in focus
    // has no tag of its own.
    const QString withTrack = window->lblFileNewName->Caption();
    ASSERT_TRUE(withTrack.contains(QStringLiteral("Lanterns"))) << qPrintable(withTrack);

    // With the picture focused a changed pattern still previews the song's new name.
    select({picture});
    // The box is turned to the opposite of whatever it was, so the pattern changes for certain and
    // the captions can be expected to differ.
    window->cbRenameAlbum->SetChecked(!window->cbRenameAlbum->Checked());
    window->cbRenameAlbum->Click();
    const QString changed = window->lblFileNewName->Caption();
    EXPECT_NE(changed, withTrack);
    EXPECT_TRUE(changed.contains(QStringLiteral("Lanterns"))) << qPrintable(changed);
}

// Preview mode is Rename/Move with "Preview Filename" down, or Edit Tags with "and rename
// files": only there do the boxes name the rows as they change, and on Rename/Move the save
// buttons work only in it.
TEST_F(StudioEditingTest, PreviewFilenameRulesTheNamesAndTheSaveButtonsOfRenameMove)
{
    addFile(QStringLiteral("01.mp3"), "Lanterns", "Kites");
    addFile(QStringLiteral("02.mp3"), "Lanterns", "Kites");
    addFile(QStringLiteral("03.mp3"), "Gulls", "Moths", "Shore");
    open();
    const int a = rowOf(QStringLiteral("01.mp3"));
    const int b = rowOf(QStringLiteral("02.mp3"));
    select({a});
    // The combinations of tab, preview button and rename box. The preview button counts on
    // Rename/Move and the box on Edit Tags; on Explore neither has an effect even with both on.
    const struct {
        int Tab;
        bool Preview;
        bool Rename;
        bool Expected;
    } modes[] = {
        {kTabEditTags, false, false, false}, {kTabEditTags, false, true, true},
        {kTabEditTags, true, false, false},  {kTabRenameMove, false, true, false},
        {kTabRenameMove, true, false, true}, {kTabExplore, true, true, false},
    };
    for (const auto& m : modes) {
        window->tabTags->SetActivePageIndex(m.Tab);
        // A Tag of 1 means that the preview is on. The button is a toggle, so it is clicked only
        // when its state is not the one wanted; the same goes for the box below.
        if ((window->btnShowRenameInfo->Tag == 1) != m.Preview)
            window->btnShowRenameInfo->Click();
        if (window->cbRenameFiles->Checked() != m.Rename)
            window->cbRenameFiles->Box()->click();
        EXPECT_EQ(window->PreviewMode(), m.Expected) << m.Tab << m.Preview << m.Rename;
        EXPECT_EQ(window->btnShowRenameInfo->Visible(), m.Tab == kTabRenameMove) << m.Tab;
    }
    // The loop leaves the options as its last case set them, so the state is brought to a known
    // one here: Edit Tags, preview off, renaming on.
    window->tabTags->SetActivePageIndex(kTabEditTags);
    if (window->btnShowRenameInfo->Tag == 1)
        window->btnShowRenameInfo->Click();
    if (!window->cbRenameFiles->Checked())
        window->cbRenameFiles->Box()->click();
    // The rows get their names after the delay, and the next part needs them named with the album.
    clock.Advance(1000);
    const QString withAlbum = QStringLiteral("Kites - Harbour - Lanterns.mp3");
    const QString withoutAlbum = QStringLiteral("Kites - Lanterns.mp3");
    ASSERT_EQ(row(a).Texts[kColFileName], withAlbum);

    // Rename/Move without the preview: a box changes the pattern only; rows, preview and save
    // buttons stay.
    window->tabTags->SetActivePageIndex(kTabRenameMove);
    select({a});
    ASSERT_FALSE(window->PreviewMode());
    EXPECT_FALSE(window->btnSave->Enabled());
    EXPECT_FALSE(window->btnSaveAll->Enabled());
    window->cbRenameAlbum->Box()->click();
    EXPECT_EQ(window->eFileFormat->Text(), u"%A - %T - %S");
    // The pattern has lost the album but the label has not: outside preview mode the change is
    // kept back until the preview is switched on.
    EXPECT_EQ(window->lblFileNewName->Caption(), withAlbum);
    clock.Advance(1000);
    EXPECT_EQ(row(a).Texts[kColFileName], withAlbum);

    // "Preview Filename" names every row at once and marks the two alike.
    window->btnShowRenameInfo->Click();
    EXPECT_TRUE(window->btnShowRenameInfo->Down());
    // No time passes between the click and this check, so the button names the rows directly and
    // not through the delay the boxes use.
    EXPECT_EQ(row(a).Texts[kColFileName], withoutAlbum);
    EXPECT_TRUE(row(a).HasBits(kDuplicateNameBit | kFileNameBit));
    EXPECT_TRUE(row(b).HasBits(kDuplicateNameBit));
    EXPECT_EQ(window->lblFileNewName->Caption(), withoutAlbum);
    EXPECT_TRUE(window->btnSave->Enabled());
    EXPECT_TRUE(window->btnSaveAll->Enabled());
    // Now a box shows at once and names the rows after the delay.
    window->cbRenameAlbum->Box()->click();
    EXPECT_EQ(window->lblFileNewName->Caption(), withAlbum);
    // Label and row differ for the length of the delay: the label shows the album again while the
    // row still has the shorter name.
    EXPECT_EQ(row(a).Texts[kColFileName], withoutAlbum);
    clock.Advance(1000);
    EXPECT_EQ(row(a).Texts[kColFileName], withAlbum);

    window->btnShowRenameInfo->Click();
    EXPECT_FALSE(window->btnShowRenameInfo->Down());
    EXPECT_FALSE(window->btnSave->Enabled());
    window->tabTags->SetActivePageIndex(kTabEditTags);
    // Back on Edit Tags the save buttons no longer depend on the preview, which is off at this
    // point.
    select({a});
    EXPECT_TRUE(window->btnSave->Enabled());
}

// Renaming turned off: the rows take their own names again, so a save renames nothing.
TEST_F(StudioEditingTest, RenameFilesOffNamesTheRowsAfterTheirFilesAgain)
{
    const QString first = addFile(QStringLiteral("01.mp3"), "Lanterns", "Kites");
    const QString second = addFile(QStringLiteral("02.mp3"), "Gulls", "Kites");
    open();
    selectAll();
    window->cbRenameFiles->Box()->click();
    clock.Advance(1000);
    // Confirms that the rows really had new names; otherwise the checks after the second click
    // would hold without anything having been undone.
    ASSERT_TRUE(row(rowOf(QStringLiteral("01.mp3"))).HasBits(kFileNameBit));
    window->cbRenameFiles->Box()->click();
    clock.Advance(1000);
    for (const char* name : {"01.mp3", "02.mp3"}) {
        const TFileRow& r = row(rowOf(QLatin1String(name)));
        EXPECT_EQ(r.Texts[kColFileName], QLatin1String(name));
        EXPECT_FALSE(r.HasBits(kFileNameBit | kDuplicateNameBit)) << name;
    }
    // The save needs a change to write. An artist edit does that and would also carry a new name
    // along, if one were still pending.
    window->eArtist->SetText(QStringLiteral("Moths"));
    clock.Advance(TFieldEditor::kEditDelayMs);
    window->btnSaveAll->Click();
    ASSERT_TRUE(waitForSaves());
    EXPECT_TRUE(QFile::exists(first));
    EXPECT_TRUE(QFile::exists(second));
    EXPECT_EQ(onDisk(first).Artist(), u"Moths");
}

// A right click on a rename or move box opens its position menu with the box's position
// checked; the chosen position takes the box, the boxes between shift, the line shows them in
// their new order and the pattern follows.
TEST_F(StudioEditingTest, ThePositionMenusMoveABoxAndThePatternFollows)
{
    addFile(QStringLiteral("01.mp3"), "Lanterns", "Kites");
    open();
    window->tabTags->SetActivePageIndex(kTabRenameMove);
    window->cbRenameFiles->Box()->click();
    window->cbMoveFiles->Box()->click();
    select({0});
    window->btnShowRenameInfo->Click();
    ASSERT_EQ(window->eFileFormat->Text(), u"%A - %B - %T - %S");
    ASSERT_EQ(window->eSubfolderFormat->Text(), u"%A/%Y - %B");

    // The event is sent to the box's widget with both its local and its global position, as a
    // right click would deliver it.
    const auto rightClick = [](vcl::TCheckBox* box) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2),
                                box->Widget()->mapToGlobal(QPoint(2, 2)));
        QCoreApplication::sendEvent(box->Widget(), &event);
    };
    // Moved boxes get their new places when the layout runs, which Qt does through a posted
    // request; it is delivered here first, or the old positions would be compared. Then each box
    // must lie to the right of the one before.
    const auto shownInOrder = [](const std::vector<vcl::TCheckBox*>& boxes) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        for (size_t i = 1; i < boxes.size(); ++i)
            if (boxes[i - 1]->Widget()->x() >= boxes[i]->Widget()->x())
                return false;
        return true;
    };
    vcl::ScriptedPrompt prompt;
    struct TCase {
        const char* Name;
        bool Rename;
        QChar Box;
        const char* Item;
        const char* Checked;  // the box's position before the move
        std::vector<QChar> Order;
        QString Pattern;
    };
    // The cases build on one another. The rename order starts as A, Y, B, T, S: moving S to the
    // first place gives S, A, Y, B, T, and moving A to the third then gives S, Y, A, B, T. Y is in
    // the order but not in the pattern, so that second move changes the boxes and leaves the
    // pattern alone.
    const TCase cases[] = {
        {"the song first",
         true,
         u'S',
         "mnRename1st",
         "mnRename5th",
         {u'S', u'A', u'Y', u'B', u'T'},
         QStringLiteral("%S - %A - %B - %T")},
        {"the artist third",
         true,
         u'A',
         "mnRename3rd",
         "mnRename2nd",
         {u'S', u'Y', u'A', u'B', u'T'},
         QStringLiteral("%S - %A - %B - %T")},
        {"the album second",
         true,
         u'B',
         "mnRename2nd",
         "mnRename4th",
         {u'S', u'B', u'Y', u'A', u'T'},
         QStringLiteral("%S - %B - %A - %T")},
        {"the album first",
         false,
         u'B',
         "mnMove1st",
         "mnMove4th",
         {u'B', u'G', u'A', u'Y'},
         QStringLiteral("%B/%A/%Y")},
        {"dismissed", false, u'A', "", "mnMove3rd", {u'B', u'G', u'A', u'Y'}, QStringLiteral("%B/%A/%Y")},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        vcl::TPopupMenu* menu = c.Rename ? window->mnRenameOrder : window->mnMoveOrder;
        vcl::TCheckBox* box = c.Rename ? window->RenameBoxOf(c.Box) : window->MoveBoxOf(c.Box);
        // The prompt keeps its whole history, so one more entry than before shows that this click
        // opened one menu.
        const size_t asked = prompt.Asked().size();
        // An empty name chooses nothing, which stands for a menu closed without a choice; order
        // and pattern must then stay as the case before left them.
        prompt.PopupAnswers.push_back(QLatin1String(c.Item));
        rightClick(box);
        ASSERT_EQ(prompt.Asked().size(), asked + 1);
        EXPECT_EQ(prompt.Asked().back().text, menu->Name);
        for (int i = 0; i < menu->Items()->Count(); ++i) {
            vcl::TMenuItem* item = menu->Items()->Items(i);
            // Exactly one item may be checked, the one for the place the box had when the menu
            // opened.
            EXPECT_EQ(item->Checked(), item->Name == QLatin1String(c.Checked)) << qPrintable(item->Name);
            EXPECT_EQ(item->Caption(), QString::number(i + 1) + QStringLiteral(". Position"));
        }
        EXPECT_EQ(c.Rename ? window->RenameBoxOrder() : window->MoveBoxOrder(), c.Order);
        EXPECT_EQ(c.Rename ? window->eFileFormat->Text() : window->eSubfolderFormat->Text(), c.Pattern);
        std::vector<vcl::TCheckBox*> boxes;
        for (const QChar code : c.Order)
            boxes.push_back(c.Rename ? window->RenameBoxOf(code) : window->MoveBoxOf(code));
        EXPECT_TRUE(shownInOrder(boxes));
    }
    // The rows are named by the new order once the options are still.
    clock.Advance(1000);
    // The folders follow album, artist and year, the name follows title, album and artist. The
    // track is empty and drops out together with its separator.
    EXPECT_EQ(row(0).Texts[kColFileName], u"Harbour/Kites/2001/Lanterns - Harbour - Kites.mp3");
}

// "Lock Changes" fixes what the sources proposed in the selected rows; "Unlock Changes"
// releases every fixed value. Both belong to Edit Tags.
TEST_F(StudioEditingTest, LockAndUnlockChangesFixAndReleaseTheProposedValues)
{
    addFile(QStringLiteral("01.mp3"), "Lanterns", "Kites");
    addFile(QStringLiteral("02.mp3"), "Gulls", "Kites");
    addFile(QStringLiteral("03.mp3"), "Shore", "Kites");
    open();
    const int a = rowOf(QStringLiteral("01.mp3"));
    const int b = rowOf(QStringLiteral("02.mp3"));
    const int c = rowOf(QStringLiteral("03.mp3"));
    // Proposed by another source: a title in two rows, nothing in the third.
    for (const int r : {a, c}) {
        row(r).Texts[kColTitle] = QStringLiteral("From the name");
        // Set by hand because the tag-only sources propose nothing themselves. The summary bits
        // are derived from the state and have to be brought up to date after a direct change like
        // this one.
        row(r).State |= OtherSourceBit(TRowField::Title);
        TStudioRows::UpdateSummaryBits(row(r));
    }
    // Each row stands for one case: a is selected with a proposal, b is selected without one, and
    // c has a proposal but is not selected. Only a may be fixed.
    select({a, b});
    EXPECT_TRUE(window->btnLockChanges->Visible());
    window->btnLockChanges->Click();
    EXPECT_TRUE(row(a).IsFixed(TRowField::Title));
    EXPECT_FALSE(row(a).IsFixed(TRowField::Artist)) << "no source proposed the artist";
    EXPECT_FALSE(row(b).IsFixed(TRowField::Title)) << "nothing was proposed";
    EXPECT_FALSE(row(c).IsFixed(TRowField::Title)) << "not selected";

    window->btnReset->Click();
    EXPECT_FALSE(row(a).IsFixed(TRowField::Title));
    // Releasing returns the title to the tag's own and does not go back to the value that had been
    // proposed.
    EXPECT_EQ(row(a).Texts[kColTitle], u"Lanterns");

    window->tabTags->SetActivePageIndex(kTabRenameMove);
    EXPECT_FALSE(window->btnLockChanges->Visible());
    EXPECT_FALSE(window->btnReset->Visible());
}

// A genre chosen from the genre list is spread at once as a locked edit; one typed into "My
// Genres" 100 ms after the last key. The rows of the album take it.
TEST_F(StudioEditingTest, TheGenreListsSpreadTheirGenreAsALockedEdit)
{
    addFile(QStringLiteral("01.mp3"), "Lanterns", "Kites");
    addFile(QStringLiteral("02.mp3"), "Gulls", "Kites");
    // A different album as well as a different artist, so this row must stay out when the genre
    // spreads.
    addFile(QStringLiteral("03.mp3"), "Shore", "Moths", "Shore");
    open();
    const int a = rowOf(QStringLiteral("01.mp3"));
    const int b = rowOf(QStringLiteral("02.mp3"));
    const int c = rowOf(QStringLiteral("03.mp3"));
    select({a});
    QComboBox* genres = window->cbGenre->Combo();
    const int rock = genres->findText(QStringLiteral("Rock"));
    ASSERT_GE(rock, 0);
    genres->setCurrentIndex(rock);
    // Qt sends activated() for a choice made by the user and not for an index set in code, so it
    // is raised by hand.
    Q_EMIT genres->activated(rock);
    // Row b was not selected; it takes the genre because it belongs to the same album.
    for (const int r : {a, b}) {
        EXPECT_EQ(row(r).Texts[kColGenre], u"Rock") << r;
        EXPECT_TRUE(row(r).IsFixed(TRowField::Genre)) << r;
    }
    EXPECT_FALSE(row(c).IsFixed(TRowField::Genre)) << "another album";
    EXPECT_EQ(window->eGenre->Text(), u"Rock");
    EXPECT_EQ(window->FieldLocks()[size_t(TEditField::Genre)]->Picture(), LockPicture(TLockPicture::Closed));
    EXPECT_EQ(genres->palette().color(QPalette::Text), vcl::ToQColor(vcl::clNavy));

    QComboBox* mine = window->cbMyGenres->Combo();
    mine->setEditText(QStringLiteral("Chillwav"));
    // The text is set up to the last letter and the rest comes as a real key press, which is what
    // starts the wait. Setting the whole word in code would test no typing.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_E, Qt::NoModifier, QStringLiteral("e"));
    QCoreApplication::sendEvent(mine, &key);
    ASSERT_EQ(window->cbMyGenres->Text(), u"Chillwave");
    clock.Advance(TFieldEditor::kGenreDelayMs - 1);
    EXPECT_EQ(row(a).Texts[kColGenre], u"Rock");
    clock.Advance(1);
    EXPECT_EQ(row(a).Texts[kColGenre], u"Chillwave");
    EXPECT_EQ(row(b).Texts[kColGenre], u"Chillwave");
    EXPECT_EQ(window->eGenre->Text(), u"Chillwave");
}

TEST_F(StudioEditingTest, CtrlSInTheListSavesTheFocusedRow)
{
    const QString path = addFile(QStringLiteral("01.mp3"), "One", "First");
    open();
    select({0});
    window->eArtist->SetText(QStringLiteral("Kites"));
    clock.Advance(TFieldEditor::kEditDelayMs);
    ASSERT_EQ(row(0).Texts[kColArtist], QStringLiteral("Kites"));
    // The edit is in the row but not yet in the file, so both shortcuts below can be judged by the
    // file alone.
    ASSERT_EQ(onDisk(path).Artist(), QStringLiteral("First"));

    // A plain "s" jumps and saves nothing.
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_S, Qt::NoModifier, QStringLiteral("s"));
    QCoreApplication::sendEvent(window->cFileView->ReportView(), &letter);
    ASSERT_TRUE(waitForSaves());
    EXPECT_EQ(onDisk(path).Artist(), QStringLiteral("First"));

    // With Ctrl held, S arrives with the control character 19 as its text instead of a letter, as
    // a keyboard would send it.
    QKeyEvent save(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier, QString(QChar(19)));
    QCoreApplication::sendEvent(window->cFileView->ReportView(), &save);
    ASSERT_TRUE(waitForSaves());
    EXPECT_EQ(onDisk(path).Artist(), QStringLiteral("Kites"));
}

TEST_F(StudioEditingTest, TheSourceLockPicturesFixTheProposedTracksOrTitlesOfTheRows)
{
    TNameTrackTitleSources nameSources;
    // Has to be set before open(), which hands the sources to the window.
    sources = &nameSources;
    addFile(QStringLiteral("03 - Lanterns.mp3"), "Old Title", "Kites");
    addFile(QStringLiteral("04 - Tides.mp3"), "Other Title", "Kites");
    open();
    ASSERT_TRUE(tagsRead());
    selectAll();
    for (int i = 0; i < 2; ++i) {
        // Both fields differ from the tag and neither is fixed; without this start the clicks
        // below would have nothing to fix.
        ASSERT_TRUE(row(i).State & OtherSourceBit(TRowField::Track)) << i;
        ASSERT_TRUE(row(i).State & OtherSourceBit(TRowField::Title)) << i;
        ASSERT_FALSE(row(i).IsFixed(TRowField::Track)) << i;
    }
    ASSERT_TRUE(window->imgLockFreedbTracks->Visible());

    // The track picture fixes the proposed track numbers and leaves the titles proposed.
    window->imgLockFreedbTracks->Click();
    EXPECT_EQ(window->imgLockFreedbTracks->Picture(), LockPicture(TLockPicture::Closed));
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(row(i).IsFixed(TRowField::Track)) << i;
        EXPECT_FALSE(row(i).IsFixed(TRowField::Title)) << i;
    }
    EXPECT_EQ(window->FieldLocks()[size_t(TEditField::Track)]->Picture(), LockPicture(TLockPicture::Closed))
        << "the focused row shows its track fixed";

    // The title picture completes the pair. The tracks were fixed on their own before, so each
    // picture is shown to work on its own field.
    window->imgLockFreedbTitles->Click();
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(row(i).IsFixed(TRowField::Title)) << i;
    EXPECT_EQ(window->FieldLocks()[size_t(TEditField::Title)]->Picture(), LockPicture(TLockPicture::Closed));

    // The pictures show on Edit Tags only.
    window->tabTags->SetActivePageIndex(kTabRenameMove);
    EXPECT_FALSE(window->imgLockFreedbTracks->Visible());
    EXPECT_FALSE(window->imgLockFreedbTitles->Visible());
}

TEST_F(StudioEditingTest, ADoubleClickSelectsATextFieldsWholeTextAndTheCommentLabelShowsItsState)
{
    addFile(QStringLiteral("01.mp3"), "Paper Moon", "The Kites");
    open();
    select({0});
    ASSERT_EQ(window->eTitle->Text(), QStringLiteral("Paper Moon"));
    for (vcl::TEdit* field : {window->eTitle, window->eArtist}) {
        // Clears a selection that may be left in the field, so that what is selected at the end
        // comes from the double click.
        field->Edit()->deselect();
        // A double click on the first word would select that word alone.
        const QPoint word(4, field->Edit()->height() / 2);
        // A double click reaches a widget as press, release and then the double-click event, so
        // the whole series is sent.
        QMouseEvent press(QEvent::MouseButtonPress, word, field->Edit()->mapToGlobal(word), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(field->Edit(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, word, field->Edit()->mapToGlobal(word),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(field->Edit(), &release);
        QMouseEvent twice(QEvent::MouseButtonDblClick, word, field->Edit()->mapToGlobal(word), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(field->Edit(), &twice);
        // Both texts have two words, "Paper Moon" and "The Kites"; with a single word, Qt's own
        // word selection would give the same result and prove nothing.
        EXPECT_EQ(field->Edit()->selectedText(), field->Text()) << qPrintable(field->Name);
    }

    // The comment label's click shows the row's comment state again: open, then fixed.
    vcl::TLabel* label = window->FieldLabels()[size_t(TEditField::Comment)];
    // The label's click shows the state and does not change it: 0 while the comment is open, and 3
    // after the lock has fixed it.
    label->Click();
    EXPECT_EQ(label->Tag, 0);
    window->FieldLocks()[size_t(TEditField::Comment)]->Click();
    ASSERT_TRUE(row(0).State & kCommentFixedBit);
    label->Click();
    EXPECT_EQ(label->Tag, 3);
}
