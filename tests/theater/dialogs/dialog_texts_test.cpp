// The dialogs' texts in the shipped English language and help files, and what a translated
// language file changes.

#include "tests/support/build_paths.h"
#include "theater/dialogs/about_form.h"
#include "theater/dialogs/drop_form.h"
#include "theater/dialogs/edit_text_form.h"
#include "theater/dialogs/folder_browser.h"
#include "theater/dialogs/hello_form.h"
#include "theater/dialogs/power_selection.h"
#include "theater/dialogs/scanner_rules.h"
#include "theater/dialogs/splash_form.h"
#include "theater/dialogs/to_go_form.h"

#include "foundation/process/environment.h"
#include "foundation/process/help_texts.h"
#include "foundation/process/languages.h"
#include "library/model/multi_album_settings.h"
#include "library/scan/file_manager.h"
#include "platform/vcl/list_controls.h"
#include "platform/vcl/page_controls.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/std_controls.h"

#include "tests/support/files.h"
#include "tests/support/library_host.h"
#include "tests/support/temp_env.h"
#include "tests/theater/dialogs/recording_dialog_services.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

const QString kHelp = zv::test::sourcePath("resources/help");

// The component of that name (any case) among everything the root owns, at any depth.
vcl::TComponent* findNamed(vcl::TComponent* root, const QString& name)
{
    // The root is compared first, so a form is found by its own name too: drp_frmdrop leads to the
    // drop form itself. Case is ignored because keys such as fbr_btnadd stand for members such as
    // btnAdd.
    if (root->Name.compare(name, Qt::CaseInsensitive) == 0)
        return root;
    for (int i = 0; i < root->ComponentCount(); ++i) {
        if (vcl::TComponent* found = findNamed(root->Components(i), name))
            return found;
    }
    return nullptr;
}

// What the English file's first text of a key must equal: the component's own text.
QString ownText(vcl::TComponent* component)
{
    // A memo is tried before the general control because its text is in its lines. They are joined
    // with the semicolon that shippedEntries() splits at, so the lines a and b compare as a;b.
    if (auto* memo = dynamic_cast<vcl::TMemo*>(component))
        return memo->Lines().join(QLatin1Char(';'));
    if (auto* control = dynamic_cast<vcl::TControl*>(component))
        return control->Caption();
    return QString();
}

// The shipped control-text file's lines: key and texts.
std::vector<std::pair<QString, QStringList>> shippedEntries()
{
    // EXPECT is used because a function that returns a value cannot hold a fatal assertion. If the
    // file does not open, the list comes back empty and the key count in the test fails.
    QFile file(kHelp + QStringLiteral("/controls.txt"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    std::vector<std::pair<QString, QStringList>> entries;
    for (const QByteArray& line : file.readAll().split('\n')) {
        // The line is cut at its first equals sign, so later ones stay in the text. A position of
        // -1 (no sign) or 0 (empty key) drops the line; fbr_btnadd=Add;Tip would give the key
        // fbr_btnadd and the texts Add and Tip.
        const qsizetype equals = line.indexOf('=');
        if (equals > 0)
            entries.emplace_back(QString::fromUtf8(line.left(equals)),
                                 QString::fromUtf8(line.mid(equals + 1)).split(QLatin1Char(';')));
    }
    return entries;
}

// The control texts and help entries of a test, put back afterwards.
class DialogTextsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        static const bool environment = zv::test::InitTheaterEnvironment();
        ASSERT_TRUE(environment);
        // The saved pointers start out null, so the swaps park the program's objects here and
        // leave the globals empty for the fresh ones. A test thus begins with no language and no
        // help loaded, whatever ran before it.
        std::swap(savedTexts, gControlTextChanger);
        std::swap(savedHelp, gHelpInfos);
        gControlTextChanger = std::make_unique<TControlTextChanger>();
        gHelpInfos = std::make_unique<THelpInfos>();
    }
    void TearDown() override
    {
        // After this swap the test's own objects are in the saved members and are freed with the
        // fixture. The dialogs are locals of the test body, so they are gone before the texts they
        // were built with.
        std::swap(savedTexts, gControlTextChanger);
        std::swap(savedHelp, gHelpInfos);
    }

    // A language's control texts: the lines, padded to make a valid file.
    bool loadLanguage(QByteArray lines)
    {
        // The padding is appended directly, so the caller's last line must end in a newline or
        // pad0 would run into its text.
        for (int i = 0; i < 60; ++i)
            lines += "pad" + QByteArray::number(i) + "=x\n";
        return gControlTextChanger->LoadFromFile(
            zv::test::writeFile(QStringLiteral("de_controls.txt"), lines));
    }

    std::unique_ptr<TControlTextChanger> savedTexts;
    std::unique_ptr<THelpInfos> savedHelp;
    zv::test::RecordingDialogServices services;
    vcl::ScriptedPrompt prompt;
};

}  // namespace

