/*
 * Drives the field editor without a window. A fixture holds three rows, a pane that records what
 * it is told and a clock that moves only when a test advances it. Keys enter through KeyDown,
 * KeyPress or KeyUp; a changed text waits as the pending field until the delay has passed or a
 * save key comes, and is then written to the selected rows and locked there. ShowFocusedFields
 * carries the row's values and states back to the pane. The lock pictures shown beside the fields
 * are checked last.
 */
#include "studio/editing/focused_fields.h"
#include "studio/editing/lock_pictures.h"
#include "tests/studio/rows/rows_fixture.h"

#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/image_controls.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <map>

// The tag pane's fields for the focused row: states, refills, the delayed edit and the keys.

namespace {

// Keeps the last value set for each field and counts the calls, so tests can check both what the
// editor shows and how often it acts. The list and the callbacks are optional; a null or empty one
// is skipped.
class TRecordingPane final : public TTagPane {
public:
    QString FieldText(TEditField field) const override { return Texts[static_cast<size_t>(field)]; }
    void SetFieldText(TEditField field, const QString& text) override
    {
        // Stored before OnChanged runs, because the handler leads back into the editor, which
        // reads the field's text again.
        Texts[static_cast<size_t>(field)] = text;
        Refilled.append(QString::number(static_cast<int>(field)));
        // The control reports the change as its key handlers would.
        if (OnChanged)
            OnChanged(field);
    }
    void SelectAllText(TEditField field) override { SelectedAll.push_back(static_cast<int>(field)); }
    void SetFieldLook(TEditField field, int state, const TFieldLook& look) override
    {
        States[static_cast<int>(field)] = state;
        Looks[static_cast<int>(field)] = look;
    }
    void SetCurrentFileName(const QString& name) override { CurrentName = name; }
    void SetFileName(const QString& name) override { FileName = name; }
    void SetTagVersions(bool v1, bool v2) override { V1 = v1, V2 = v2; }
    void SetSaveEnabled(bool enabled) override { SaveEnabled = enabled; }
    void SetRenameBoxesEnabled(bool artist, bool album, bool year, bool track) override
    {
        RenameBoxes = {artist, album, year, track};
    }
    void ShowRenamePreview() override { ++Previews; }
    void ShowTemplateFields() override { ++TemplateRefills; }
    void UpdateSaveButton() override { ++SaveButtonUpdates; }
    void FocusRow(int index, bool keep) override
    {
        // The index is recorded even without a list. With one, keep decides whether the row gets
        // SetFocus or a full Click.
        Focused.push_back(index);
        if (List != nullptr) {
            if (keep)
                List->SetFocus(index);
            else
                List->Click(index);
        }
    }
    void ResetClick() override { ++Resets; }
    void SaveClick() override
    {
        // OnSave runs inside this call, so it sees the rows exactly as a save at this moment would
        // find them.
        ++Saves;
        if (OnSave)
            OnSave();
    }

    TFakeRowList* List = nullptr;
    TEditTexts Texts;
    QStringList Refilled;
    std::function<void(TEditField)> OnChanged;
    std::function<void()> OnSave;
    std::vector<int> SelectedAll;
    std::map<int, int> States;
    std::map<int, TFieldLook> Looks;
    // Not empty at the start, so an empty name seen later must have been set by the editor.
    QString CurrentName = QStringLiteral("unset");
    QString FileName;
    bool V1 = false, V2 = false, SaveEnabled = false;
    std::array<bool, 4> RenameBoxes {};
    int Previews = 0, TemplateRefills = 0, SaveButtonUpdates = 0, Resets = 0, Saves = 0;
    std::vector<int> Focused;
};

struct TEditorFixture {
    // The three rows differ only in path, title and track, so a change of artist or year in one of
    // them stands out. Row 0 is clicked before the first refresh because the refresh shows the
    // focused row.
    TEditorFixture()
    {
        Pane.List = &Rows.List;
        for (int i = 0; i < 3; ++i)
            Rows.Add({QStringLiteral("/music/%1.mp3").arg(i), QStringLiteral("Kites"),
                      QStringLiteral("Harbour"), QStringLiteral("Song %1").arg(i), i + 1,
                      QStringLiteral("1999"), QStringLiteral("Rock")});
        Rows.List.Click(0);
        Editor.ShowFocusedFields();
    }
    // Puts the text into the pane directly, as the control would have it after a key, and then
    // reports the key. It bypasses SetFieldText, so typing is not recorded as a refill.
    void Type(TEditField field, const QString& text)
    {
        Pane.Texts[static_cast<size_t>(field)] = text;
        Editor.KeyUp(field, 'A');
    }

