#include "platform/vcl/clipboard.h"
#include "platform/vcl/clock/clock.h"
#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/drag.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/list_controls.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/surface.h"
#include "platform/vcl/timer.h"
#include "platform/vcl/window_system.h"
#include "platform/win/window.h"
#include "tests/support/event_pump.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QProxyStyle>
#include <QStyle>

#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace vcl;

// Builds a component the way a form's loader would: created under an owner, then named, then
// placed in a parent. The owner frees it, so a test deletes the result only to watch it leave its
// lists.
template <typename T>
T* make(TComponent* owner, const char* name, TWinControl* parent = nullptr)
{
    auto* c = new T(owner);
    c->Name = QString::fromLatin1(name);
    // Types not derived from TControl, such as menu items, drop this branch at compile time and
    // need no SetParent; a parent passed for one of them is ignored.
    if constexpr (std::is_base_of_v<TControl, T>)
        if (parent)
            c->SetParent(parent);
    return c;
}

// Owner and parent are the same form here, so one component shows up in two separate lists, and
// both have to follow its life.
TEST(Components, AFormEnumeratesAndFindsWhatItOwns)
{
    TForm form(nullptr);
    auto* label = make<TLabel>(&form, "lblTitle", &form);
    auto* button = make<TButton>(&form, "btnOk", &form);
    button->Tag = 7;
    // Stops the test on a wrong count, because the indexed reads below need two entries.
    ASSERT_EQ(form.ComponentCount(), 2);
    EXPECT_EQ(form.Components(0), label);
    EXPECT_EQ(form.Components(1), button);
    // The name was stored as btnOk; finding it by BTNOK shows that the lookup ignores case.
    EXPECT_EQ(form.FindComponent(QStringLiteral("BTNOK")), button);
    EXPECT_EQ(form.ControlCount(), 2);
    // Deleting ahead of the form takes the label out of the owner's list and the parent's list, so
    // both counts drop from 2 to 1 and the form has nothing left to free twice.
    delete label;
    EXPECT_EQ(form.ComponentCount(), 1) << "a freed component leaves its owner's list";
    EXPECT_EQ(form.ControlCount(), 1);
}

// The owner given to a form's constructor also becomes the native window's owner, and a form
// without one reports 0.
TEST(Components, AFormsDialogIsOwnedByItAndAnActiveFormIsTheForeground)
{
    vcl::TForm main(nullptr, QStringLiteral("TMainForm"));
    vcl::TForm dialog(&main, QStringLiteral("TDialogForm"));
    EXPECT_EQ(win::GetWindow(dialog.Handle(), win::GW_OWNER), main.Handle());
    EXPECT_EQ(win::GetWindow(main.Handle(), win::GW_OWNER), 0u);
    main.Show();
    QApplication::setActiveWindow(main.Widget());
    // Activation can arrive with later events, so the test pumps the event loop until the
    // foreground window matches instead of reading it once.
    EXPECT_TRUE(zv::test::pumpUntil([&] { return win::GetForegroundWindow() == main.Handle(); }, 5000));
    dialog.Show();
    QApplication::setActiveWindow(dialog.Widget());
    EXPECT_TRUE(zv::test::pumpUntil([&] { return win::GetForegroundWindow() == dialog.Handle(); }, 5000));
    dialog.Hide();
    main.Hide();
}

// Walks one control through the three cases: parent's setting off, parent's setting on, and a
// setting of its own that overrides the parent.
TEST(Components, HintsShowOnlyWithShowHintOrTheParentsSetting)
{
    TForm form(nullptr);
    auto* edit = make<TEdit>(&form, "eName", &form);
    edit->SetHint(QStringLiteral("Your name"));
    // The hint text is already stored, but it reaches the Qt tooltip only while hints are shown,
    // so the tooltip is still empty.
    EXPECT_EQ(edit->Widget()->toolTip(), QString()) << "the form does not show hints";
    form.SetShowHint(true);
    EXPECT_EQ(edit->Widget()->toolTip(), QStringLiteral("Your name")) << "taken from the parent";
    // An explicit setting cuts the tie to the parent: ParentShowHint turns false, and the form's
    // true no longer counts for this edit.
    edit->SetShowHint(false);
    EXPECT_FALSE(edit->ParentShowHint());
    EXPECT_EQ(edit->Widget()->toolTip(), QString());
}

