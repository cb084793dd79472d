/*
 * Writes small help files, loads them and checks what the lookups answer, for two file forms with
 * separate readers. THelpInfos reads key=value entries under numbered sections; most of its tests
 * use a local object. The ApplyHelpTo functions receive only a control, an entry number and a
 * flag, so their test loads the shared gHelpInfos before it calls them. THelpInfos2 reads pages
 * made of an id, a line of three numbers and a body, and reports a failed load by its result where
 * THelpInfos throws.
 */
#include "foundation/gui/help_controls.h"
#include "foundation/process/help_texts.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/std_controls.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace vcl;

TEST(HelpTexts, FileRules)
{
    THelpInfos infos;
    infos.LoadFromFile(zv::test::writeFile(QStringLiteral("help.txt"),
                                           "Caption=before any entry\n"
                                           "[5]\nHint=a\nText=b\n"
                                           "; a comment\n"
                                           " Text=indented\n"
                                           "[5]\nCaption=c\n"
                                           "[7]\nhint=seven\nOther=ignored\n"
                                           "x\n"));
    // Two entries, 5 and 7: the repeated [5] adds none, and the Caption line ahead of the first
    // section belongs to no entry.
    EXPECT_EQ(infos.Count(), 2);
    EXPECT_EQ(infos.GetInfo(5).Caption, QStringLiteral("c"));
    EXPECT_TRUE(infos.GetHelpHint(5).isEmpty()) << "the second [5] replaced the first";
    EXPECT_TRUE(infos.GetHelpText(5).isEmpty());
    // The file spells this key "hint", so keys match whatever their case. The unknown key and the
    // line without "=" do not disturb the load.
    EXPECT_EQ(infos.GetHelpHint(7), QStringLiteral("seven"));
    // An unknown or negative number answers with an empty text, so callers need not test for the
    // entry first.
    EXPECT_TRUE(infos.GetHelpText(99).isEmpty());
    EXPECT_TRUE(infos.GetHelpText(-1).isEmpty());
}

TEST(HelpTexts, ValuesAreCutTo1000Characters)
{
    THelpInfos infos;
    infos.LoadFromFile(
        zv::test::writeFile(QStringLiteral("help.txt"), "[1]\nText=" + QByteArray(1200, 'a') + "\n"));
    // 200 of the 1200 characters are dropped silently; the load itself succeeds.
    EXPECT_EQ(infos.GetHelpText(1).size(), 1000);
}

TEST(HelpTexts, AMissingFileRaisesAndKeepsTheEntries)
{
    THelpInfos infos;
    infos.LoadFromFile(zv::test::writeFile(QStringLiteral("help.txt"), "[3]\nText=kept\n"));
    // A load that emptied the entries before it found the file missing would lose entry 3 here.
    EXPECT_ANY_THROW(infos.LoadFromFile(QStringLiteral("/nonexistent/help.txt")));
    EXPECT_EQ(infos.GetHelpText(3), QStringLiteral("kept"));
}

TEST(HelpTexts, ReloadingClearsTheLookupCache)
{
    THelpInfos infos;
    infos.LoadFromFile(zv::test::writeFile(QStringLiteral("help.txt"), "[3]\nText=old\n"));
    // This read is more than a check: it puts entry 3 in the lookup cache, so the second load has
    // an old answer to clear.
    EXPECT_EQ(infos.GetHelpText(3), QStringLiteral("old"));
    infos.LoadFromFile(zv::test::writeFile(QStringLiteral("help.txt"), "[3]\nText=new\n"));
    EXPECT_EQ(infos.GetHelpText(3), QStringLiteral("new"));
}

// One row of the table below: a label for the failure trace, and a check that creates its control
// on the form it is given.
struct ApplyCase {
    const char* function;
    std::function<void(TForm&)> check;
};