TEST_F(DialogTextsTest, EveryShippedKeyNamesAControlAndRepeatsItsEnglishText)
{
    // The dialogs are built while the text changer is still empty, so their captions are the
    // built-in English ones. Loading the shipped file first would compare the file with itself.
    // The host is declared first and thus outlives the dialogs.
    zv::test::LibraryHost host;
    TMultiAlbumSettings organizer;
    TfrmFolderBrowser browser(nullptr, *gFileManager, organizer, services);
    TfrmHello hello(nullptr, services);
    TfSplash splash(nullptr);
    TfrmAbout about(nullptr);
    TfrmEditText editor(nullptr);
    TfrmDrop drop(nullptr);
    TfPowerSelection power(nullptr, services);
    TfrmToGo toGo(nullptr, services);
    // A key is the dialog's prefix plus a component name: fbr_btnadd is looked up as btnadd in the
    // browser.
    const std::pair<QString, vcl::TComponent*> dialogs[] = {
        {QStringLiteral("fbr_"), &browser}, {QStringLiteral("hlo_"), &hello},
        {QStringLiteral("spl_"), &splash},  {QStringLiteral("abt_"), &about},
        {QStringLiteral("fet_"), &editor},  {QStringLiteral("drp_"), &drop},
        {QStringLiteral("pws_"), &power},   {QStringLiteral("tgo_"), &toGo},
    };
    const auto entries = shippedEntries();
    for (const auto& [prefix, dialog] : dialogs) {
        int keys = 0;
        for (const auto& [key, texts] : entries) {
            if (!key.startsWith(prefix))
                continue;
            // Counted so that a prefix without entries fails below instead of passing with nothing
            // compared.
            ++keys;
            SCOPED_TRACE(key.toStdString());
            vcl::TComponent* component = findNamed(dialog, key.mid(prefix.size()));
            ASSERT_NE(component, nullptr) << "a key that names no control is never used";
            // For a memo each text is one line, so all of them are put back together. For other
            // components the first text is compared; value(0) gives an empty string if there is
            // none.
            EXPECT_EQ(ownText(component),
                      component->TextKind() == vcl::TTextKind::Memo ? texts.join(QLatin1Char(';'))
                                                                    : texts.value(0));
        }
        EXPECT_GT(keys, 0) << prefix.toStdString();
    }
    // The wizard's arrays: the English file repeats the built-in texts.
    ASSERT_TRUE(gControlTextChanger->LoadFromFile(kHelp + QStringLiteral("/controls.txt")));
    // The copies are taken after the file is loaded but before FormShow(), which is where the
    // wizard would take over the file's arrays. They still hold the built-in texts, so equality
    // afterwards means the file repeats them.
    const QStringList helloStrings = hello.gAHelloStrings;
    const QStringList hotkeyStrings = hello.gAHotkeyStrings;
    const QStringList keysText = hello.gAHotkeyKeysText;
    hello.FormShow();
    EXPECT_EQ(hello.gAHelloStrings, helloStrings);
    EXPECT_EQ(hello.gAHotkeyStrings, hotkeyStrings);
    EXPECT_EQ(hello.gAHotkeyStrings.size(), 30);
    EXPECT_EQ(hello.gAHotkeyKeysText, keysText);
}

TEST_F(DialogTextsTest, TheLibraryManagerTakesItsCaptionAndButtonsFromTheHelpFile)
{
    // Loaded before the browser is built, because the caption and hints are checked right after
    // construction without showing it. No control texts are loaded here, so the help entries are
    // the source under test.
    gHelpInfos->LoadFromFile(kHelp + QStringLiteral("/help.txt"));
    zv::test::LibraryHost host;
    TMultiAlbumSettings organizer;
    TfrmFolderBrowser browser(nullptr, *gFileManager, organizer, services);
    EXPECT_EQ(browser.Caption(), QStringLiteral("Manage Music Library"));
    EXPECT_EQ(browser.Hint(), gHelpInfos->GetHelpHint(800));
    EXPECT_EQ(browser.btnAdd->Caption(), QStringLiteral("Add"));
    EXPECT_EQ(browser.btnRemove->Caption(), QStringLiteral("Remove"));
    for (auto [control, id] : {std::pair<vcl::TControl*, int> {browser.btnAdd, 802},
                               {browser.btnRemove, 803},
                               {browser.lbResults, 808}}) {
        SCOPED_TRACE(id);
        // Checked first because a missing help entry could leave both sides of the next comparison
        // empty and equal.
        EXPECT_FALSE(control->Hint().isEmpty());
        EXPECT_EQ(control->Hint(), gHelpInfos->GetHelpHint(id));
    }
    EXPECT_TRUE(browser.btnAdd->ShowHint());
}

