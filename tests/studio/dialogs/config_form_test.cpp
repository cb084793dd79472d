// The studio's options dialog: what it reads (clamped and cleaned), what it writes, the pages it
// shows and the "explore with" entry it writes and removes at once.

#include "studio/dialogs/config_form.h"

#include "foundation/process/cover_templates.h"
#include "foundation/process/environment.h"
#include "foundation/system/settings_store.h"
#include "platform/vcl/page_controls.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/std_controls.h"
#include "tags/facade/mp3_tag.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QRadioButton>
#include <QUuid>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Fixture that runs the options dialog against a settings store private to each test. A test seeds
// values with write(), builds the dialog with open(), drives its controls and checks what reached
// the store, the program-wide cover values or the disk. The dialog is given the store by
// reference, so seeding has to come before open() and the dialog must be gone before the store is
// replaced. Cover templates are program-wide, which is why they are set again around every test.
class ConfigFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetCoverFileTemplates({});
        // The path goes into the Exec line of the desktop entry, which one of the tests compares
        // literally.
        gMainExePath = QStringLiteral("/opt/zorvane/zorvane");
        freshSettings();
    }
    void TearDown() override
    {
        form.reset();
        SetCoverFileTemplates({});
    }

    // Empty settings under a key of their own (the dialog goes first: it keeps the store).
    void freshSettings()
    {
        form.reset();
        // Id128 gives 32 hex digits without braces or dashes, so no test finds values another one
        // stored.
        settings = std::make_unique<TkxIniFile>(QStringLiteral("Kestrune/ConfigFormTest-")
                                                + QUuid::createUuid().toString(QUuid::Id128));
    }
    void write(const char* section, const char* ident, const QString& value)
    {
        // The store works on a current section, so it has to be chosen before each access; read()
        // and write() both leave it changed.
        settings->SetSection(QString::fromLatin1(section));
        settings->WriteStringValue(QString::fromLatin1(ident), value);
    }
    QString read(const char* section, const char* ident)
    {
        settings->SetSection(QString::fromLatin1(section));
        return settings->ReadStringValue(QString::fromLatin1(ident), QStringLiteral("<none>"));
    }
    // The reference holds until the next open() or freshSettings(), or until TearDown.
    TfrmConfig& open()
    {
        form = std::make_unique<TfrmConfig>(nullptr, *settings);
        return *form;
    }
    // Reads one template under the list's lock; the returned string is made before the lock object
    // is destroyed.
    static QString slot(int index)
    {
        TXStringListLocker lock(gCoverFileTemplates);
        return gCoverFileTemplates.Get(index);
    }
    // Needs XDG_DATA_HOME to be set: with it unset the path would start at the root directory.
    static QString desktopEntry()
    {
        return qEnvironmentVariable("XDG_DATA_HOME")
            + QStringLiteral("/applications/zorvane-explore.desktop");
    }

    // Declared before the form because members are destroyed in reverse order, so the dialog still
    // goes first.
    std::unique_ptr<TkxIniFile> settings;
    std::unique_ptr<TfrmConfig> form;
};

