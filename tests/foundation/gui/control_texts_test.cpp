/*
 * Loads small tables of translated texts and checks what they do to the components of a form. Each
 * rule is one entry in a list, with its table lines and a function that builds the components,
 * translates them and checks the outcome; one test runs them all on a fresh form and table. A
 * component is looked up by prefix and name, and its kind decides what the texts, split at
 * semicolons, are used for. The last two tests cover the table alone: copying texts out and
 * loading from a file.
 */
#include "foundation/process/languages.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/list_controls.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/std_controls.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace vcl;

// A control-text table from lines, padded past the 50 lines of a valid file.
TControlTextChanger tableOf(const QStringList& lines)
{
    // The sixty extra entries bring even a table of one line past the limit, so loading reports
    // true. Their pad keys match no component, and the GetTexts test reads one of them.
    QStringList all = lines;
    for (int i = 0; i < 60; ++i)
        all << QStringLiteral("pad%1=x").arg(i);
    TControlTextChanger table;
    EXPECT_TRUE(table.LoadFromFile(
        zv::test::writeFile(QStringLiteral("controls.txt"), all.join(QLatin1Char('\n')).toUtf8())));
    return table;
}

// The form owns the component and deletes it, so callers keep plain pointers. The name is the
// second half of the lookup key. Menus and menu items are no controls and have no parent to set,
// hence the compile-time test.
template <typename T>
T* add(TForm& form, const char* name)
{
    auto* c = new T(&form);
    c->Name = QString::fromLatin1(name);
    if constexpr (std::is_base_of_v<TControl, T>)
        c->SetParent(&form);
    return c;
}

// The rule is a sentence that is shown when a check fails.
struct RuleCase {
    const char* rule;
    QStringList lines;
    // Builds the components on the form, runs the translation and checks the outcome.
    std::function<void(TForm&, const TControlTextChanger&)> check;
};

// Put in front of the component name: a label named "a" is looked up as lbl_a.
const QString kPrefix = QStringLiteral("lbl_");