TEST(Components, TheHintPauseIsWhatTheStyleTellsTheToolTips)
{
    // An earlier setting in this process has put the proxy over the look already.
    const QStyle* current = QApplication::style();
    // The cast gives null when the current style is not a proxy; the look is then the current
    // style itself, otherwise the style beneath the proxy.
    const auto* earlier = qobject_cast<const QProxyStyle*>(current);
    const QString look = (earlier ? earlier->baseStyle() : current)->name();
    Application().SetHintPause(400);
    EXPECT_EQ(Application().HintPause(), 400);
    EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 400);
    // A second setting changes the pause of the same style; the look stays.
    QStyle* style = QApplication::style();
    Application().SetHintPause(250);
    EXPECT_EQ(QApplication::style(), style);
    EXPECT_EQ(Application().HintPause(), 250);
    auto* proxy = qobject_cast<QProxyStyle*>(QApplication::style());
    // A failed cast would leave a null pointer for the next line to follow, hence an assertion
    // that ends the test.
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->baseStyle()->name(), look);
}

TEST(Components, ControlKindsKeepTheirProperties)
{
    TForm form(nullptr);
    auto* combo = make<TComboBox>(&form, "cbKind", &form);
    combo->SetItems({QStringLiteral("a"), QStringLiteral("b")});
    // Indexes count from zero, so 1 selects "b", and the combo's text follows the selection.
    combo->SetItemIndex(1);
    EXPECT_EQ(combo->Text(), QStringLiteral("b"));
    auto* radio = make<TRadioGroup>(&form, "rgMode", &form);
    radio->SetItems({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
    radio->SetItemIndex(2);
    // Replacing the captions with a list of the same length, as a language change does, must not
    // reset the selected index.
    radio->SetItems({QStringLiteral("eins"), QStringLiteral("zwei"), QStringLiteral("drei")});
    EXPECT_EQ(radio->ItemIndex(), 2) << "renaming items keeps the choice";
    auto* memo = make<TMemo>(&form, "mText", &form);
    memo->SetLines({QStringLiteral("x"), QStringLiteral("y")});
    EXPECT_EQ(memo->Lines(), QStringList({QStringLiteral("x"), QStringLiteral("y")}));
    auto* spin = make<TSpinEdit>(&form, "spCount", &form);
    spin->SetRange(0, 4000);
    // A value outside the range is clamped, not rejected: 5000 becomes the upper limit 4000.
    spin->SetValue(5000);
    EXPECT_EQ(spin->Value(), 4000);
    auto* list = make<TListView>(&form, "lvFiles", &form);
    list->SetColumns({QStringLiteral("Name"), QStringLiteral("Size")});
    list->AddItem(QStringLiteral("a.mp3"), {QStringLiteral("3 MB")});
    EXPECT_EQ(list->ColumnCaption(1), QStringLiteral("Size"));
    // The first column's text is the item's caption, so SubItems starts with the second column and
    // holds only the size.
    EXPECT_EQ(list->SubItems(0), QStringList({QStringLiteral("3 MB")}));
    auto* tree = make<TTreeView>(&form, "tvFolders", &form);
    TTreeNode* root = tree->Add(nullptr, QStringLiteral("root"));
    TTreeNode* second = tree->Add(nullptr, QStringLiteral("second"));
    TTreeNode* child = tree->Add(root, QStringLiteral("child"));
    // Absolute indexes run depth first, not in the order of adding: root is 0, its child 1, and
    // second, though added before the child, is 2.
    EXPECT_EQ(child->AbsoluteIndex(), 1);
    EXPECT_EQ(second->AbsoluteIndex(), 2);
}

// ShowModal blocks on a real screen; with the scripted prompt in place each call takes the next
// queued answer instead.
TEST(Components, ButtonWithAModalResultEndsTheModalForm)
{
    ScriptedPrompt prompt;
    TForm form(nullptr);
    form.Name = QStringLiteral("frmAsk");
    auto* ok = make<TButton>(&form, "btnOk", &form);
    ok->ModalResult = mrOk;
    // Runs inside ShowModal. The click copies the button's mrOk to the form, and the lambda hands
    // that back as the answer, so the button's own path is what gets tested.
    prompt.ModalAnswers.push_back([ok](TForm& shown) {
        EXPECT_TRUE(shown.Modal());
        ok->Click();
        return shown.ModalResult();
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(form.ShowModal(), mrCancel) << "no answer left: cancelled";
    ASSERT_EQ(prompt.Asked().size(), 2u);
    // Each ShowModal is recorded with the form's Name as its text, which is why the form was named
    // above.
    EXPECT_EQ(prompt.Asked()[0].kind, QStringLiteral("modal"));
    EXPECT_EQ(prompt.Asked()[0].text, QStringLiteral("frmAsk"));
}

// Close works in two stages: OnCloseQuery may refuse, and only after it agrees does OnClose
// receive the action to carry out.
TEST(Components, CloseQueryCanRefuseAndOnCloseChoosesTheAction)
{
    TForm main(nullptr);
    TForm form(nullptr);
    form.Show();
    bool allow = false;
    std::vector<TCloseAction> actions;
    form.OnCloseQuery = [&](TComponent*, bool& canClose) { canClose = allow; };
    form.OnClose = [&](TComponent*, TCloseAction& action) { actions.push_back(action); };
    form.Close();
    EXPECT_TRUE(form.Showing()) << "refused";
    // A refusal ends the close before OnClose is called, so nothing has been recorded.
    EXPECT_TRUE(actions.empty());
    allow = true;
    form.Close();
    EXPECT_FALSE(form.Showing());
    // The handler leaves the action as it received it. The recorded value is thus the preset one,
    // caHide, and the form ends up hidden, not destroyed.
    EXPECT_EQ(actions, std::vector<TCloseAction>({caHide}));
}

TEST(Components, TimerFiresOnTheFakeClockAcrossTheWrap)
{
    // Starts 400 below 0xFFFFF000, so an interval of 800 falls due at 0xFFFFF000 + 400.
    FakeClock clock(0xFFFFF000 - 400);
    TTimer timer(nullptr);
    timer.SetInterval(800);
    std::vector<std::int64_t> fired;
    timer.SetOnTimer([&](TComponent*) {
        fired.push_back(clock.Peek());
        timer.SetEnabled(false);  // a one-shot delay, as the windows use them
    });
    EXPECT_TRUE(timer.Running());
    clock.Advance(799);
    EXPECT_TRUE(fired.empty());
    // Takes the clock from 799 to 5799 after the start, beyond 2^32. Were the handler not to
    // disable the timer, further firings at 1600, 2400 and so on would fall within this step and
    // break the single-entry check.
    clock.Advance(5000);
    // The recorded time is the due time, not the end of the step: the fake clock runs a timer at
    // its own moment while advancing.
    EXPECT_EQ(fired, std::vector<std::int64_t>({std::int64_t {0xFFFFF000} + 400}));
    EXPECT_FALSE(timer.Running());
}

// Takes away one condition at a time; the timer must run only while a handler, a non-zero interval
// and Enabled are all present.
TEST(Components, TimerRunsOnlyWithAHandlerAnIntervalAndEnabled)
{
    FakeClock clock(0);
    TTimer timer(nullptr);
    EXPECT_FALSE(timer.Running()) << "no handler";
    timer.SetOnTimer([](TComponent*) {});
    // Setting the handler is enough to start it, so a new timer is already enabled and has a
    // non-zero interval.
    EXPECT_TRUE(timer.Running());
    timer.SetInterval(0);
    EXPECT_FALSE(timer.Running());
    // Restores the interval first, so that Enabled is the only thing holding the timer back in the
    // next check.
    timer.SetInterval(10);
    timer.SetEnabled(false);
    EXPECT_FALSE(timer.Running());
    // Stopping must also remove the timer from the clock, not merely silence it.
    EXPECT_EQ(clock.TimerCount(), 0);
}

// A timer source that records the timers started and stopped on it; its ids start at `firstId`,
// so a stop on the wrong source shows.
class RecordingTimers final : public vcl::TimerSource {
public:
    explicit RecordingTimers(int firstId) : next_(firstId) {}
    // Drops the interval and the callback, so nothing started here ever fires; only the ids
    // matter.
    int StartTimer(int, std::function<void()>) override
    {
        started.push_back(next_);
        return next_++;
    }
    void StopTimer(int id) override { stopped.push_back(id); }
    std::vector<int> started;
    std::vector<int> stopped;

private:
    int next_;
};

// A test may put its clock in after a window's timers started: a timer restarted then must stop
// on the source that runs it (else it keeps running there after its owner is freed), and a
// timer whose source is gone stops on nothing, least of all on the source installed now.
TEST(Components, ATimerStopsOnTheSourceItWasStartedOn)
{
    RecordingTimers first(1);
    // The source is installed before the timer is set up, so the first start lands on it and gets
    // id 1.
    vcl::InstallClock(nullptr, &first);
    auto timer = std::make_unique<TTimer>(nullptr);
    timer->SetInterval(100);
    timer->SetOnTimer([](TComponent*) {});
    ASSERT_EQ(first.started, std::vector<int>({1}));
    {
        // Lives only in this inner block, which makes it the source that disappears while a timer
        // is still started on it.
        RecordingTimers second(1001);
        vcl::InstallClock(nullptr, &second);
        // A new interval restarts the timer: id 1 is stopped on `first`, where it began, and id
        // 1001 is started on `second`, the source installed now.
        timer->SetInterval(200);
        EXPECT_EQ(first.stopped, std::vector<int>({1})) << "the restart left the timer on the old source";
        EXPECT_TRUE(second.stopped.empty());
        EXPECT_EQ(second.started, std::vector<int>({1001}));
        // Puts `first` back while `second` is still alive, so the installed pointer never refers
        // to a destroyed source.
        vcl::InstallClock(nullptr, &first);
    }
    // The timer still carries id 1001 from the destroyed source; freeing it must add nothing to
    // the stops recorded by `first`.
    timer.reset();
    EXPECT_EQ(first.stopped, std::vector<int>({1})) << "a timer of the gone source was stopped here";
    // `first` is a local, so it has to be uninstalled before the test returns.
    vcl::InstallClock(nullptr, nullptr);
}

TEST(Menus, ItemsByNameAndTagAndSeparators)
{
    TForm form(nullptr);
    // Declared after the form that owns it, so it is destroyed first and takes itself off the
    // form's list.
    TPopupMenu popup(&form);
    auto* play = make<TMenuItem>(&form, "mnPlay");
    play->Tag = 5;
    auto* line = make<TMenuItem>(&form, "N1");
    // The caption "-" alone turns an item into a line, and its Qt action into a separator.
    line->SetCaption(QStringLiteral("-"));
    auto* sub = make<TMenuItem>(&form, "mnMore");
    auto* deep = make<TMenuItem>(&form, "mnDeep");
    deep->Tag = 9;
    popup.Items()->Add(play);
    popup.Items()->Add(line);
    popup.Items()->Add(sub);
    sub->Add(deep);
    // The search goes down into sub-menus and ignores case: mnDeep sits under mnMore and is asked
    // for in lower case.
    EXPECT_EQ(popup.Items()->FindByName(QStringLiteral("mndeep")), deep);
    EXPECT_EQ(popup.Items()->FindByTag(5), play);
    EXPECT_TRUE(line->IsLine());
    EXPECT_TRUE(line->Action()->isSeparator());
    EXPECT_NE(sub->SubMenu(), nullptr);
    play->SetShortCut(QKeySequence(QStringLiteral("Ctrl+P")));
    EXPECT_EQ(play->Action()->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
}

// A shortcut runs the first item that carries it where the user could choose it: an item that
// is hidden or disabled, or lies under one, does not take the key; the next that carries it does.
TEST(Menus, AShortcutFindsTheFirstItemTheUserCouldChoose)
{
    vcl::TPopupMenu popup(nullptr);
    // The popup owns each item while `parent` decides its place in the tree; the name doubles as
    // the caption, and a null key leaves the item without a shortcut.
    const auto add = [&](vcl::TMenuItem* parent, const char* name, const char* key) {
        auto* item = new vcl::TMenuItem(&popup);
        item->Name = QLatin1String(name);
        item->SetCaption(QLatin1String(name));
        if (key)
            item->SetShortCut(QKeySequence(QLatin1String(key)));
        parent->Add(item);
        return item;
    };
    vcl::TMenuItem* hiddenSub = add(popup.Items(), "hiddenSub", nullptr);
    add(hiddenSub, "underHidden", "F11");
    // Only the parent is hidden. The child's own visible flag is untouched, so the search has to
    // take the ancestors into account.
    hiddenSub->SetVisible(false);
    vcl::TMenuItem* disabled = add(popup.Items(), "disabled", "F11");
    disabled->SetEnabled(false);
    vcl::TMenuItem* sub = add(popup.Items(), "sub", nullptr);
    vcl::TMenuItem* deep = add(sub, "deep", "F11");
    vcl::TMenuItem* exit = add(popup.Items(), "exit", "Alt+F4");

    struct Case {
        const char* key;
        vcl::TMenuItem* found;
    };
    // F11 is on three items in menu order: the first lies under a hidden item, the second is
    // disabled, so the third, `deep`, is found. Modifiers must match exactly: F4 does not find
    // Alt+F4, nor does Ctrl+F11 find F11.
    const Case cases[] = {
        {"F11", deep}, {"Alt+F4", exit}, {"F4", nullptr}, {"Ctrl+F11", nullptr}, {"", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(popup.Items()->FindByShortCut(QKeySequence(QLatin1String(c.key))), c.found) << c.key;
}

TEST(Menus, ALineIsDrawnAsThePlainSeparator)
{
    // The menu as the desktop draws it, against the same menu with the toolkit's own separator.
    TForm form(nullptr);
    TPopupMenu popup(&form);
    auto* before = make<TMenuItem>(&form, "mnBefore");
    before->SetCaption(QStringLiteral("Play"));
    auto* line = make<TMenuItem>(&form, "N1");
    line->SetCaption(QStringLiteral("-"));
    auto* after = make<TMenuItem>(&form, "mnAfter");
    after->SetCaption(QStringLiteral("Stop"));
    for (TMenuItem* item : {before, line, after})
        popup.Items()->Add(item);
    QMenu plain;
    plain.addAction(QStringLiteral("Play"));
    plain.addSeparator();
    plain.addAction(QStringLiteral("Stop"));
    QMenu* ours = popup.Items()->SubMenu();
    // The menus are never shown, so polishing and sizing are done by hand before any geometry is
    // read.
    ours->ensurePolished();
    ours->adjustSize();
    plain.adjustSize();
    // One rectangle is used below to grab both menus, which compares like with like only if the
    // two lines have the same geometry.
    ASSERT_EQ(ours->actionGeometry(line->Action()), plain.actionGeometry(plain.actions().at(1)));
    const QRect row = ours->actionGeometry(line->Action());
    EXPECT_EQ(ours->grab(row).toImage(), plain.grab(row).toImage()) << "no caption beside the line";
}

// The Qt menu holds the items' actions in the items' order through inserts, moves between
// places and removals; an item is a sub-menu exactly while it has children.
TEST(Menus, TheQtMenuFollowsInsertsMovesAndRemoves)
{
    TForm form(nullptr);
    TPopupMenu popup(&form);
    std::vector<TMenuItem*> items;
    for (const char* name : {"a", "b", "c", "d"})
        items.push_back(make<TMenuItem>(&form, name));
    TMenuItem* root = popup.Items();
    // Lists names in the order of Qt's actions, not of the items, by matching each action back to
    // its item. An action that belongs to no item would be skipped, so a stray one shows only in
    // the separate size check.
    const auto shown = [root] {
        QStringList names;
        for (const QAction* action : root->SubMenu()->actions())
            for (int i = 0; i < root->Count(); ++i)
                if (root->Items(i)->Action() == action)
                    names << root->Items(i)->Name;
        return names.join(QLatin1Char(','));
    };
    root->Add(items[0]);
    root->Add(items[1]);
    root->Add(items[2]);
    // Position 1 in a,b,c puts d between a and b.
    root->Insert(1, items[3]);
    EXPECT_EQ(shown(), QStringLiteral("a,d,b,c"));
    // Inserting an item the menu already holds moves it instead of adding it twice: c goes from
    // last to first.
    root->Insert(0, items[2]);
    EXPECT_EQ(shown(), QStringLiteral("c,a,d,b"));
    // -1 stands for the end, so a moves from second to last.
    root->Insert(-1, items[0]);
    EXPECT_EQ(shown(), QStringLiteral("c,d,b,a"));
    // Removing detaches the item without freeing it; the same item is added to another parent
    // below.
    root->Remove(items[3]);
    EXPECT_EQ(shown(), QStringLiteral("c,b,a"));
    EXPECT_EQ(root->SubMenu()->actions().size(), 3);

    items[1]->Add(items[3]);
    EXPECT_EQ(items[1]->Action()->menu<QMenu*>(), items[1]->SubMenu());
    // Deleting the only child unhooks the sub-menu from its parent's action, though the emptied
    // QMenu object itself can still be read.
    delete items[3];
    EXPECT_EQ(items[1]->Action()->menu<QMenu*>(), nullptr);
    EXPECT_TRUE(items[1]->SubMenu()->actions().isEmpty());
}

// A handler for a chosen item may open windows of its own, so the menu must be closed and must
// have said so before the click arrives.
TEST(Menus, PopupBlocksReportsItsCloseThenClicksTheChoice)
{
    ScriptedPrompt prompt;
    TForm form(nullptr);
    TPopupMenu popup(&form);
    popup.Name = QStringLiteral("mnAlbumPopup");
    auto* item = make<TMenuItem>(&form, "mnPlay");
    popup.Items()->Add(item);
    QStringList events;
    popup.OnPopup = [&](TComponent*) { events << QStringLiteral("popup"); };
    popup.OnClose = [&](TComponent*) { events << QStringLiteral("closed"); };
    item->OnClick = [&](TComponent*) {
        events << (popup.IsOpen() ? QStringLiteral("click while open") : QStringLiteral("click"));
    };
    prompt.PopupAnswers = {QStringLiteral("mnPlay"), QString()};
    EXPECT_EQ(popup.Popup(100, 50), item);
    // The second answer names no item: Popup returns null, and the events show an opening and a
    // closing but no click.
    EXPECT_EQ(popup.Popup(100, 50), nullptr);
    EXPECT_EQ(events,
              QStringList({QStringLiteral("popup"), QStringLiteral("closed"), QStringLiteral("click"),
                           QStringLiteral("popup"), QStringLiteral("closed")}));
    EXPECT_EQ(prompt.Asked()[0].point, TPoint(100, 50));
}

TEST(Menus, AChosenItemsCheckMarkChangesOnlyWhenItsHandlerSetsIt)
{
    // The window system's menu toggles a checkable action before it fires; the item's check mark
    // is the handler's to set, so a handler that reads it sees the state the user saw.
    ScriptedPrompt prompt;
    TForm form(nullptr);
    TPopupMenu popup(&form);
    auto* repeat = make<TMenuItem>(&form, "mnRepeat");
    auto* random = make<TMenuItem>(&form, "mnRandom");
    popup.Items()->Add(repeat);
    popup.Items()->Add(random);
    repeat->SetChecked(true);
    random->SetChecked(true);
    QList<bool> seen;
    // This handler only reads its mark and the next one flips it, which tells a toggle made by the
    // menu from one made by the handler.
    repeat->OnClick = [&](TComponent*) { seen << repeat->Checked(); };
    random->OnClick = [&](TComponent*) { random->SetChecked(!random->Checked()); };

    prompt.PopupAnswers = {QStringLiteral("mnRepeat"), QStringLiteral("mnRandom")};
    popup.Popup(0, 0);
    popup.Popup(0, 0);
    // Seeing true proves that the handler ran with the mark as it was before the choice.
    EXPECT_EQ(seen, QList<bool>({true}));
    EXPECT_TRUE(repeat->Checked());
    EXPECT_TRUE(repeat->Action()->isChecked());
    EXPECT_FALSE(random->Checked());
    EXPECT_FALSE(random->Action()->isChecked());
}

TEST(Menus, CheckingARadioItemUnchecksTheOtherRadioItemsOfItsMenuOnly)
{
    TForm form(nullptr);
    TPopupMenu popup(&form);
    auto* english = make<TMenuItem>(&form, "mnEnglish");
    auto* german = make<TMenuItem>(&form, "mnGerman");
    auto* plain = make<TMenuItem>(&form, "mnPlain");
    auto* other = make<TMenuItem>(&form, "mnOtherMenu");
    for (TMenuItem* item : {english, german, plain})
        popup.Items()->Add(item);
    TPopupMenu otherMenu(&form);
    otherMenu.Items()->Add(other);
    for (TMenuItem* item : {english, german, other})
        item->SetRadioItem(true);
    // Marks one item of each kind, so that checking German below shows which of them it clears.
    english->SetChecked(true);
    plain->SetChecked(true);
    other->SetChecked(true);

    german->SetChecked(true);
    EXPECT_FALSE(english->Checked());
    EXPECT_FALSE(english->Action()->isChecked());
    EXPECT_TRUE(german->Checked());
    EXPECT_TRUE(plain->Checked()) << "not a radio item";
    EXPECT_TRUE(other->Checked()) << "another menu's group";
    german->SetChecked(false);
    EXPECT_FALSE(english->Checked()) << "unchecking leaves the group empty";
}

TEST(Seams, FakeDragRecordsTheOfferedFiles)
{
    FakeDragSource drag;
    drag.Answer = Qt::CopyAction;
    EXPECT_EQ(DragFiles(nullptr, {QStringLiteral("/music/a b.mp3")}), Qt::CopyAction);
    EXPECT_EQ(drag.Files, QStringList({QStringLiteral("/music/a b.mp3")}));
    drag.Answer = Qt::MoveAction;
    // The third argument limits the allowed actions to copy. The source answers move, which is not
    // among them, so the caller is told that nothing was done.
    EXPECT_EQ(DragFiles(nullptr, {QStringLiteral("/x")}, Qt::CopyAction), Qt::IgnoreAction);
}

TEST(Seams, FakeScreensAndTheNearestMonitor)
{
    // Bounds takes left, top, width and height, so the second monitor spans x from 1920 to 3200.
    FakeScreens screens({Bounds(0, 0, 1920, 1080), Bounds(1920, 0, 1280, 1024)});
    EXPECT_EQ(MonitorCount(), 2);
    EXPECT_EQ(ScreenWidth(), 1920);
    EXPECT_TRUE(Monitors(0).Primary);
    // The rectangle runs from x 1800 to 2200: 120 of its width is on the first monitor and 280 on
    // the second.
    EXPECT_EQ(MonitorNearestRect(Bounds(1800, 100, 400, 300)).MonitorNum, 1) << "overlaps the second more";
    // This one overlaps neither monitor; x 5000 is closer to the second one's right edge at 3200.
    EXPECT_EQ(MonitorNearestRect(Bounds(5000, 100, 400, 300)).MonitorNum, 1) << "nearest";
    EXPECT_EQ(MonitorNearestRect(Bounds(-900, 100, 400, 300)).MonitorNum, 0);
}

TEST(Seams, ClipboardText)
{
    SetClipboardText(QStringLiteral("Zorvane"));
    EXPECT_EQ(ClipboardText(), QStringLiteral("Zorvane"));
}

TEST(Seams, ScreenCursorOverridesUntilReset)
{
    SetScreenCursor(crHourGlass);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // crDefault takes the override away instead of setting an arrow as one; left in place, it
    // would carry over into later tests.
    SetScreenCursor(crDefault);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(Surface, AChildControlIsNeverOverdrawnByAPresent)
{
    TForm form(nullptr);
    TOwnerDrawSurface* surface = form.CreateSurface();
    form.SetClientSize(200, 100);
    auto* search = new TEdit(&form);
    search->SetParent(&form);
    // Makes the edit box a Qt child of the surface, as Qt paints child widgets over their parent.
    search->Widget()->setParent(surface);
    search->SetBounds(10, 10, 80, 24);
    // Qt hides a widget when its parent changes, so it must be shown again.
    search->Widget()->show();
    form.Show();
    QApplication::processEvents();
    surface->Canvas().Brush.Color = clRed;
    surface->Canvas().FillRect(Rect(0, 0, 200, 100));
    surface->PresentAll();
    const QImage shown = form.ClientWidget()->grab().toImage();
    // (40, 20) lies inside the edit box, which covers x 10 to 90 and y 10 to 34; (150, 80) lies on
    // the bare surface.
    EXPECT_NE(FromQColor(shown.pixelColor(40, 20)), clRed) << "the edit box lies above the surface";
    EXPECT_EQ(FromQColor(shown.pixelColor(150, 80)), clRed);
}

TEST(Forms, OpacityAndShapeAreSetBeforeTheFirstShow)
{
    TForm form(nullptr);
    form.SetAlphaBlend(true, 128);
    form.SetWindowShape(QRegion(0, 0, 50, 50, QRegion::Ellipse));
    // An alpha of 128 out of 255 is about 0.502; the tolerance leaves room for rounding in the
    // stored opacity.
    EXPECT_NEAR(vcl::WindowOpacity(*form.Widget()), 128 / 255.0, 0.01);
    EXPECT_FALSE(form.Widget()->mask().isEmpty());
    form.SetBorderStyle(bsNone);
    EXPECT_TRUE(form.Widget()->windowFlags().testFlag(Qt::FramelessWindowHint));
}

}  // namespace

namespace {

TEST(Forms, TheColourKeyLeavesItsPixelsOutOfTheWindow)
{
    TForm form(nullptr);
    form.SetBorderStyle(bsNone);
    TOwnerDrawSurface* surface = form.CreateSurface();
    form.SetClientSize(100, 50);
    surface->resize(100, 50);
    surface->Canvas().Brush.Color = clFuchsia;
    surface->Canvas().FillRect(Rect(0, 0, 100, 50));
    surface->Canvas().Brush.Color = clBlue;
    surface->Canvas().FillRect(Rect(10, 10, 30, 30));
    // The mask is taken from what the surface holds, so the drawing comes first. Rect takes
    // corners, so the blue square spans 10 to 30: (15, 15) stays in the window, while (50, 40) is
    // still fuchsia and drops out.
    form.SetTransparentColor(true, clFuchsia);
    const QRegion shown = form.Widget()->mask();
    EXPECT_TRUE(shown.contains(QPoint(15, 15)));
    EXPECT_FALSE(shown.contains(QPoint(50, 40)));
    // Turning the key off removes the mask altogether, which makes the whole window visible again.
    form.SetTransparentColor(false);
    EXPECT_TRUE(form.Widget()->mask().isEmpty());
}

}  // namespace