    // The order of the members matters: they are built from top to bottom and destroyed in
    // reverse. The editor is given the rows, the list and the pane, so it comes last, and the
    // clock is in place before any of them.
    vcl::FakeClock Clock;
    TRowsFixture Rows;
    TRecordingPane Pane;
    TFieldEditor Editor {Rows.Rows, Rows.List, Pane};
};

}  // namespace

TEST(FocusedFields, StatesColoursAndLocks)
{
    struct TCase {
        uint32_t State;
        TEditField Field;
        int Expected;
    };
    // When several bits are set, the highest state wins: a fixed field is 3, a looked-up one 2,
    // one from another source 1. A bit counts for its own field alone, so a fixed artist leaves
    // the album at 0. The comment has its own fixed bit and ignores the other-source bits.
    const TCase cases[] = {
        {0, TEditField::Artist, 0},
        {OtherSourceBit(TRowField::Artist), TEditField::Artist, 1},
        {LookupBit(TRowField::Album) | OtherSourceBit(TRowField::Album), TEditField::Album, 2},
        {FixedBit(TRowField::Title) | LookupBit(TRowField::Title), TEditField::Title, 3},
        {FixedBit(TRowField::Artist), TEditField::Album, 0},
        {OtherSourceBit(TRowField::Track), TEditField::Track, 1},
        {FixedBit(TRowField::Genre), TEditField::Genre, 3},
        {LookupBit(TRowField::Year), TEditField::Year, 2},
        {kCommentFixedBit, TEditField::Comment, 3},
        {kAllOtherSourceBits, TEditField::Comment, 0},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(FieldDisplayState(c.State, c.Field), c.Expected) << std::hex << c.State;

    // States 1 and 2 share a colour and are told apart by their hints. Only state 3 shows the
    // closed lock, and its empty hint means that the hint already on the field stays.
    const TFieldLook looks[] = {FieldLook(0), FieldLook(1), FieldLook(2), FieldLook(3)};
    EXPECT_EQ(looks[0].Color, vcl::clBlack);
    EXPECT_EQ(looks[1].Color, 0xFF0000u);
    EXPECT_EQ(looks[2].Color, 0xFF0000u);
    EXPECT_EQ(looks[3].Color, 0x800000u);
    EXPECT_EQ(looks[0].Lock, TLockPicture::Open);
    EXPECT_EQ(looks[2].Lock, TLockPicture::Open);
    EXPECT_EQ(looks[3].Lock, TLockPicture::Closed);
    EXPECT_EQ(looks[0].Hint, u"Keep original information");
    EXPECT_EQ(looks[1].Hint, u"Use information from filename for each file (if exists)");
    EXPECT_EQ(looks[2].Hint, u"Use edit field text for all files");
    EXPECT_TRUE(looks[3].Hint.isEmpty()) << "a locked field keeps its hint";
}

TEST(FocusedFields, ShowsTheFocusedRow)
{
    TEditorFixture f;
    EXPECT_EQ(f.Pane.CurrentName, u"0.mp3");
    EXPECT_EQ(f.Pane.FileName, u"0.mp3");
    EXPECT_EQ(f.Pane.FieldText(TEditField::Artist), u"Kites");
    EXPECT_EQ(f.Pane.FieldText(TEditField::Track), u"01");
    EXPECT_EQ(f.Pane.FieldText(TEditField::Genre), u"Rock");
    EXPECT_TRUE(f.Pane.SaveEnabled);
    EXPECT_EQ(f.Pane.RenameBoxes, (std::array<bool, 4> {true, true, true, true}));

    TFileRow& row = f.Rows.List.Row(0);
    row.State |= FixedBit(TRowField::Artist) | LookupBit(TRowField::Album) | kCommentFixedBit;
    row.Texts[kColGenre] = QStringLiteral("ROCK");
    row.Texts[kColAlbum].clear();
    // The constructor's refresh has already filled the list of refills, so it is emptied to see
    // this refresh alone. The album was cleared and is refilled; "ROCK" against the shown "Rock"
    // is not counted as a difference.
    f.Pane.Refilled.clear();
    f.Editor.ShowFocusedFields();
    EXPECT_EQ(f.Pane.States[static_cast<int>(TEditField::Artist)], 3);
    EXPECT_EQ(f.Pane.States[static_cast<int>(TEditField::Album)], 2);
    EXPECT_EQ(f.Pane.States[static_cast<int>(TEditField::Comment)], 3);
    EXPECT_EQ(f.Pane.States[static_cast<int>(TEditField::Year)], 0);
    EXPECT_EQ(f.Pane.Refilled, QStringList({QString::number(static_cast<int>(TEditField::Album))}))
        << "only fields that differ are refilled; the genre ignores case";
    EXPECT_GT(f.Pane.TemplateRefills, 0) << "the template fields follow every refresh";

    // The comment is the row's too, never one left from the row shown before.
    row.Texts[kColComment] = QStringLiteral("live take");
    f.Editor.ShowFocusedFields();
    EXPECT_EQ(f.Pane.FieldText(TEditField::Comment), u"live take");
    // The boxes are stored as artist, album, year, track, so index 1 is the album.
    EXPECT_FALSE(f.Pane.RenameBoxes[1]) << "no album, no album box";

    // With no focused row the name is emptied, so it does not go on naming the last row.
    f.Rows.List.SetFocus(-1);
    f.Editor.ShowFocusedFields();
    EXPECT_TRUE(f.Pane.CurrentName.isEmpty());
}

TEST(FocusedFields, TypingSpreadsAfterTheDelay)
{
    TEditorFixture f;
    f.Type(TEditField::Artist, QStringLiteral("Kites"));
    EXPECT_EQ(f.Editor.PendingField(), -1) << "the row's own text starts nothing";

    // All three rows are selected, so the edit has to reach each of them once the delay is over.
    f.Rows.List.Select({0, 1, 2});
    f.Type(TEditField::Artist, QStringLiteral("Moths"));
    EXPECT_EQ(f.Editor.PendingField(), static_cast<int>(TEditField::Artist));
    // A refresh of the display while the edit waits (the new names' recompute) keeps what was typed.
    f.Editor.ShowFocusedFields();
    EXPECT_EQ(f.Pane.FieldText(TEditField::Artist), u"Moths");
    // One millisecond short of the delay nothing has been written yet; the next one brings the
    // edit into the rows.
    f.Clock.Advance(TFieldEditor::kEditDelayMs - 1);
    EXPECT_EQ(f.Rows.List.Row(1).Texts[kColArtist], u"Kites");
    f.Clock.Advance(1);
    EXPECT_EQ(f.Editor.PendingField(), -1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(f.Rows.List.Row(i).Texts[kColArtist], u"Moths") << "the selected rows";
        EXPECT_TRUE(f.Rows.List.Row(i).IsFixed(TRowField::Artist));
    }
    EXPECT_EQ(f.Pane.States[static_cast<int>(TEditField::Artist)], 3) << "shown locked";

    // Escape releases the focused row's artist alone.
    f.Editor.KeyDown(TEditField::Artist, vcl::VK_ESCAPE, 0);
    // The release brings back the value from before the edit and drops the lock. The other two
    // rows keep "Moths" although they were selected along with it.
    EXPECT_EQ(f.Rows.List.Row(0).Texts[kColArtist], u"Kites");
    EXPECT_FALSE(f.Rows.List.Row(0).IsFixed(TRowField::Artist));
    EXPECT_EQ(f.Rows.List.Row(1).Texts[kColArtist], u"Moths");
    EXPECT_EQ(f.Rows.List.Row(2).Texts[kColArtist], u"Moths");
    EXPECT_EQ(f.Pane.FieldText(TEditField::Artist), u"Kites");
}

// Enter or Ctrl+S pressed before the edit delay ran out saves what the field holds, never the
// row as it was before the typing.
TEST(FocusedFields, ASaveKeyWithinTheEditDelaySavesTheTypedText)
{
    // 13 is Enter and 19 is Ctrl+S, S being the 19th letter. Each key gets a fresh fixture, so the
    // first save cannot affect the second.
    for (const QChar key : {QChar(13), QChar(19)}) {
        TEditorFixture f;
        std::vector<QString> titlesSaved;
        // The title is copied during the save itself. Reading it afterwards would not show whether
        // the typed text reached the row before the save or after it.
        f.Pane.OnSave = [&f, &titlesSaved] { titlesSaved.push_back(f.Rows.List.Row(0).Texts[kColTitle]); };
        f.Type(TEditField::Title, QStringLiteral("New Title"));
        ASSERT_EQ(f.Editor.PendingField(), static_cast<int>(TEditField::Title));
        f.Clock.Advance(TFieldEditor::kEditDelayMs / 2);
        // The key returns false, so the control does not take it as a character. The pending edit
        // is written first and then cleared, so advancing the clock later cannot apply it a second
        // time.
        EXPECT_FALSE(f.Editor.KeyPress(TEditField::Title, key));
        EXPECT_EQ(titlesSaved, std::vector<QString>({QStringLiteral("New Title")})) << int(key.unicode());
        EXPECT_TRUE(f.Rows.List.Row(0).IsFixed(TRowField::Title)) << int(key.unicode());
        EXPECT_EQ(f.Editor.PendingField(), -1) << "nothing left to spread after the save";
        f.Clock.Advance(1000);
        EXPECT_EQ(f.Rows.List.Row(1).Texts[kColTitle], u"Song 1") << "the title stays the focused row's";
    }
}

TEST(FocusedFields, RefillNeverStartsAnEdit)
{
    TEditorFixture f;
    // Hands each refill back to the editor as if a key had been released, which is how a real
    // control can behave. Without a guard, showing row 2 would start an edit and lock values
    // nobody typed.
    f.Pane.OnChanged = [&f](TEditField field) { f.Editor.KeyUp(field, 'A'); };
    f.Rows.List.Click(2);
    f.Editor.ShowFocusedFields();
    EXPECT_EQ(f.Pane.FieldText(TEditField::Year), u"1999");
    EXPECT_EQ(f.Pane.FieldText(TEditField::Title), u"Song 2");
    EXPECT_EQ(f.Editor.PendingField(), -1);
    f.Clock.Advance(1000);
    EXPECT_FALSE(f.Rows.List.Row(0).HasBits(kAllFixedBits));
}

TEST(FocusedFields, Keys)
{
    TEditorFixture f;
    struct TCase {
        TEditField Field;
        QChar Character;
        bool Kept;
    };
    // True lets the control take the character. The year accepts digits and the backspace (8) and
    // refuses letters and the minus sign; the artist takes letters.
    const TCase characters[] = {
        {TEditField::Year, u'7', true},     {TEditField::Year, u'a', false},  {TEditField::Year, u'-', false},
        {TEditField::Year, QChar(8), true}, {TEditField::Artist, u'a', true},
    };
    for (const TCase& c : characters)
        EXPECT_EQ(f.Editor.KeyPress(c.Field, c.Character), c.Kept) << static_cast<int>(c.Character.unicode());

    EXPECT_FALSE(f.Editor.KeyPress(TEditField::Title, QChar(18)));
    EXPECT_EQ(f.Pane.Resets, 1) << "Ctrl+R unlocks";
    EXPECT_FALSE(f.Editor.KeyPress(TEditField::Title, QChar(13)));
    EXPECT_FALSE(f.Editor.KeyPress(TEditField::Title, QChar(19)));
    EXPECT_EQ(f.Pane.Saves, 2) << "Enter and Ctrl+S save";

    // Ignored keys start nothing.
    f.Pane.Texts[static_cast<size_t>(TEditField::Artist)] = QStringLiteral("Moths");
    f.Editor.KeyDown(TEditField::Artist, 'A', vcl::ssAlt);
    f.Editor.KeyDown(TEditField::Artist, 'C', vcl::ssCtrl);
    EXPECT_EQ(f.Editor.PendingField(), -1);
    f.Editor.KeyDown(TEditField::Artist, 'V', vcl::ssCtrl);
    EXPECT_EQ(f.Editor.PendingField(), static_cast<int>(TEditField::Artist)) << "Ctrl+V pastes";

    // Down and Up move the selection; never past the last row.
    f.Rows.List.Click(0);
    f.Editor.KeyDown(TEditField::Title, vcl::VK_DOWN, 0);
    EXPECT_EQ(f.Pane.Focused, std::vector<int>({1}));
    EXPECT_EQ(f.Pane.FieldText(TEditField::Title), u"Song 1");
    // The recorded rows are not cleared in between: Down on the last row leaves the single entry,
    // and Shift+Up then adds the step from row 2 to row 1.
    f.Rows.List.Click(2);
    f.Editor.KeyDown(TEditField::Title, vcl::VK_DOWN, 0);
    EXPECT_EQ(f.Pane.Focused, std::vector<int>({1})) << "Down on the last row changes nothing";
    f.Editor.KeyDown(TEditField::Title, vcl::VK_UP, vcl::ssShift);
    EXPECT_EQ(f.Pane.Focused, std::vector<int>({1, 1}));
}

TEST(FocusedFields, GenreDelayAndAutoNumber)
{
    TEditorFixture f;
    std::vector<bool> genreInputs;
    f.Editor.OnGenreInput = [&genreInputs](bool mine) { genreInputs.push_back(mine); };
    // Genre input has a delay of its own and reaches the callback once, when kGenreDelayMs is
    // complete.
    f.Editor.KeyPress(TEditField::Genre, u'x', true);
    f.Clock.Advance(TFieldEditor::kGenreDelayMs - 1);
    EXPECT_TRUE(genreInputs.empty());
    f.Clock.Advance(1);
    EXPECT_EQ(genreInputs, std::vector<bool>({true}));
    f.Clock.Advance(1000);
    EXPECT_EQ(genreInputs.size(), 1u) << "fires once";

    f.Editor.AutoNumber = true;
    struct TCase {
        QString Shown;
        int Counter;
    };
    // The cases run in order and share one counter. Underscores are skipped, so "5_" gives 5 and
    // "_7" gives 7; "__" has no digit and keeps the 5 of the case before. The typed '1' is not
    // part of the number, as the counter is taken from what the field shows at the key press.
    const TCase cases[] = {{QStringLiteral("5_"), 5},
                           {QStringLiteral("__"), 5},
                           {QStringLiteral("12"), 12},
                           {QStringLiteral("_7"), 7}};
    for (const TCase& c : cases) {
        f.Pane.Texts[static_cast<size_t>(TEditField::Track)] = c.Shown;
        f.Editor.KeyPress(TEditField::Track, u'1');
        EXPECT_EQ(f.Editor.AutoNumberCounter(), c.Counter) << c.Shown.toStdString();
    }
}

TEST(LockPictures, OpenAndClosedDiffer)
{
    const QImage open = LockPicture(TLockPicture::Open);
    const QImage closed = LockPicture(TLockPicture::Closed);
    ASSERT_EQ(open.size(), QSize(16, 16));
    ASSERT_EQ(closed.size(), QSize(16, 16));
    EXPECT_NE(open, closed);
    // The closed shackle reaches down to the body on both sides; the open one is lifted on the
    // right, leaving the lowest rows above the body's right edge empty.
    auto opaque = [](const QImage& image, int x, int y) { return qAlpha(image.pixel(x, y)) > 0; };
    EXPECT_TRUE(opaque(closed, 12, 7));
    EXPECT_FALSE(opaque(open, 12, 7));
    EXPECT_FALSE(opaque(open, 0, 0)) << "transparent around the padlock";

    vcl::TImage image(nullptr);
    // Closed comes first and Open second, so the second pass also shows that an earlier picture is
    // replaced.
    for (const TLockPicture lock : {TLockPicture::Closed, TLockPicture::Open}) {
        ShowLockPicture(image, lock);
        EXPECT_EQ(image.Picture(), LockPicture(lock));
        EXPECT_EQ(image.Picture() == closed, lock == TLockPicture::Closed);
    }
}