std::vector<RuleCase> ruleCases()
{
    return {
        {"label: caption and hint, shown on its own setting",
         {QStringLiteral("lbl_a=Hello;Shows the greeting")},
         [](TForm& form, const TControlTextChanger& t) {
             // Text 0 is the caption and text 1 the hint. Setting a hint also turns on the label's
             // own ShowHint, so it no longer follows its parent.
             auto* label = add<TLabel>(form, "a");
             t.TranslateComponent(&form, kPrefix);
             EXPECT_EQ(label->Caption(), QStringLiteral("Hello"));
             EXPECT_EQ(label->Hint(), QStringLiteral("Shows the greeting"));
             EXPECT_TRUE(label->ShowHint());
             EXPECT_FALSE(label->ParentShowHint());
         }},
        {"empty parts are dropped",
         {QStringLiteral("lbl_x=;Only hint")},
         [](TForm& form, const TControlTextChanger& t) {
             // The empty part before the semicolon is removed, which moves "Only hint" to text 0
             // and makes it the caption. A label therefore cannot be given a hint alone.
             auto* label = add<TLabel>(form, "x");
             t.TranslateComponent(&form, kPrefix);
             EXPECT_EQ(label->Caption(), QStringLiteral("Only hint"));
             EXPECT_TRUE(label->Hint().isEmpty());
         }},
        {"CRLF gives a caption of two lines",
         {QStringLiteral("lbl_two=firstCRLFsecond")},
         [](TForm& form, const TControlTextChanger& t) {
             // The four letters in the file stand for a real line break, which an entry of one
             // line could not contain.
             auto* label = add<TLabel>(form, "two");
             t.TranslateComponent(&form, kPrefix);
             EXPECT_EQ(label->Caption(), QStringLiteral("first\r\nsecond"));
         }},
        {"edit box: text 0 is its text",
         {QStringLiteral("lbl_eName=Your name")},
         [](TForm& form, const TControlTextChanger& t) {
             auto* edit = add<TEdit>(form, "eName");
             t.TranslateComponent(&form, kPrefix);
             EXPECT_EQ(edit->Text(), QStringLiteral("Your name"));
         }},
        {"speed button: caption",
         {QStringLiteral("lbl_sbPlay=Play")},
         [](TForm& form, const TControlTextChanger& t) {
             auto* button = add<TSpeedButton>(form, "sbPlay");
             t.TranslateComponent(&form, kPrefix);
             EXPECT_EQ(button->Caption(), QStringLiteral("Play"));
         }},
        {"combo box: items from Key+Items, one by one, the rest keep their own",
         {QStringLiteral("lbl_cbSort=Sort;Sort order"), QStringLiteral("lbl_cbSortItems=Titel;Jahr")},
         [](TForm& form, const TControlTextChanger& t) {
             // The entry under the plain key gives the hint, and the one with Items added gives
             // the items. Two texts meet three items, so the third keeps its own.
             auto* combo = add<TComboBox>(form, "cbSort");
             combo->SetItems({QStringLiteral("Title"), QStringLiteral("Year"), QStringLiteral("Rating")});
             t.TranslateComponent(&form, kPrefix);
             EXPECT_EQ(
                 combo->Items(),
                 QStringList({QStringLiteral("Titel"), QStringLiteral("Jahr"), QStringLiteral("Rating")}));
             EXPECT_EQ(combo->Hint(), QStringLiteral("Sort order"));
         }},
        {"radio group: texts 2 on replace the items with four or more texts",
         {QStringLiteral("lbl_rgMode=Modus;Wie;Eins;Zwei")},
         [](TForm& form, const TControlTextChanger& t) {
             // Texts 2 and 3 go to items 0 and 1; the third item has no text and stays.
             auto* group = add<TRadioGroup>(form, "rgMode");
             group->SetItems({QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")});
             t.TranslateComponent(&form, kPrefix);
             EXPECT_EQ(group->Caption(), QStringLiteral("Modus"));
             EXPECT_EQ(
                 group->Items(),
                 QStringList({QStringLiteral("Eins"), QStringLiteral("Zwei"), QStringLiteral("Three")}));
         }},
        {"radio group: three texts leave the items",
         {QStringLiteral("lbl_rgMode=Modus;Wie;Eins")},
         [](TForm& form, const TControlTextChanger& t) {
             // One text short of the four that are needed, so "Eins" is ignored and does not
             // replace the first item.
             auto* group = add<TRadioGroup>(form, "rgMode");
             group->SetItems({QStringLiteral("One"), QStringLiteral("Two")});
             t.TranslateComponent(&form, kPrefix);
             EXPECT_EQ(group->Items(), QStringList({QStringLiteral("One"), QStringLiteral("Two")}));
         }},
        {"radio group: then the Key+Items entry",
         {QStringLiteral("lbl_rgMode=Modus"), QStringLiteral("lbl_rgModeItems=A;B")},
         [](TForm& form, const TControlTextChanger& t) {
             // The single text gives the caption and is too few for items, which come from the
             // second entry instead.
             auto* group = add<TRadioGroup>(form, "rgMode");
             group->SetItems({QStringLiteral("One"), QStringLiteral("Two")});
             t.TranslateComponent(&form, kPrefix);
             EXPECT_EQ(group->Items(), QStringList({QStringLiteral("A"), QStringLiteral("B")}));
         }},
        {"memo: all texts are its lines",
         {QStringLiteral("lbl_mInfo=one;two;three")},
         [](TForm& form, const TControlTextChanger& t) {
             // A memo takes the whole entry as content, so no part of it is set aside as a hint.
             auto* memo = add<TMemo>(form, "mInfo");
             t.TranslateComponent(&form, kPrefix);
             EXPECT_EQ(memo->Lines(),
                       QStringList({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")}));
         }},
        {"list view: text 0 the hint, texts 1 on the existing columns",
         {QStringLiteral("lbl_lvFiles=Files;Name;Size;Extra")},
         [](TForm& form, const TControlTextChanger& t) {
             // "Extra" has no third column to go to, and translating must not add one.
             auto* list = add<TListView>(form, "lvFiles");
             list->SetColumns({QStringLiteral("N"), QStringLiteral("S")});
             t.TranslateComponent(&form, kPrefix);
             EXPECT_EQ(list->Hint(), QStringLiteral("Files"));
             EXPECT_EQ(list->ColumnCaption(0), QStringLiteral("Name"));
             EXPECT_EQ(list->ColumnCaption(1), QStringLiteral("Size"));
             EXPECT_EQ(list->ColumnCount(), 2);
         }},
        {"windowed control: caption and hint; the form reaches what it owns",
         {QStringLiteral("lbl_frm=Options"), QStringLiteral("lbl_gbSound=Sound;Sound settings"),
          QStringLiteral("lbl_cbMute=Mute")},
         [](TForm& form, const TControlTextChanger& t) {
             form.Name = QStringLiteral("frm");
             auto* group = add<TGroupBox>(form, "gbSound");
             auto* box = add<TCheckBox>(form, "cbMute");
             // Changes where the box is shown but not who owns it: the form still does, and so
             // reaches it.
             box->SetParent(group);
             t.TranslateComponent(&form, kPrefix);
             EXPECT_EQ(form.Caption(), QStringLiteral("Options"));
             EXPECT_EQ(group->Caption(), QStringLiteral("Sound"));
             EXPECT_EQ(group->Hint(), QStringLiteral("Sound settings"));
             EXPECT_EQ(box->Caption(), QStringLiteral("Mute"));
         }},
        {"pop-up menu: its items with an empty prefix",
         {QStringLiteral("mnPlay=Abspielen"), QStringLiteral("lbl_mnPlay=wrong")},
         [](TForm& form, const TControlTextChanger& t) {
             auto* popup = add<TPopupMenu>(form, "pmMain");
             auto* item = new TMenuItem(&form);
             item->Name = QStringLiteral("mnPlay");
             item->SetCaption(QStringLiteral("Play"));
             popup->Items()->Add(item);
             // Starts at the menu, not at the form. The item is owned by the form too, and a walk
             // from there would go by the prefix, where the wrong entry waits.
             t.TranslateComponent(popup, kPrefix);
             EXPECT_EQ(item->Caption(), QStringLiteral("Abspielen"));
         }},
        {"menu item: a hint needs three texts",
         {QStringLiteral("lbl_mnA=A;hint a"), QStringLiteral("lbl_mnB=B;hint b;x")},
         [](TForm& form, const TControlTextChanger& t) {
             // Two texts set just the caption of a menu item; from three on, text 1 is taken as
             // the hint as well.
             auto* a = add<TMenuItem>(form, "mnA");
             auto* b = add<TMenuItem>(form, "mnB");
             t.TranslateComponent(&form, kPrefix);
             EXPECT_EQ(a->Caption(), QStringLiteral("A"));
             EXPECT_TRUE(a->Hint().isEmpty());
             EXPECT_EQ(b->Hint(), QStringLiteral("hint b"));
         }},
        {"menu item: sub-items with the same prefix",
         {QStringLiteral("lbl_mnSub=Unten")},
         [](TForm& form, const TControlTextChanger& t) {
             // A local menu that owns the items, so they go with it at the end of the check. The
             // top item has no entry of its own, but its sub-item must still be reached.
             TMainMenu menu(nullptr);
             auto* top = new TMenuItem(&menu);
             top->Name = QStringLiteral("mnTop");
             auto* sub = new TMenuItem(top);
             sub->Name = QStringLiteral("mnSub");
             top->Add(sub);
             t.TranslateComponent(top, kPrefix);
             EXPECT_EQ(sub->Caption(), QStringLiteral("Unten"));
             (void)form;
         }},
        {"holder: nothing of its own, what it owns with the same prefix",
         {QStringLiteral("lbl_inside=Drinnen"), QStringLiteral("mnHeld=Gehalten")},
         [](TForm& form, const TControlTextChanger& t) {
             struct THolder : TComponent {
                 using TComponent::TComponent;
                 // The kind reported here picks the translation rule, so this override is all that
                 // makes the type a holder.
                 TTextKind TextKind() const override { return TTextKind::Holder; }
             };
             auto* holder = add<THolder>(form, "group");
             // Owned by the holder without being given a parent, so ownership alone has to lead
             // the translation to it.
             auto* label = new TLabel(holder);
             label->Name = QStringLiteral("inside");
             // A menu inside a holder keeps its own rule: its item is found as mnHeld, without the
             // prefix.
             auto* popup = new TPopupMenu(holder);
             auto* item = new TMenuItem(popup);
             item->Name = QStringLiteral("mnHeld");
             popup->Items()->Add(item);
             t.TranslateComponent(&form, kPrefix);
             EXPECT_EQ(label->Caption(), QStringLiteral("Drinnen"));
             EXPECT_EQ(item->Caption(), QStringLiteral("Gehalten"));
         }},
        {"a key without an entry leaves the component as it was",
         {QStringLiteral("lbl_other=x")},
         [](TForm& form, const TControlTextChanger& t) {
             auto* label = add<TLabel>(form, "a");
             // Set by hand so that the check can tell a kept caption from one that was emptied.
             label->SetCaption(QStringLiteral("Built-in"));
             t.TranslateComponent(&form, kPrefix);
             EXPECT_EQ(label->Caption(), QStringLiteral("Built-in"));
         }},
    };
}

TEST(ControlTexts, EveryTranslationRule)
{
    for (const RuleCase& c : ruleCases()) {
        SCOPED_TRACE(c.rule);
        const TControlTextChanger table = tableOf(c.lines);
        // Built anew for each case, as names such as "a" and "rgMode" come back in several of
        // them.
        TForm form(nullptr);
        c.check(form, table);
    }
}

TEST(ControlTexts, GetTextsCopiesUpToMaxIndex)
{
    const TControlTextChanger table = tableOf({QStringLiteral("gFilterTexts=a;b;c")});
    QStringList texts = {QStringLiteral("x"), QStringLiteral("y")};
    // Keys are found whatever their case. The last argument is the highest index to copy, so 1
    // copies two texts and leaves out "c"; the result is the number copied.
    EXPECT_EQ(table.GetTexts(QStringLiteral("GFILTERTEXTS"), texts, 1), 2);
    EXPECT_EQ(texts, QStringList({QStringLiteral("a"), QStringLiteral("b")}));
    // An unknown key gives 0 and leaves the caller's texts alone, so defaults can be filled in
    // beforehand.
    EXPECT_EQ(table.GetTexts(QStringLiteral("missing"), texts, 1), 0);
    EXPECT_EQ(texts, QStringList({QStringLiteral("a"), QStringLiteral("b")}));
    // The entry holds one text, so the count is 1 although up to six were allowed.
    EXPECT_EQ(table.GetTexts(QStringLiteral("pad1"), texts, 5), 1);
}

TEST(ControlTexts, FileRules)
{
    TControlTextChanger table;
    EXPECT_FALSE(table.LoadFromFile(QStringLiteral("/nonexistent/controls.txt")));
    EXPECT_EQ(table.Count(), 0);
    // Three lines: a key with a text, an empty one and a key without an equals sign. The final
    // line break does not add a fourth.
    const QString small = zv::test::writeFile(QStringLiteral("small.txt"), "a=1\n\nb\n");
    EXPECT_FALSE(table.LoadFromFile(small)) << "50 lines or fewer load but report false";
    EXPECT_EQ(table.Count(), 3) << "an empty line stays as an empty key";
    // The entry is there although loading returned false, so that result does not mean the table
    // is empty.
    EXPECT_EQ(table.TextsOf(QStringLiteral("A")), QStringList({QStringLiteral("1")}));
    EXPECT_FALSE(table.LoadFromFile(QStringLiteral("/nonexistent/controls.txt")));
    EXPECT_EQ(table.Count(), 3) << "a missing file keeps the table";
}

}  // namespace