TEST(HelpTexts, EveryApplyHelpFunction)
{
    // Entry 10 has a text and a hint, 11 a text that is a number, and 12 no hint, which gives each
    // branch below its own entry.
    gHelpInfos->LoadFromFile(zv::test::writeFile(QStringLiteral("help.txt"),
                                                 "[10]\nText=Volume\nHint=How loud\n"
                                                 "[11]\nText=250\nHint=Milliseconds\n"
                                                 "[12]\nText=No hint\n"));
    const ApplyCase cases[] = {
        {"ApplyHelpToSpinEdit",
         [](TForm& form) {
             auto* spin = new TSpinEdit(&form);
             // The text "250" becomes the number in the control. The last argument switches the
             // hint on, and ParentShowHint goes off so that the control's own setting counts.
             ApplyHelpToSpinEdit(spin, 11, true);
             EXPECT_EQ(spin->Value(), 250);
             EXPECT_EQ(spin->Hint(), QStringLiteral("Milliseconds"));
             EXPECT_TRUE(spin->ShowHint());
             EXPECT_FALSE(spin->ParentShowHint());
         }},
        {"ApplyHelpToSpinEdit, text not a number",
         [](TForm& form) {
             auto* spin = new TSpinEdit(&form);
             // Starting from 9 shows that a text such as "Volume" sets the value to 0; it does not
             // leave the old value in place.
             spin->SetValue(9);
             ApplyHelpToSpinEdit(spin, 10, true);
             EXPECT_EQ(spin->Value(), 0);
         }},
        {"ApplyHelpToGroupBox",
         [](TForm& form) {
             auto* box = new TGroupBox(&form);
             // With false the hint text is still stored; only its display is off, and the parent's
             // setting no longer applies.
             ApplyHelpToGroupBox(box, 10, false);
             EXPECT_EQ(box->Caption(), QStringLiteral("Volume"));
             EXPECT_EQ(box->Hint(), QStringLiteral("How loud"));
             EXPECT_FALSE(box->ShowHint());
             EXPECT_FALSE(box->ParentShowHint());
         }},
        {"ApplyHelpToCheckBox",
         [](TForm& form) {
             auto* box = new TCheckBox(&form);
             ApplyHelpToCheckBox(box, 10, true);
             EXPECT_EQ(box->Caption(), QStringLiteral("Volume"));
             EXPECT_TRUE(box->ShowHint());
         }},
        {"ApplyHelpToCheckBox, empty hint keeps the parent's setting",
         [](TForm& form) {
             auto* box = new TCheckBox(&form);
             // Entry 12 has no hint, so even with true the control goes on following its parent.
             ApplyHelpToCheckBox(box, 12, true);
             EXPECT_EQ(box->Caption(), QStringLiteral("No hint"));
             EXPECT_TRUE(box->ParentShowHint());
         }},
        {"ApplyHelpToButton",
         [](TForm& form) {
             auto* button = new TButton(&form);
             ApplyHelpToButton(button, 10, true);
             EXPECT_EQ(button->Caption(), QStringLiteral("Volume"));
             EXPECT_EQ(button->Hint(), QStringLiteral("How loud"));
         }},
        {"ApplyHelpToRadioGroup",
         [](TForm& form) {
             auto* group = new TRadioGroup(&form);
             ApplyHelpToRadioGroup(group, 10, true);
             EXPECT_EQ(group->Caption(), QStringLiteral("Volume"));
             EXPECT_EQ(group->Hint(), QStringLiteral("How loud"));
         }},
        {"ApplyHelpToMenuItem",
         [](TForm& form) {
             auto* item = new TMenuItem(&form);
             ApplyHelpToMenuItem(item, 10, false);
             EXPECT_EQ(item->Caption(), QStringLiteral("Volume"));
             EXPECT_EQ(item->Hint(), QStringLiteral("How loud"));
         }},
        {"ApplyHelpToFolderBrowser",
         [](TForm& form) {
             // The form itself is the target here: its caption and hint take the entry.
             ApplyHelpToFolderBrowser(&form, 10, false);
             EXPECT_EQ(form.Caption(), QStringLiteral("Volume"));
             EXPECT_EQ(form.Hint(), QStringLiteral("How loud"));
         }},
    };
    for (const ApplyCase& c : cases) {
        SCOPED_TRACE(c.function);
        // Each case gets a new form, so no control or property carries over. The form owns what
        // the check creates.
        TForm form(nullptr);
        c.check(form);
    }
}

