/*
 * Runs a colour manager against real scheme files and settings and checks the schemes it offers,
 * the colours it shows and what it leaves on disk. A test first writes its files and settings,
 * then calls start(), which builds the manager and clears the recorded colour changes. The manager
 * reports back through the recording host, which keeps a snapshot of the colours at each change.
 * That turns a fade into a list of steps that can be compared one by one. Calling start() again on
 * the same folder and settings key stands for the next program start.
 */
#include "theater/window/options/color_manager.h"

#include "drawing/colors.h"
#include "foundation/system/settings_store.h"
#include "platform/vcl/clock/fake_clock.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// The colour manager on a temporary colours folder, a test settings key and the fake clock:
// which scheme a start chooses, what may be edited, copies, deletes and renames with their
// files, the settings at close, and the fade's steps.

namespace {

// Increased for each fixture, so tests in one run don't read settings that an earlier test left
// under its own key.
int gKeyNumber = 0;

// A scheme whose every fill is `fill` and every text `text`.
TSchemeValues uniform(int fill, int text)
{
    TSchemeValues values {};
    // Fills sit at the even indexes and texts at the odd ones, so uniform(1, 2) gives 1, 2, 1, 2
    // and so on.
    for (int i = 0; i < kSchemeValueCount; ++i)
        values[static_cast<std::size_t>(i)] = i % 2 == 0 ? fill : text;
    return values;
}

class TRecordingColorHost : public TColorManagerHost {
public:
    int Changes = 0, SchemeChanges = 0;
    std::vector<TColorElements> Seen;
    const TColorManager* Manager = nullptr;

    void ColorsChanged() override
    {
        ++Changes;
        // Manager is null until start() sets it; changes reported before that are counted but
        // leave no snapshot.
        if (Manager != nullptr)
            Seen.push_back(Manager->Elements());
    }
    void SchemeChanged() override { ++SchemeChanges; }
};

class ColorManager : public ::testing::Test {
protected:
    vcl::FakeClock clock_ {5'000'000};
    QTemporaryDir dir_;
    TkxIniFile ini_ {gRegistryRoot + QStringLiteral("\\ColorManagerTest\\") + QString::number(++gKeyNumber)};
    TRecordingColorHost host_;
    // Last member, so it is destroyed before the host it reports to and before the clock.
    std::unique_ptr<TColorManager> manager_;

    QString path(const QString& name) const { return dir_.filePath(name + QStringLiteral(".mtc")); }
    void scheme(const QString& name, const TSchemeValues& values)
    {
        ASSERT_TRUE(WriteSchemeFile(path(name), values));
    }
    // Sorted by name, so the tests can compare whole lists whatever order the folder returns.
    QStringList files() const { return QDir(dir_.path()).entryList(QDir::Files, QDir::Name); }

