/*
 * Checks the logic behind the page without building any control: counters turned into a status, a
 * template list edited in place, and the image-name options saved and loaded. The first two work
 * on plain values, so each case starts from its own counters or its own copy of the list. The
 * options go through the settings store, and loading them also sets process-wide cover variables,
 * which are checked next to the returned struct.
 */
#include "theater/window/options/album_art_options.h"

#include "foundation/process/cover_templates.h"
#include "foundation/system/settings_store.h"
#include "tags/facade/mp3_tag.h"

#include <gtest/gtest.h>

// The "Album Art" page's figures: the "Search Now" status for the store's counters and the free
// space, the template list's buttons with "< Update" dropping invalid characters, and the
// section "Image Filename formats" read back with its limits.

namespace {

TEST(AlbumArtStatus, StopCaptionProgressAndTheLowDiskRule)
{
    TAlbumArtCounters running;
    running.QueueCount = 5;
    running.InProgress = 2;
    running.Total = 9;
    running.Finished = 4;
    running.Running = true;
    // Exactly the minimum still counts as enough space; the halted case below takes one byte less
    // and gets the warning.
    running.FreeBytes = kAlbumArtMinFreeBytes;
    TAlbumArtStatus s = ComputeAlbumArtStatus(running);
    EXPECT_EQ(s.StopCaptionHelp, 873);
    EXPECT_EQ(s.StopTag, 1);
    EXPECT_TRUE(s.StopEnabled);
    EXPECT_EQ(s.ProgressMax, 9);
    EXPECT_EQ(s.ProgressPosition, 4);
    // Those in progress are part of the queue, so 5 queued less 2 in progress leaves 3 waiting.
    EXPECT_EQ(s.Waiting, 3);
    EXPECT_EQ(s.Processing, 2);
    // A search for missing pictures has to wait until the queue is empty, while the search for
    // albums depends here on the disk space.
    EXPECT_FALSE(s.SearchMissingEnabled);
    EXPECT_TRUE(s.SearchAlbumsEnabled);
    EXPECT_FALSE(s.LowDiskWarning);

    // A copy of the running counters, so only the running flag and the free space can explain the
    // differences in the result.
    TAlbumArtCounters halted = running;
    halted.Running = false;
    halted.FreeBytes = kAlbumArtMinFreeBytes - 1;
    s = ComputeAlbumArtStatus(halted);
    EXPECT_EQ(s.StopCaptionHelp, 874);
    EXPECT_EQ(s.StopTag, 0);
    EXPECT_TRUE(s.LowDiskWarning);
    EXPECT_FALSE(s.SearchAlbumsEnabled);

    // The queue count is left at its default, which leaves nothing to stop; the progress maximum
    // is then 0 although 9 searches were counted.
    TAlbumArtCounters idle;
    idle.Running = true;
    idle.AutoSearch = false;
    idle.Total = 9;
    idle.Finished = 9;
    idle.FreeBytes = 1LL << 40;
    s = ComputeAlbumArtStatus(idle);
    EXPECT_FALSE(s.StopEnabled);
    EXPECT_FALSE(s.Running) << "the running flag falls back to AutoSearch";
    EXPECT_EQ(s.ProgressMax, 0);
    EXPECT_TRUE(s.SearchMissingEnabled);
}

TEST(AlbumArtStatus, WithBothSourcesOffTheBatchControlsAreDisabled)
{
    const struct {
        bool internet, files, enabled;
    } cases[] = {{true, true, true}, {true, false, true}, {false, true, true}, {false, false, false}};
    for (const auto& c : cases) {
        TAlbumArtCounters counters;
        counters.SearchInternet = c.internet;
        counters.ScanMusicFiles = c.files;
        EXPECT_EQ(ComputeAlbumArtStatus(counters).ManualPanelEnabled, c.enabled) << c.internet << c.files;
    }
}

TEST(TemplateList, TheButtonsMoveInsertDeleteAndUpdate)
{
    // The middle entry can move both ways and the outer ones hit the ends, so three names are
    // enough for the limits.
    const QStringList start {QStringLiteral("folder"), QStringLiteral("Back-%A-%B"),
                             QStringLiteral("CD-%A-%B")};
    // A selection of -1 means that no entry is selected, and the edit text matters to Update
    // alone. A new entry goes to the front and is selected; deleting the last one moves the
    // selection from 2 to 1.
    const struct {
        const char* name;
        int selected;
        TTemplateAction action;
        QString edit;
        QStringList list;
        int selectedAfter;
        bool changed;
    } cases[] = {
        {"up", 1, TTemplateAction::Up, {}, {"Back-%A-%B", "folder", "CD-%A-%B"}, 0, true},
        {"up at the top", 0, TTemplateAction::Up, {}, start, 0, false},
        {"down at the end", 2, TTemplateAction::Down, {}, start, 2, false},
        {"down", 0, TTemplateAction::Down, {}, {"Back-%A-%B", "folder", "CD-%A-%B"}, 1, true},
        {"new", 2, TTemplateAction::New, {}, {"%s Image", "folder", "Back-%A-%B", "CD-%A-%B"}, 0, true},
        {"delete the last", 2, TTemplateAction::Delete, {}, {"folder", "Back-%A-%B"}, 1, true},
        {"delete nothing", -1, TTemplateAction::Delete, {}, start, -1, false},
        {"update drops * and ?",
         1,
         TTemplateAction::Update,
         QStringLiteral("Ba*ck-%A?"),
         {"folder", "Back-%A", "CD-%A-%B"},
         1,
         true},
        {"update of invalid characters only", 1, TTemplateAction::Update, QStringLiteral("/\\:*?\"<>|"),
         start, 1, false},
        {"update without a selection", -1, TTemplateAction::Update, QStringLiteral("cover"), start, -1,
         false},
    };
    for (const auto& c : cases) {
        QStringList list = start;
        int selected = c.selected;
        // List and selection are both changed in place, and the result says whether anything
        // changed, so an action without effect must leave all three as they were.
        EXPECT_EQ(EditTemplateList(list, selected, c.action, c.edit), c.changed) << c.name;
        EXPECT_EQ(list, c.list) << c.name;
        EXPECT_EQ(selected, c.selectedAfter) << c.name;
    }
}

TEST(ImageNameOptions, LengthsAreKeptTo8To64AndTheTemplatesReadBack)
{
    // A key of its own keeps the values written here away from those of other tests.
    TkxIniFile ini(gRegistryRoot + QStringLiteral("\\AlbumArtOptionsTest"));
    const struct {
        int stored, read;
    } lengths[] = {{100, 64}, {3, 8}, {30, 30}};
    // Both lengths are limited on reading, not on writing: 100 is stored as it is and comes back
    // as 64, 3 comes back as 8, and 30 lies within the range.
    for (const auto& c : lengths) {
        ini.WriteSectionInteger(QStringLiteral("Image Filename formats"), QStringLiteral("MaxLengthArtist"),
                                c.stored);
        ini.WriteSectionInteger(QStringLiteral("Image Filename formats"), QStringLiteral("MaxLengthAlbum"),
                                c.stored);
        const TImageNameOptions o = LoadImageNameOptions(ini);
        EXPECT_EQ(o.MaxLengthArtist, c.read) << c.stored;
        EXPECT_EQ(o.MaxLengthAlbum, c.read) << c.stored;
        EXPECT_EQ(gCoverMaxArtistLen, c.read) << c.stored;
    }

    TImageNameOptions o;
    o.Templates = {QStringLiteral("cover"), QStringLiteral("Rueck-%A")};
    o.Case = 2;
    o.CutWholeWords = false;
    SaveImageNameOptions(ini, o);
    // The reads below name a key and no section, so the section has to be chosen first.
    ini.SetSection(QStringLiteral("Image Filename formats"));
    // A colon follows each name, the last one too; the second template is also stored by itself
    // under "Back".
    EXPECT_EQ(ini.ReadStringValue(QStringLiteral("Filenames"), {}), QStringLiteral("cover:Rueck-%A:"));
    EXPECT_EQ(ini.ReadStringValue(QStringLiteral("Back"), {}), QStringLiteral("Rueck-%A"));
    // The default comes back because the key does not exist: two templates leave nothing to write
    // for a third.
    EXPECT_TRUE(ini.ReadStringValue(QStringLiteral("CD"), QStringLiteral("none")) == QStringLiteral("none"))
        << "only as far as the list reaches";

    const TImageNameOptions back = LoadImageNameOptions(ini);
    // The cover templates are padded up to four.
    EXPECT_EQ(back.Templates.mid(0, 2), o.Templates);
    EXPECT_EQ(back.Templates.size(), 4);
    EXPECT_EQ(back.Case, 2);
    EXPECT_EQ(gCoverNameCase, 2);
    EXPECT_FALSE(gCoverCutWholeWords);
    // The templates are process-wide, so an empty list is handed over to keep this test's names
    // from reaching later ones.
    SetCoverFileTemplates({});
}

}  // namespace