// A quick-help file of pages, padded to more than 99 bytes by a trailing filler page.
QByteArray quickHelp(const QByteArray& pages)
{
    // The filler takes 6 + 6 + 120 + 1 = 133 bytes, which also keeps the pages under test clear of
    // the last 10 bytes, where no page is read.
    return pages + "[999]\n0;0;0\n" + QByteArray(120, 'f') + "\n";
}

TEST(QuickHelp, PagesAndTheirRules)
{
    THelpInfos2 pages;
    // A page with a bad id or a bad number line is left out by itself: the load still returns
    // true, and page 130 after the bad ones is kept.
    ASSERT_TRUE(
        pages.LoadFromFile(zv::test::writeFile(QStringLiteral("help2.txt"),
                                               quickHelp("[120]\r\n10;20;3\r\nFirst line\r\nSecond\r\n"
                                                         "[121]\n1;2\nonly two numbers\n"
                                                         "[0]\n1;2;3\nid 0\n"
                                                         "[]\n1;2;3\nno id\n"
                                                         "[122]\n1;x;3\nnot a number\n"
                                                         "[120]\n4;5;6\nreplaced\n"
                                                         "[130]\n7;8;9\nkept\n"))));
    const auto& map = pages.Pages();
    ASSERT_EQ(map.count(120), 1u);
    EXPECT_EQ(map.at(120)->Body, QStringLiteral("replaced"));
    // From "4;5;6" the first number is Value1 and the third Placement. The earlier "10;20;3" went
    // with the page that was replaced.
    EXPECT_EQ(map.at(120)->Value1, 4);
    EXPECT_EQ(map.at(120)->Placement, 6);
    EXPECT_EQ(map.count(121), 0u) << "two numbers only";
    EXPECT_EQ(map.count(0), 0u);
    EXPECT_EQ(map.count(122), 0u);
    EXPECT_EQ(map.at(130)->Lines, QStringList({QStringLiteral("kept")}));
    // None of the page's three numbers is 2, so this value is not one read straight from the line.
    EXPECT_EQ(map.at(120)->DisplayMode, 2);
}

TEST(QuickHelp, BodyKeepsInnerLineBreaksAndLosesTheLastOne)
{
    THelpInfos2 pages;
    ASSERT_TRUE(pages.LoadFromFile(
        zv::test::writeFile(QStringLiteral("help2.txt"), quickHelp("[242]\r\n1;2;3\r\nOne\r\nTwo\r\n"))));
    // The body keeps the CR LF between the lines as it was in the file, while Lines holds the same
    // text split, without the break characters.
    EXPECT_EQ(pages.Pages().at(242)->Body, QStringLiteral("One\r\nTwo"));
    EXPECT_EQ(pages.Pages().at(242)->Lines, QStringList({QStringLiteral("One"), QStringLiteral("Two")}));
}

TEST(QuickHelp, ShortFilesAndTheLastTenBytes)
{
    THelpInfos2 pages;
    // This file is well formed but only 15 bytes long, which is too short to be accepted.
    EXPECT_FALSE(pages.LoadFromFile(zv::test::writeFile(QStringLiteral("short.txt"), "[5]\n1;2;3\nbody\n")));
    EXPECT_FALSE(pages.LoadFromFile(QStringLiteral("/nonexistent/help2.txt")));
    // A page that begins within the last 10 bytes is not read.
    const QByteArray text = "[7]\n1;2;3\n" + QByteArray(100, 'b') + "\n[8]\n1;2;3\n";
    // The tail "[8]\n1;2;3\n" is exactly 10 bytes, so page 8 begins on the first byte of the
    // stretch that is not read. The load still succeeds with page 7.
    ASSERT_TRUE(pages.LoadFromFile(zv::test::writeFile(QStringLiteral("tail.txt"), text)));
    EXPECT_EQ(pages.Pages().count(7), 1u);
    EXPECT_EQ(pages.Pages().count(8), 0u);
}

TEST(QuickHelp, ExtraPages)
{
    EXPECT_FALSE(THelpInfos2::IsExtraPage(281));
    EXPECT_TRUE(THelpInfos2::IsExtraPage(283));
}

}  // namespace