    TColorManager& start()
    {
        manager_ = std::make_unique<TColorManager>(nullptr, host_, dir_.path());
        // Set before Create, so a change reported from within Create can already read the new
        // manager's colours.
        host_.Manager = manager_.get();
        manager_->Create(ini_);
        // Drops what the start itself reported. SchemeChanges is not reset here.
        host_.Changes = 0;
        host_.Seen.clear();
        return *manager_;
    }
};

TEST_F(ColorManager, WithoutAChosenSchemeMirrorStartsWhenItsFileIsThere)
{
    scheme(QStringLiteral("Mirror"), uniform(0x102030, 0xE0E0E0));
    scheme(QStringLiteral("Jungle"), uniform(0x204010, 0xF0F0F0));
    TColorManager& m = start();
    // The two built-in schemes hold places 0 and 1; the files follow by name, not in the order
    // they were written.
    EXPECT_EQ(m.SchemeNames(),
              (QStringList {QStringLiteral("Default"), QStringLiteral("Custom"), QStringLiteral("Jungle"),
                            QStringLiteral("Mirror")}));
    EXPECT_EQ(m.SchemeName(m.CurrentIndex()), QStringLiteral("Mirror"));
    EXPECT_EQ(m.Elements()[clrMain].Fill, 0x102030u);
}

TEST_F(ColorManager, WithoutMirrorOrWithAnUnknownNameDefaultStarts)
{
    scheme(QStringLiteral("Jungle"), uniform(0x204010, 0xF0F0F0));
    EXPECT_EQ(start().CurrentIndex(), 0);
    EXPECT_EQ(manager_->Elements(), DefaultColorElements());

    ini_.WriteString(QStringLiteral("Colors"), QStringLiteral("ColorScheme"), QStringLiteral("Gone"));
    EXPECT_EQ(start().CurrentIndex(), 0);
    // The stored name is matched without regard to case, and the scheme keeps its file's spelling.
    // In the next line start() is evaluated before its call's argument (C++17), so manager_ there
    // is already the new manager.
    ini_.WriteString(QStringLiteral("Colors"), QStringLiteral("ColorScheme"), QStringLiteral("jUNGLE"));
    EXPECT_EQ(start().SchemeName(manager_->CurrentIndex()), QStringLiteral("Jungle"));
}

TEST_F(ColorManager, FilesThatNameNoSchemeAreSkipped)
{
    zv::test::writeAll(path(QStringLiteral("Empty")), {});
    zv::test::writeAll(path(QString()), "1|2|");  // ".mtc"
    // A file with the name of a built-in scheme neither adds a second entry nor replaces the
    // first: place 0 keeps the built-in values, not 1 and 2.
    scheme(QStringLiteral("Default"), uniform(1, 2));
    scheme(QStringLiteral("Dusk"), uniform(3, 4));
    EXPECT_EQ(start().SchemeNames(),
              (QStringList {QStringLiteral("Default"), QStringLiteral("Custom"), QStringLiteral("Dusk")}));
    EXPECT_EQ(manager_->SchemeValues(0), SchemeValuesOf(DefaultColorElements()));
}

TEST_F(ColorManager, AStandardSchemeCannotBeEditedButItsCopyCan)
{
    scheme(QStringLiteral("Jungle"), uniform(0x204010, 0xF0F0F0));
    ini_.WriteString(QStringLiteral("Colors"), QStringLiteral("ColorScheme"), QStringLiteral("Jungle"));
    TColorManager& m = start();
    EXPECT_TRUE(m.IsStandardScheme());
    // The flag picks the half of the pair: true edits the fill, false the text, as the edit of the
    // copy below shows.
    EXPECT_FALSE(m.EditElement(clrSongs, true, 0x0000FF));
    EXPECT_EQ(m.Elements()[clrSongs].Fill, 0x204010u);
    EXPECT_EQ(m.RenameScheme(m.CurrentIndex(), QStringLiteral("Woods")), TSchemeNameCheck::Fixed);
    EXPECT_FALSE(m.DeleteScheme(m.CurrentIndex(), true));

    // The argument is a stem. The copy takes the current scheme's values, gets the first free
    // number after the stem and becomes the current scheme.
    const int copy = m.CopyScheme(QStringLiteral("Custom"));
    EXPECT_EQ(m.SchemeName(copy), QStringLiteral("Custom1"));
    EXPECT_EQ(m.CurrentIndex(), copy);
    EXPECT_EQ(m.SchemeValues(copy), uniform(0x204010, 0xF0F0F0));
    EXPECT_FALSE(m.IsStandardScheme());
    EXPECT_TRUE(m.EditElement(clrSongs, false, 0x0000FF));
    // Brings the edited colours into the scheme's stored values, which the next check reads
    // instead of Elements().
    m.StoreCurrent();
    EXPECT_EQ(ElementsOfScheme(m.SchemeValues(copy))[clrSongs].Text, 0x0000FFu);
    // The copy has its own values; editing it must leave the source as it was.
    EXPECT_EQ(m.SchemeValues(m.IndexOfScheme(QStringLiteral("Jungle"))), uniform(0x204010, 0xF0F0F0));
}

TEST_F(ColorManager, CopyNamesStayUniqueAfterADeleteAndEveryCopyKeepsItsFile)
{
    TColorManager& m = start();
    // The fills 1, 2 and 3 mark which copy ended up in which file. Deleting Custom1 frees its
    // number, the third copy takes it, and the fourth finds 1 and 2 in use and becomes Custom3.
    m.CopyScheme(QStringLiteral("Custom"));  // Custom1
    m.EditElement(clrMain, true, 0x000001);
    m.CopyScheme(QStringLiteral("Custom"));  // Custom2
    m.EditElement(clrMain, true, 0x000002);
    ASSERT_TRUE(m.DeleteScheme(m.IndexOfScheme(QStringLiteral("Custom1")), true));
    const int third = m.CopyScheme(QStringLiteral("Custom"));
    m.EditElement(clrMain, true, 0x000003);
    EXPECT_EQ(m.SchemeName(third), QStringLiteral("Custom1"));
    m.CopyScheme(QStringLiteral("Custom"));
    EXPECT_EQ(m.SchemeName(m.CurrentIndex()), QStringLiteral("Custom3"));

    m.SaveSettings(ini_);
    EXPECT_EQ(files(),
              (QStringList {QStringLiteral("Custom1.mtc"), QStringLiteral("Custom2.mtc"),
                            QStringLiteral("Custom3.mtc")}));
    // Fill 3 shows that the file belongs to the third copy and not to the deleted scheme, which
    // had fill 1.
    EXPECT_EQ(ElementsOfScheme(*ReadSchemeFile(path(QStringLiteral("Custom1"))))[clrMain].Fill, 0x000003u);
    EXPECT_EQ(ElementsOfScheme(*ReadSchemeFile(path(QStringLiteral("Custom2"))))[clrMain].Fill, 0x000002u);
}

TEST_F(ColorManager, DeletingTheLastFileSchemeSelectsTheOneBeforeAndRemovesItsFile)
{
    scheme(QStringLiteral("Amber"), uniform(0x0080FF, 0x000000));
    scheme(QStringLiteral("Beryl"), uniform(0x80FF00, 0x000000));
    ini_.WriteString(QStringLiteral("Colors"), QStringLiteral("ColorScheme"), QStringLiteral("Beryl"));
    TColorManager& m = start();
    // Default 0, Custom 1, Amber 2, Beryl 3. The literal indexes below rely on this order, so the
    // test stops if it differs.
    ASSERT_EQ(m.CurrentIndex(), 3);
    EXPECT_FALSE(m.DeleteScheme(0, true));
    EXPECT_FALSE(m.DeleteScheme(1, true));
    ASSERT_TRUE(m.DeleteScheme(3, true));
    // No scheme follows place 3, so the selection moves back to place 2 and its colours are shown
    // at once.
    EXPECT_EQ(m.SchemeName(m.CurrentIndex()), QStringLiteral("Amber"));
    EXPECT_EQ(m.Elements()[clrMain].Fill, 0x0080FFu);
    // The file is gone without any save call in between.
    EXPECT_EQ(files(), QStringList {QStringLiteral("Amber.mtc")});
}

TEST_F(ColorManager, RefusedNamesWriteNothingAndARenamedSchemeMovesItsFile)
{
    scheme(QStringLiteral("Amber"), uniform(0x0080FF, 0x000000));
    TColorManager& m = start();
    const int amber = m.IndexOfScheme(QStringLiteral("Amber"));
    struct Case {
        const char* name;
        TSchemeNameCheck expected;
    };
    // "custom" collides with the built-in name despite its case, and "Snow White" counts as taken
    // although the folder holds no such file. "../x" would lead out of the folder, which the last
    // check of this test looks for.
    const Case refused[] = {
        {"", TSchemeNameCheck::Empty},           {"../x", TSchemeNameCheck::BadCharacter},
        {".x", TSchemeNameCheck::BadCharacter},  {"custom", TSchemeNameCheck::Taken},
        {"Snow White", TSchemeNameCheck::Taken},
    };
    for (const Case& c : refused) {
        EXPECT_EQ(m.RenameScheme(amber, QString::fromUtf8(c.name)), c.expected) << c.name;
        // AddScheme refuses the same names but answers with -1 instead of the reason.
        EXPECT_EQ(m.AddScheme(QString::fromUtf8(c.name)), -1) << c.name;
    }
    EXPECT_EQ(m.RenameScheme(1, QStringLiteral("Mine")), TSchemeNameCheck::Fixed);
    EXPECT_EQ(m.RenameScheme(amber, QStringLiteral("Ochre")), TSchemeNameCheck::Ok);
    // The files are compared after this call, when the old name must be gone and the new one
    // present.
    m.SaveSchemeFiles();
    EXPECT_EQ(files(), QStringList {QStringLiteral("Ochre.mtc")});
    EXPECT_FALSE(QFile::exists(dir_.filePath(QStringLiteral("../x.mtc"))));
}

TEST_F(ColorManager, TheCustomSchemeAndTheChoiceLastInTheSettings)
{
    // A user value is kept; a colour never set takes its derived default from the colours
    // already read.
    ini_.SetSection(QStringLiteral("Colors"));
    // These writes name no section, so SetSection has to come first. A fill is stored under the
    // element's name, a text under that name with " Font" added.
    ini_.WriteIntegerValue(QStringLiteral("clrPreviewBands"), 0x505050);
    ini_.WriteIntegerValue(QStringLiteral("clrMain Font"), 0x112233);
    TColorManager& m = start();
    const TColorElements custom = ElementsOfScheme(m.SchemeValues(1));
    EXPECT_EQ(custom[clrMain].Text, 0x112233u);
    // Never set, so it takes the stored preview bands colour. The 0x282828 below equals half of
    // 0x505050 in each channel (0x50 / 2 = 0x28).
    EXPECT_EQ(custom[clrABAlbumLabel].Fill, 0x505050u);
    EXPECT_EQ(custom[clrNavBarScrollControl].Fill, 0x282828u);

    m.SelectScheme(1);
    m.ReapplyCurrent();
    // Custom has no scheme file, so this edit can reach the second start through the settings
    // alone.
    m.EditElement(clrSongs, true, 0x445566);
    m.SaveSettings(ini_);
    EXPECT_EQ(ini_.ReadString(QStringLiteral("Colors"), QStringLiteral("ColorScheme"), {}),
              QStringLiteral("Custom"));
    EXPECT_EQ(start().CurrentIndex(), 1);
    EXPECT_EQ(manager_->Elements()[clrSongs].Fill, 0x445566u);
    // The text colour set before the first start must survive the save as well.
    EXPECT_EQ(manager_->Elements()[clrMain].Text, 0x112233u);
}

TEST_F(ColorManager, SchemesOfTheSameValuesSwitchWithoutAFade)
{
    scheme(QStringLiteral("Amber"), uniform(0x0080FF, 0x000000));
    scheme(QStringLiteral("Bronze"), uniform(0x0080FF, 0x000000));
    ini_.WriteString(QStringLiteral("Colors"), QStringLiteral("ColorScheme"), QStringLiteral("Amber"));
    TColorManager& m = start();
    // With equal values there is nothing to blend: the switch is complete when the call returns,
    // with one report of each kind and no clock time spent.
    m.ChangeScheme(m.IndexOfScheme(QStringLiteral("Bronze")));
    EXPECT_FALSE(m.Fading());
    EXPECT_EQ(m.SchemeName(m.CurrentIndex()), QStringLiteral("Bronze"));
    EXPECT_EQ(host_.Changes, 1);
    EXPECT_EQ(host_.SchemeChanges, 1);

    m.ChangeScheme(m.CurrentIndex());  // the current one: nothing
    EXPECT_EQ(host_.Changes, 1);
    EXPECT_EQ(host_.SchemeChanges, 1);
}

TEST_F(ColorManager, TheFadeStepsEvery20MsForFourHundredMs)
{
    scheme(QStringLiteral("Amber"), uniform(0x000000, 0xFFFFFF));
    scheme(QStringLiteral("Jungle"), uniform(0xC8C8C8, 0x000000));
    ini_.WriteString(QStringLiteral("Colors"), QStringLiteral("ColorScheme"), QStringLiteral("Amber"));
    TColorManager& m = start();
    // Both indexes are kept because the current index stays on the old scheme until the fade is
    // over.
    const int amber = m.CurrentIndex();
    const int jungle = m.IndexOfScheme(QStringLiteral("Jungle"));

    m.ChangeScheme(jungle);
    // At once, the first step as if 50 ms had passed: 50 / 400 of the way.
    ASSERT_EQ(host_.Seen.size(), 1u);
    EXPECT_EQ(host_.Seen.back()[clrMain].Fill, BlendColors(0x000000, 0xC8C8C8, 0.125));
    EXPECT_EQ(m.CurrentIndex(), amber);

    clock_.Advance(200);  // ten more steps; the last at 200 ms is (200 + 50) / 400 of the way
    ASSERT_EQ(host_.Seen.size(), 11u);
    const TColorPair middle = host_.Seen.back()[clrMain];
    EXPECT_EQ(middle.Fill, BlendColors(0x000000, 0xC8C8C8, 0.625));
    EXPECT_EQ(middle.Text, BlendColors(0xFFFFFF, 0x000000, 0.625));
    // Strictly between the two ends, so the blend is seen to be under way even if BlendColors
    // itself were to return an end colour.
    EXPECT_GT(middle.Fill, 0u);
    EXPECT_LT(middle.Fill, 0xC8C8C8u);
    // The colours have changed eleven times, but the scheme counts as changed only when the fade
    // ends.
    EXPECT_EQ(host_.SchemeChanges, 0);

    clock_.Advance(199);
    EXPECT_TRUE(m.Fading());
    EXPECT_EQ(m.CurrentIndex(), amber);
    clock_.Advance(1);  // 400 ms: the scheme itself, exactly
    EXPECT_FALSE(m.Fading());
    // One step at once plus 400 / 20 = 20 timed ones.
    EXPECT_EQ(host_.Seen.size(), 21u);
    EXPECT_EQ(m.CurrentIndex(), jungle);
    EXPECT_EQ(m.Elements(), ElementsOfScheme(uniform(0xC8C8C8, 0x000000)));
    EXPECT_EQ(host_.SchemeChanges, 1);
    // With the 50 ms lead, the step at 360 ms would be 410 / 400 of the way. If it overshot the
    // target, the exact final colour would be a step back and fail here. Comparing whole values
    // works because the fills are greys.
    for (std::size_t i = 1; i < host_.Seen.size(); ++i)
        EXPECT_GE(host_.Seen[i][clrMain].Fill, host_.Seen[i - 1][clrMain].Fill) << i;
    // Time after the end must add no further step.
    clock_.Advance(100);
    EXPECT_EQ(host_.Seen.size(), 21u);
}

TEST_F(ColorManager, ANewChoiceDuringAFadeEndsTheFirstOne)
{
    scheme(QStringLiteral("Amber"), uniform(0x000000, 0xFFFFFF));
    scheme(QStringLiteral("Beryl"), uniform(0x808080, 0x000000));
    scheme(QStringLiteral("Coral"), uniform(0x4040FF, 0x000000));
    ini_.WriteString(QStringLiteral("Colors"), QStringLiteral("ColorScheme"), QStringLiteral("Amber"));
    TColorManager& m = start();
    m.ChangeScheme(m.IndexOfScheme(QStringLiteral("Beryl")));
    clock_.Advance(100);
    // Beryl is 100 ms into its fade. The new choice completes it first, so Beryl becomes current
    // and is reported before Coral's own fade begins.
    m.ChangeScheme(m.IndexOfScheme(QStringLiteral("Coral")));
    EXPECT_EQ(m.SchemeName(m.CurrentIndex()), QStringLiteral("Beryl"));
    EXPECT_EQ(host_.SchemeChanges, 1);
    // Coral gets its full 400 ms from the second call; the time already spent on Beryl does not
    // shorten it.
    clock_.Advance(400);
    EXPECT_EQ(m.SchemeName(m.CurrentIndex()), QStringLiteral("Coral"));
    EXPECT_EQ(m.Elements()[clrMain].Fill, 0x4040FFu);
    EXPECT_EQ(host_.SchemeChanges, 2);
}

}  // namespace
