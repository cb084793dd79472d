// "Similar Names" from the file list's menu: the focused row's artist takes MusicBrainz's
// spelling, asked of the loopback fake server, and is fixed for the next save; an answer that
// finds nothing leaves the row as it was.

#include "studio/window/studio_window.h"

#include "foundation/gui/shell_list.h"
#include "foundation/system/settings_store.h"
#include "online/identify/musicbrainz.h"
#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/std_controls.h"
#include "studio/editing/multi_file_commands.h"
#include "tests/online/online_fixture.h"
#include "tests/support/event_pump.h"
#include "tests/support/files.h"

namespace {

// The window is created inside the test, once its folder is filled. The clock and the settings are
// declared before it and so are destroyed after it; the window is constructed from the settings
// object.
class StudioSimilarNamesTest : public OnlineTest {
protected:
    void TearDown() override
    {
        // The window has to go before the base class cleans up. Left to the member's destructor,
        // it would still be alive during OnlineTest::TearDown().
        window.reset();
        OnlineTest::TearDown();
    }

    vcl::FakeClock clock;
    std::unique_ptr<TkxIniFile> settings
        = std::make_unique<TkxIniFile>(gRegistryRoot + QStringLiteral("\\StudioSimilarNamesTest"));
    std::unique_ptr<TfZorvane> window;
};

// The name goes into the XML unescaped, so it must not contain characters such as & or <.
QByteArray similarArtistReply(const QByteArray& name)
{
    return R"(<metadata><artist-list><artist id="id-1" ext:score="100"><name>)" + name
        + "</name></artist></artist-list></metadata>";
}

}  // namespace

TEST_F(StudioSimilarNamesTest, TheArtistTakesTheServicesSpellingOnlyWhenItFindsOne)
{
    const QString root = zv::test::TempEnv::root() + QStringLiteral("/similar");
    // Files left by an earlier run would add rows and shift the indexes used below.
    QDir(root).removeRecursively();
    zv::test::writeAll(root + QStringLiteral("/a.mp3"), zv::test::smallMp3("Song", "lanterns nova"));
    zv::test::writeAll(root + QStringLiteral("/b.mp3"), zv::test::smallMp3("Other", "lanterns nova"));
    TStudioWindowServices services;
    services.StartSleepWatch = [] { return false; };
    services.SpecialFolderOf = [](const QString&) { return std::optional<TStudioSpecialFolder>(); };
    window = std::make_unique<TfZorvane>(*settings, QStringList {root}, services);
    window->Show();
    // Time is moved by hand here, and the rows are touched only after the fill has finished.
    clock.Advance(1000);
    ASSERT_TRUE(zv::test::pumpUntil([this] { return !window->FillPending(); }));
    window->cFileView->SetSelected(0, true);
    window->cFileView->SetFocusedIndex(0);

    QStringList captions;
    for (const TMenuItem& item : window->StudioMenuItems(kColArtist))
        captions << item.Caption;
    EXPECT_TRUE(captions.contains(QStringLiteral("Similar Names")));

    // The artist of both files as a query, its space encoded as "+".
    const QByteArray search = "/ws/1/artist/?type=xml&limit=10&name=lanterns+nova";
    server_.serve(search, similarArtistReply("Lanterns Nova"));
    // The checks follow without pumping events, so the answer must be fetched and applied before
    // this call returns.
    window->FileListCommand(32910, kColArtist);
    EXPECT_EQ(server_.requestCount(), 1);
    EXPECT_EQ(window->RowAt(0)->Texts[kColArtist], QStringLiteral("Lanterns Nova"));
    EXPECT_TRUE(window->RowAt(0)->IsFixed(TRowField::Artist));
    // Row 1 has the same artist but is neither selected nor focused, so it must keep its spelling.
    EXPECT_EQ(window->RowAt(1)->Texts[kColArtist], QStringLiteral("lanterns nova"));
    EXPECT_EQ(window->eArtist->Text(), QStringLiteral("Lanterns Nova"));

    // Nothing found: the row stays.
    window->cFileView->ClearSelection();
    window->cFileView->SetSelected(1, true);
    window->cFileView->SetFocusedIndex(1);
    server_.serve(search, "<metadata><artist-list></artist-list></metadata>");
    // Row 1 asks for the same address as row 0 did. A new cache in another directory keeps the
    // first reply from answering in place of the empty list.
    gHttpCache = std::make_unique<TkxHTTPCache>(cacheDir_ + QStringLiteral("/second"));
    window->FileListCommand(32910, kColArtist);
    EXPECT_EQ(window->RowAt(1)->Texts[kColArtist], QStringLiteral("lanterns nova"));
    EXPECT_FALSE(window->RowAt(1)->IsFixed(TRowField::Artist));
}