TEST_F(ConfigFormTest, StoredValuesAreClampedAndCleanedOnReading)
{
    struct Case {
        const char* what;
        const char* ident;
        const char* stored;
        const char* section;
    };
    struct Expect {
        int artist, album, caseIndex;
        const char* pattern;
    };
    // Each case stores one value and expects defaults elsewhere: artist 24, album 32, case 0,
    // pattern "%Y - %B". Numbers move to the nearest limit, so artist 100 gives 64 and 1 gives 3,
    // while case 7 gives 2. In "%A: %B?" the colon turns into a space next to the existing one,
    // hence two spaces, and nothing is left of the final "?". A pattern of separators alone cleans
    // down to nothing and falls back to the default.
    const std::pair<Case, Expect> cases[] = {
        {{"artist 100", "MaxLengthArtist", "100", "Image Filename formats"}, {64, 32, 0, "%Y - %B"}},
        {{"artist 1", "MaxLengthArtist", "1", "Image Filename formats"}, {3, 32, 0, "%Y - %B"}},
        {{"album 65", "MaxLengthAlbum", "65", "Image Filename formats"}, {24, 64, 0, "%Y - %B"}},
        {{"case 7", "Case", "7", "Image Filename formats"}, {24, 32, 2, "%Y - %B"}},
        {{"case -1", "Case", "-1", "Image Filename formats"}, {24, 32, 0, "%Y - %B"}},
        {{"slash in the pattern", "RenameFolder", "%Y/%B", "Rename"}, {24, 32, 0, "%Y %B"}},
        {{"separators only", "RenameFolder", " / ", "Rename"}, {24, 32, 0, "%Y - %B"}},
        {{"empty pattern", "RenameFolder", "", "Rename"}, {24, 32, 0, "%Y - %B"}},
        {{"a name's invalid characters", "RenameFolder", "%A: %B?", "Rename"}, {24, 32, 0, "%A  %B"}},
    };
    for (const auto& [c, e] : cases) {
        SCOPED_TRACE(c.what);
        freshSettings();
        write(c.section, c.ident, QString::fromUtf8(c.stored));
        TfrmConfig& config = open();
        EXPECT_EQ(gCoverMaxArtistLen, e.artist);
        EXPECT_EQ(config.eMaxLengthForArtist->Value(), e.artist);
        EXPECT_EQ(gCoverMaxAlbumLen, e.album);
        EXPECT_EQ(config.eMaxLengthForAlbum->Value(), e.album);
        EXPECT_EQ(gCoverNameCase, e.caseIndex);
        // In the order of gCoverNameCase: 0 keeps the name, 1 is all lower, 2 is all upper.
        const vcl::TRadioButton* caseButtons[3]
            = {config.rbImagenameKeep, config.rbImagenameAllLower, config.rbImagenameAllUpper};
        EXPECT_TRUE(caseButtons[e.caseIndex]->Checked());
        EXPECT_EQ(config.eRenameFolderFormat->Text(), QString::fromUtf8(e.pattern));
        EXPECT_EQ(config.RenameFolderFormat(), QString::fromUtf8(e.pattern));
    }
}

TEST_F(ConfigFormTest, TheFourFormatsAreTemplateSlotsOneToFour)
{
    // Taken before the dialog opens, so the check below shows that reading the formats leaves slot
    // 0 alone. The stored "Front" value lands in slot 1.
    const QString front = slot(0);
    write("Image Filename formats", "Front", QStringLiteral("01Front - %A - %B"));
    write("Image Filename formats", "Inlet", QStringLiteral("04Inlet - %A"));
    TfrmConfig& config = open();
    EXPECT_EQ(slot(0), front) << "the front cover's own template is not the dialog's";
    EXPECT_EQ(slot(1), QStringLiteral("01Front - %A - %B"));
    // No stored value: the back cover's own name, not the program-wide slot 2 (a CD's name).
    EXPECT_EQ(slot(2), QStringLiteral("02Back - %A - %B"));
    EXPECT_EQ(slot(3), QStringLiteral("03CD - %A - %B"));
    EXPECT_EQ(slot(4), QStringLiteral("04Inlet - %A"));
    EXPECT_EQ(config.eImageFormatBack->Text(), QStringLiteral("02Back - %A - %B"));

    config.eImageFormatBack->SetText(QStringLiteral("Rueck-%A"));
    EXPECT_EQ(slot(2), QStringLiteral("Rueck-%A")) << "an edit goes into its slot at once";
    // The edit above changed only the slot; this click is what brings the formats into the store.
    config.Button2Click();
    EXPECT_EQ(read("Image Filename formats", "Back"), QStringLiteral("Rueck-%A"));
    EXPECT_EQ(read("Image Filename formats", "Inlet"), QStringLiteral("04Inlet - %A"));
}

TEST_F(ConfigFormTest, CaseAndLimitControlsSetTheProgramWideValuesAndAreWrittenAtClose)
{
    TfrmConfig& config = open();
    config.rbImagenameAllLower->Button()->click();
    EXPECT_EQ(gCoverNameCase, 1);
    // The limit is on by default, so one click turns it off and disables its length field.
    config.cbMaxLengthForArtist->Box()->click();
    EXPECT_FALSE(gCoverLimitArtist);
    EXPECT_FALSE(config.eMaxLengthForArtist->Enabled());
    config.eMaxLengthForAlbum->SetValue(40);
    EXPECT_EQ(gCoverMaxAlbumLen, 40);
    config.cbCutWholeWords->Box()->click();
    EXPECT_FALSE(gCoverCutWholeWords);
    config.eRenameFolderFormat->SetText(QStringLiteral("%A - %B"));

    config.Button2Click();
    EXPECT_EQ(read("Image Filename formats", "Case"), QStringLiteral("1"));
    EXPECT_EQ(read("Image Filename formats", "MaxLengthArtistEnabled"), QStringLiteral("0"));
    EXPECT_EQ(read("Image Filename formats", "MaxLengthAlbum"), QStringLiteral("40"));
    EXPECT_EQ(read("Image Filename formats", "CutWholeWords"), QStringLiteral("0"));
    EXPECT_EQ(read("Rename", "RenameFolder"), QStringLiteral("%A - %B"));
    // The box was never touched here, so its default state is written too.
    EXPECT_EQ(read("ShellExtensions", "ExploreWithZorvane"), QStringLiteral("1"));
}