TEST_F(DialogTextsTest, ATranslatedLanguageReachesTheLibraryManagersMessages)
{
    const QByteArray lines = "fbr_lblcountstext=Neu: %d weg: %d neu gelesen: %d gleich: %d\n"
                             "fbr_lblalbumstext=%d Alben\n"
                             "fbr_lblfoldermanagertext=Ordnerverwaltung\n"
                             "fbr_lblsubfolderstext=Diese Unterordner fallen weg:\n"
                             "fbr_lblcontinuetext=Weiter?\n"
                             "fbr_btnadd=Dazu\n"
                             "fbr_tsfuzzy=Unscharf\n";
    ASSERT_TRUE(loadLanguage(lines));
    zv::test::LibraryHost host;
    TMultiAlbumSettings organizer;
    TfrmFolderBrowser browser(nullptr, *gFileManager, organizer, services);
    const QString root = zv::test::TempEnv::root() + QStringLiteral("/texts");
    QDir(root).removeRecursively();
    const QString rock = root + QStringLiteral("/m/rock");
    QDir().mkpath(rock);
    gFileManager->AddStartDirectory(rock);
    // The answer No ends the addition after the question, so the wording can be checked without
    // changing the folder list.
    prompt.MessageAnswers = {vcl::IDNO};
    prompt.ModalAnswers.push_back([&](vcl::TForm&) {
        EXPECT_EQ(browser.btnAdd->Caption(), QStringLiteral("Dazu"));
        EXPECT_EQ(browser.grpScannerRules->tsFuzzy->Caption(), QStringLiteral("Unscharf"));
        // The counts are given as added, updated, same and removed, but the text wants removed
        // second: 1, 2, 3, 4 fill the placeholders as 1, 4, 2, 3.
        EXPECT_EQ(browser.CountsText({1, 2, 3, 4}), QStringLiteral("Neu: 1 weg: 4 neu gelesen: 2 gleich: 3"));
        EXPECT_EQ(browser.AlbumsText(7), QStringLiteral("7 Alben"));
        browser.Add(root + QStringLiteral("/m"));
        return vcl::mrOk;
    });
    browser.ManageFolders(rock, nullptr);
    gFileManager->Stop();
    std::vector<vcl::ScriptedPrompt::Question> messages;
    for (const auto& asked : prompt.Asked()) {
        if (asked.kind == QLatin1String("message"))
            messages.push_back(asked);
    }
    ASSERT_EQ(messages.size(), 1u);
    const auto& question = messages.front();
    EXPECT_EQ(question.caption, QStringLiteral("Ordnerverwaltung"));
    EXPECT_EQ(question.text,
              QStringLiteral("Diese Unterordner fallen weg:\n\r\n\r") + rock
                  + QStringLiteral("\n\r\n\rWeiter?"));
}

TEST_F(DialogTextsTest, TheDropAndPowerSelectionDialogsTakeTheLanguageFilesTexts)
{
    const QByteArray lines = "drp_frmdrop=Bild kopieren\n"
                             "drp_lblfilename=Dateiname:\n"
                             "drp_rbartistimage=Bild des Interpreten\n"
                             "drp_btncancel=Abbrechen\n"
                             "pws_fpowerselection=Interpreten\n"
                             "pws_btnclose=Schliessen\n";
    // No dialog is shown in this test, so the texts must be loaded before the constructors run.
    ASSERT_TRUE(loadLanguage(lines));
    TfrmDrop drop(nullptr);
    TfPowerSelection power(nullptr, services);
    const std::pair<vcl::TControl*, const char*> cases[] = {
        {&drop, "Bild kopieren"},
        {drop.lblFileName, "Dateiname:"},
        {drop.rbArtistImage, "Bild des Interpreten"},
        {drop.btnCancel, "Abbrechen"},
        {&power, "Interpreten"},
        {power.btnClose, "Schliessen"},
        // Untranslated keys keep their English text.
        {drop.btnOk, "Ok"},
    };
    for (const auto& [control, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(control->Caption(), QString::fromUtf8(text));
    }
}

TEST(DialogTexts, ATranslatedCountsFormatIsFilledPlaceholderByPlaceholder)
{
    // A language file's format is text, not a printf format: fewer, more or other
    // placeholders never read past the counts.
    struct Case {
        const char* format;
        const char* shown;
    };
    // The values go in as 1, 4, 2, 3, the order of the English text. A surplus %d stays as
    // written, %s and %n are copied, and in %d%%d the first percent sign after the filled
    // placeholder is plain text, giving 1%4 where printf would give 1%d.
    const Case cases[] = {
        {"%d %d %d %d", "1 4 2 3"}, {"only %d", "only 1"}, {"%d %d %d %d %d", "1 4 2 3 %d"},
        {"%s %n %d", "%s %n 1"},    {"%d%%d", "1%4"},
    };
    static const bool environment = zv::test::InitTheaterEnvironment();
    ASSERT_TRUE(environment);
    zv::test::LibraryHost host;
    TMultiAlbumSettings organizer;
    zv::test::RecordingDialogServices services;
    TfrmFolderBrowser browser(nullptr, *gFileManager, organizer, services);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        // The label's caption is the format that CountsText() fills; setting it has the effect of
        // a translated fbr_lblcountstext.
        browser.lblCountsText->SetCaption(QString::fromLatin1(c.format));
        EXPECT_EQ(browser.CountsText({1, 2, 3, 4}), QString::fromLatin1(c.shown));
    }
}