TEST_F(ConfigFormTest, TheExploreEntryIsWrittenAndRemovedTheMomentTheBoxIsClicked)
{
    TfrmConfig& config = open();
    ASSERT_TRUE(config.cbExploreWithZorvane->Checked()) << "on by default";
    ASSERT_FALSE(QFileInfo::exists(desktopEntry())) << "reading registers nothing";

    // The box starts ticked although no entry exists, so the first click unticks it and only the
    // stored "0" shows that the handler ran.
    config.cbExploreWithZorvane->Box()->click();
    EXPECT_FALSE(QFileInfo::exists(desktopEntry()));
    EXPECT_EQ(read("Studio", "ShellExitExploreWithZorvane"), QStringLiteral("0"));

    config.cbExploreWithZorvane->Box()->click();
    ASSERT_TRUE(QFileInfo::exists(desktopEntry()));
    QFile entry(desktopEntry());
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QByteArray text = entry.readAll();
    EXPECT_TRUE(text.contains("MimeType=inode/directory;"));
    // The program path is quoted so that a path with spaces stays one argument; %f is replaced by
    // the folder being opened.
    EXPECT_TRUE(text.contains("Exec=\"/opt/zorvane/zorvane\" %f"));
    EXPECT_EQ(read("Studio", "ShellExitExploreWithZorvane"), QStringLiteral("1"));

    config.cbExploreWithZorvane->Box()->click();
    EXPECT_FALSE(QFileInfo::exists(desktopEntry())) << "removed before the dialog closes";
}

TEST_F(ConfigFormTest, TheFileManagerSettingWinsOverTheStudioOne)
{
    struct Case {
        const char* studio;
        const char* shell;
        bool checked;
    };
    // A null shell value leaves that key unwritten. The last two rows then expect a ticked box
    // whether the Studio value is "0" or "1", so that value does not decide the box.
    const Case cases[] = {{"0", "1", true}, {"1", "0", false}, {"0", nullptr, true}, {"1", nullptr, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.studio) + "/" + (c.shell ? c.shell : "-"));
        freshSettings();
        write("Studio", "ShellExitExploreWithZorvane", QString::fromLatin1(c.studio));
        if (c.shell)
            write("ShellExtensions", "ExploreWithZorvane", QString::fromLatin1(c.shell));
        EXPECT_EQ(open().cbExploreWithZorvane->Checked(), c.checked);
    }
}

TEST_F(ConfigFormTest, AboutThenSettingsShowOnePageEach)
{
    vcl::ScriptedPrompt prompt;
    struct Seen {
        bool setup, about;
        int active;
    };
    std::vector<Seen> seen;
    // Runs in place of the user while the dialog is shown modally, since page visibility is
    // restored once the call returns. It reaches the dialog through the fixture's form, so open()
    // must come before the first show.
    const auto look = [&](vcl::TForm&) {
        seen.push_back(
            {form->tabSetup->TabVisible(), form->tabAbout->TabVisible(), form->pgMain->ActivePageIndex()});
        return vcl::mrOk;
    };
    // One answer for each of the three shows below.
    prompt.ModalAnswers = {look, look, look};
    TfrmConfig& config = open();
    config.ShowAboutPage();
    EXPECT_FALSE(config.tabAbout->TabVisible()) << "the pages visible before come back";
    config.ShowSettingsPage();
    config.ShowAboutPage();
    // Stops the test on a wrong count, as the loop below indexes three entries.
    ASSERT_EQ(seen.size(), 3u);
    // Page indexes are asked of the tabs themselves, so the expectations do not depend on the
    // order of the pages.
    const Seen expected[] = {{false, true, config.tabAbout->PageIndex()},
                             {true, false, config.tabSetup->PageIndex()},
                             {false, true, config.tabAbout->PageIndex()}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].setup, expected[i].setup);
        EXPECT_EQ(seen[i].about, expected[i].about);
        EXPECT_EQ(seen[i].active, expected[i].active);
    }
    EXPECT_TRUE(config.tabSetup->TabVisible()) << "About restores the Settings page it hid";
    EXPECT_EQ(read("ShellExtensions", "ExploreWithZorvane"), QStringLiteral("1")) << "written at every close";
}

}  // namespace
