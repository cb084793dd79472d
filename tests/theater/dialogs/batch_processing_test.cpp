// The batch cover and lyrics update over a library scanned from generated albums: what the list
// shows for each file, what a run writes (read back through our reader and through mutagen),
// what it leaves alone, the cancel, the Delete key, the controls during a run, and the walk
// over the album browser's list.

#include "theater/dialogs/batch_items.h"
#include "theater/dialogs/batch_processing.h"

#include "foundation/process/languages.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/album_list_iterator.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "online/lyrics/lyrics_store.h"
#include "platform/vcl/list_controls.h"
#include "platform/vcl/std_controls.h"
#include "tags/facade/mp3_tag.h"
#include "tags/facade/tag_reading.h"
#include "tags/pictures/embedded_pictures.h"
#include "tags/wma/wma_tags.h"

#include "tests/support/build_paths.h"
#include "tests/support/ci_gate.h"
#include "tests/support/corpus.h"
#include "tests/support/event_pump.h"
#include "tests/support/files.h"
#include "tests/support/library_host.h"
#include "tests/support/mutagen_reader.h"
#include "tests/support/temp_env.h"
#include "tests/support/tones.h"
#include "tests/theater/dialogs/recording_dialog_services.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace {

// The CRLF break is deliberate input. The tests compare a file's lyrics with what the store gives
// back for the song, not with this constant, so they stay right if the store changes the text it
// takes in.
const QString kLyrics = QStringLiteral("First line of the song\r\nSecond line");

// Encodes a plain 24 by 24 picture in memory. JPEG loses detail, but the tests compare encoded
// bytes with encoded bytes and never pixels, so that does not matter.
QByteArray jpegBytes()
{
    QImage picture(24, 24, QImage::Format_RGB32);
    picture.fill(QColor(0x33, 0x66, 0x99));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPG");
    return bytes;
}

// Gives each test its own lyrics store, library and dialog services. Windows are locals of the
// test bodies, so they are gone before TearDown and before these members are destroyed. The usual
// order in a test is album(), host.Scan(), storeLyricsForAll(), then the window.
class BatchProcessingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A function-local static: the environment is set up once for the process, while its
        // result is still asserted for each test.
        static const bool environment = zv::test::InitTheaterEnvironment();
        ASSERT_TRUE(environment);
        // The tests scan this whole folder and assert exact row counts, so it must hold only the
        // albums that the running test made.
        music = zv::test::TempEnv::root() + QStringLiteral("/music");
        // The program's store is parked in the fixture and the global is briefly null, until the
        // next line gives it a store that belongs to this test alone.
        savedLyrics.swap(gLyricsStore);
        gLyricsStore = std::make_unique<TLyrics>(true);
    }
    // The second swap puts the program's store back. The test's own store ends up in savedLyrics
    // and dies with the fixture.
    void TearDown() override { gLyricsStore.swap(savedLyrics); }

    // An album folder (with "folder.jpg" when asked) holding the named files: MP3 and WMA files
    // encoded with the album's tags, an Ogg Vorbis file by oggenc (long enough for the library to
    // take it).
    QString album(const QString& name, bool withPicture, const QStringList& files)
    {
        // The folder name doubles as the album tag, so a test that looks for "/Two/" in a path and
        // one that reads the album "Covered" from a tag both rely on this one argument.
        const QString folder = music + QLatin1Char('/') + name;
        EXPECT_TRUE(QDir().mkpath(folder));
        if (withPicture)
            zv::test::writeAll(folder + QStringLiteral("/folder.jpg"), jpegBytes());
        // Title and track follow the position in the list: {"a.mp3", "b.ogg"} gives "Song 1" with
        // track 1 and "Song 2" with track 2.
        for (int i = 0; i < files.size(); ++i) {
            const QString title = QStringLiteral("Song %1").arg(i + 1);
            const QStringList tags {QStringLiteral("-metadata"), QStringLiteral("artist=Batch Artist"),
                                    QStringLiteral("-metadata"), QStringLiteral("album=") + name,
                                    QStringLiteral("-metadata"), QStringLiteral("title=") + title,
                                    QStringLiteral("-metadata"), QStringLiteral("track=%1").arg(i + 1)};
            // The file's ending picks the encoder. ffmpeg takes the tags as "-metadata key=value"
            // pairs, oggenc as "-c KEY=value", which is why the Ogg branch spells them out again.
            // Any ending other than .ogg and .wma goes to ffmpeg with no codec named.
            const QString& file = files[i];
            QString made;
            if (file.endsWith(QLatin1String(".ogg")))
                made = zv::test::oggTone(file, 20,
                                         {QStringLiteral("-c"), QStringLiteral("ARTIST=Batch Artist"),
                                          QStringLiteral("-c"), QStringLiteral("ALBUM=") + name,
                                          QStringLiteral("-c"), QStringLiteral("TITLE=") + title,
                                          QStringLiteral("-c"), QStringLiteral("TRACKNUMBER=%1").arg(i + 1)});
            else if (file.endsWith(QLatin1String(".wma")))
                made = zv::test::ffmpegTone(
                    file, 3, QStringList {QStringLiteral("-c:a"), QStringLiteral("wmav2")} + tags);
            else
                made = zv::test::ffmpegTone(file, 3, tags);
            // An empty path means that the encoder made nothing. QFile::copy does not overwrite,
            // so naming the same file twice for one album fails here as well.
            EXPECT_FALSE(made.isEmpty()) << file.toStdString();
            EXPECT_TRUE(QFile::copy(made, folder + QLatin1Char('/') + file)) << file.toStdString();
        }
        return folder;
    }

    // Stores the lyrics for every song of the library.
    void storeLyricsForAll()
    {
        // Must follow host.Scan(), because it walks the albums of that scan. Each song gets the
        // same text, so one expected value can serve for several rows.
        for (TAlbum* a : host.Albums()) {
            for (int i = 0; i < a->Songs->Count(); ++i)
                gLyricsStore->SetLyrics(*a->Songs->GetSong(i)->Tag, kLyrics);
        }
    }

    // "Start", then the events until the run has reported every row (bounded).
    bool runToEnd(TfBatchProcessing& window)
    {
        // When the click begins no run, Busy() is false at once and the result is true. A true
        // result therefore means only that the window is idle; callers still have to check the
        // rows and the progress.
        window.btnStart->Click();
        return zv::test::pumpUntil([&] { return !window.Busy(); }, 60000);
    }

    // Finds a row by its file name, since a row's caption is the full path. The slash in the
    // comparison keeps "a.mp3" from matching "extra.mp3". The first match wins when two albums
    // hold the same name, and -1 means no such row.
    int rowOf(const TfBatchProcessing& window, const QString& fileName) const
    {
        for (int i = 0; i < window.lvBatchID->ItemCount(); ++i) {
            if (window.lvBatchID->ItemCaption(i).endsWith(QLatin1Char('/') + fileName))
                return i;
        }
        return -1;
    }

    QString music;
    // Holds the program's own lyrics store while a test runs; see SetUp and TearDown.
    std::unique_ptr<TLyrics> savedLyrics;
    zv::test::LibraryHost host;
    zv::test::RecordingDialogServices services;
};

// One album with three formats: the MP3 and the WMA can be written, the Ogg cannot. The Ogg row
// must say so before the run, keep saying so after it, and stay out of the count.
TEST_F(BatchProcessingTest, AFileThatCannotTakeAPictureReadsNotPossibleTwiceAndIsNeverWritten)
{
    album(QStringLiteral("Mixed"), true,
          {QStringLiteral("a.mp3"), QStringLiteral("b.ogg"), QStringLiteral("c.wma")});
    host.Scan({music});
    storeLyricsForAll();
    const QString ogg = music + QStringLiteral("/Mixed/b.ogg");
    // Taken before the window exists, so that the comparison at the end covers adding the row as
    // well as the run.
    const QByteArray oggBefore = zv::test::readFile(ogg);

    TfBatchProcessing window(nullptr, services);
    window.btnAddAll->Click();
    ASSERT_EQ(window.lvBatchID->ItemCount(), 3);
    const int oggRow = rowOf(window, QStringLiteral("b.ogg"));
    ASSERT_GE(oggRow, 0);
    EXPECT_EQ(window.lvBatchID->SubItems(oggRow),
              (QStringList {QStringLiteral("not possible"), QStringLiteral("not possible")}));
    // A row that cannot be written has no item behind it. Code that goes through the rows must
    // expect null here.
    EXPECT_EQ(window.RowItem(oggRow), nullptr);

    ASSERT_TRUE(runToEnd(window));
    // Progress counts the rows that can be written, not the rows shown: three rows less the Ogg
    // one make 2 of 2.
    EXPECT_EQ(window.ProgressPosition(), 2);
    EXPECT_EQ(window.lblProgress->Caption(), QStringLiteral("2 of 2 files processed"));
    EXPECT_EQ(window.lvBatchID->SubItems(oggRow),
              (QStringList {QStringLiteral("not possible"), QStringLiteral("not possible")}));
    EXPECT_EQ(zv::test::readFile(ogg), oggBefore);
    for (const QString& name : {QStringLiteral("a.mp3"), QStringLiteral("c.wma")}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(window.lvBatchID->SubItems(rowOf(window, name)),
                  (QStringList {QStringLiteral("saved"), QStringLiteral("saved")}));
    }
    EXPECT_EQ(window.btnStart->Caption(), QStringLiteral("Start"));
}

// No row that can be written: "Start" begins no run that no report would ever end.
TEST_F(BatchProcessingTest, StartWithNothingToWriteLeavesTheWindowIdle)
{
    album(QStringLiteral("Vorbis"), true, {QStringLiteral("a.ogg")});
    host.Scan({music});
    TfBatchProcessing window(nullptr, services);
    window.btnAddAll->Click();
    ASSERT_EQ(window.lvBatchID->ItemCount(), 1);
    window.btnStart->Click();
    // Checked without pumping events first, so the click itself has to leave the window idle.
    EXPECT_FALSE(window.Busy());
    EXPECT_EQ(window.btnStart->Caption(), QStringLiteral("Start"));
    EXPECT_TRUE(window.btnClear->Enabled());
}

// The album has a picture and the songs have lyrics, so the two check boxes alone keep the files
// from being changed. The run still goes through both rows and counts them.
TEST_F(BatchProcessingTest, WithBothOptionsOffEveryRowIsReportedAndNoFileChanges)
{
    album(QStringLiteral("Untouched"), true, {QStringLiteral("a.mp3"), QStringLiteral("b.wma")});
    host.Scan({music});
    storeLyricsForAll();
    const QStringList files {music + QStringLiteral("/Untouched/a.mp3"),
                             music + QStringLiteral("/Untouched/b.wma")};
    const QByteArray mp3Before = zv::test::readFile(files[0]);
    const QByteArray wmaBefore = zv::test::readFile(files[1]);

    TfBatchProcessing window(nullptr, services);
    window.cbUpdateImages->SetChecked(false);
    window.cbUpdateLyrics->SetChecked(false);
    window.btnAddAll->Click();
    ASSERT_EQ(window.lvBatchID->ItemCount(), 2);
    ASSERT_TRUE(runToEnd(window));
    EXPECT_EQ(window.ProgressPosition(), 2);
    EXPECT_EQ(window.lblProgress->Caption(), QStringLiteral("2 of 2 files processed"));
    // Both texts stay empty, since neither "saved" nor "no image" would be true for an option that
    // is off while its data exists.
    for (int row = 0; row < 2; ++row)
        EXPECT_EQ(window.lvBatchID->SubItems(row), (QStringList {QString(), QString()})) << row;
    EXPECT_EQ(zv::test::readFile(files[0]), mp3Before);
    EXPECT_EQ(zv::test::readFile(files[1]), wmaBefore);
}

// The two halves of a row are independent: a missing picture is reported in the first column and
// does not hold back the lyrics in the second.
TEST_F(BatchProcessingTest, AnAlbumWithoutPicturesReportsNoImageAndSavesTheLyrics)
{
    album(QStringLiteral("Bare"), false, {QStringLiteral("a.mp3")});
    host.Scan({music});
    storeLyricsForAll();
    TfBatchProcessing window(nullptr, services);
    window.btnAddAll->Click();
    ASSERT_EQ(window.lvBatchID->ItemCount(), 1);
    ASSERT_TRUE(runToEnd(window));
    EXPECT_EQ(window.lvBatchID->SubItems(0),
              (QStringList {QStringLiteral("no image"), QStringLiteral("saved")}));
    const QString file = music + QStringLiteral("/Bare/a.mp3");
    TWMATagData data;
    ASSERT_TRUE(WMExtractLyrics(file, data));
    EXPECT_EQ(data.Lyrics, gLyricsStore->GetLyrics(*window.RowItem(0)->Tag, false));
    QByteArray cover;
    // No picture may have found its way into the file along with the lyrics.
    EXPECT_FALSE(ReadFrontCover(file, cover));
}

TEST_F(BatchProcessingTest, WrittenMp3AndWmaFilesReadBackThroughOurReaderAndMutagen)
{
    const QString python = zv::test::MutagenPython();
    ZV_REQUIRE_TOOL(!python.isEmpty(), "python3-mutagen is not installed (scripts/bootstrap.sh installs it)");
    album(QStringLiteral("Covered"), true, {QStringLiteral("a.mp3"), QStringLiteral("b.wma")});
    host.Scan({music});
    storeLyricsForAll();
    TfBatchProcessing window(nullptr, services);
    window.btnAddAll->Click();
    ASSERT_EQ(window.lvBatchID->ItemCount(), 2);
    // One expected text serves both rows because storeLyricsForAll() gave each song the same
    // lyrics. It must not be empty, or a file without lyrics would compare equal and pass.
    const QString expectedLyrics = gLyricsStore->GetLyrics(*window.RowItem(0)->Tag, false);
    ASSERT_FALSE(expectedLyrics.isEmpty());
    ASSERT_TRUE(runToEnd(window));
    // The embedded cover must equal folder.jpg byte for byte, so a writer that scaled or encoded
    // the picture again would fail here.
    const QByteArray picture = zv::test::readFile(music + QStringLiteral("/Covered/folder.jpg"));
    for (int row = 0; row < 2; ++row) {
        const QString file = window.lvBatchID->ItemCaption(row);
        SCOPED_TRACE(file.toStdString());
        EXPECT_EQ(window.lvBatchID->SubItems(row),
                  (QStringList {QStringLiteral("saved"), QStringLiteral("saved")}));
        QByteArray cover;
        ASSERT_TRUE(ReadFrontCover(file, cover));
        EXPECT_EQ(cover, picture);
        TWMATagData data;
        ASSERT_TRUE(WMExtractLyrics(file, data));
        EXPECT_EQ(data.Lyrics, expectedLyrics);
        // Mutagen is an independent reader: a mistake shared by our writer and our reader would
        // cancel out in the checks above, but not in this one.
        const zv::test::MutagenPictureAndLyrics read = zv::test::MutagenFrontCoverAndLyrics(python, file);
        ASSERT_TRUE(read.ok);
        EXPECT_EQ(read.picture, picture);
        EXPECT_EQ(read.lyrics, expectedLyrics);
        // The song's own tags stay.
        const std::unique_ptr<TMP3Tag> tag(ReadTagFromPath(file, false));
        ASSERT_TRUE(tag);
        EXPECT_EQ(tag->Artist(), QStringLiteral("Batch Artist"));
        EXPECT_EQ(tag->Album(), QStringLiteral("Covered"));
    }
}

// Opens from another thread once `begun` holds (bounded): the cancel then meets the writer busy.
std::thread openWhen(std::atomic<bool>& gate, std::function<bool()> begun)
{
    // The predicate moves into the thread, but the gate is held by reference, so the caller must
    // join before the gate goes out of scope. After ten seconds the gate opens even if the
    // predicate never held, so a missing cancel ends in a failed check and not in a hang.
    return std::thread([&gate, begun = std::move(begun)] {
        QElapsedTimer t;
        t.start();
        while (!begun() && t.elapsed() < 10000)
            std::this_thread::yield();
        gate = true;
    });
}

TEST_F(BatchProcessingTest, ACancelStopsAfterTheFileInHandAndTheListWaitsForItsReport)
{
    album(QStringLiteral("Long"), true,
          {QStringLiteral("a.mp3"), QStringLiteral("b.mp3"), QStringLiteral("c.mp3")});
    host.Scan({music});
    TfBatchProcessing window(nullptr, services);
    // Atomic because the replaced writer runs on the worker thread while the test reads and sets
    // these from other threads.
    std::atomic<int> calls {0};
    std::atomic<bool> gate {false};
    // Stands in for the real writing and holds the worker inside its first file until the gate
    // opens, or for at most twenty seconds. Returning true makes the row read "saved" although no
    // file is touched.
    window.WritePictureAndLyrics = [&](const QString&, const QString&, bool, bool, const QString&) {
        ++calls;
        QElapsedTimer t;
        t.start();
        while (!gate && t.elapsed() < 20000)
            std::this_thread::yield();
        return true;
    };
    window.btnAddAll->Click();
    ASSERT_EQ(window.lvBatchID->ItemCount(), 3);
    window.btnStart->Click();
    EXPECT_EQ(window.btnStart->Caption(), QStringLiteral("Cancel"));
    // Wait until the worker is inside the first file. A cancel sent earlier could stop the run
    // with no file in hand, and the count of one below would not hold.
    ASSERT_TRUE(zv::test::pumpUntil([&] { return calls.load() == 1; }));

    // While the run goes on, nothing may take the rows away.
    for (vcl::TButton* button : {window.btnClear, window.btnAddAll, window.btnAddFromBrowser})
        EXPECT_FALSE(button->Enabled()) << button->Name.toStdString();
    // The same button now serves as "Cancel", so it has to stay enabled while the others are off.
    EXPECT_TRUE(window.btnStart->Enabled());
    // A row is selected first, so that it is the run and not a missing selection that keeps the
    // Delete key from removing anything.
    window.lvBatchID->SetItemIndex(0);
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(window.lvBatchID->Tree(), &del);
    EXPECT_EQ(window.RowCount(), 3);
    window.btnClear->Click();
    EXPECT_EQ(window.RowCount(), 3);

    TkxListThread* worker = window.thProcessFile.GetThread();
    // The opener has to be running before the click, because the click may keep this thread until
    // the file in hand is done, and then nothing here could open the gate. Put no ASSERT between
    // this line and the join: returning early would destroy a joinable thread, which ends the
    // process.
    std::thread opener = openWhen(gate, [worker] { return worker->Cancelling(); });
    window.btnStart->Click();
    opener.join();
    EXPECT_EQ(window.btnStart->Caption(), QStringLiteral("Start"));
    // The caption is back to "Start" already, but the window may still be busy: the report of the
    // file in hand arrives through the event loop.
    ASSERT_TRUE(zv::test::pumpUntil([&] { return !window.Busy(); }));
    EXPECT_EQ(calls.load(), 1);
    EXPECT_EQ(window.ProgressPosition(), 1);
    EXPECT_EQ(window.lvBatchID->SubItems(0),
              (QStringList {QStringLiteral("saved"), QStringLiteral("no lyrics")}));
    for (int row = 1; row < 3; ++row)
        EXPECT_TRUE(window.lvBatchID->SubItems(row).join(QString()).isEmpty()) << row;
    for (vcl::TButton* button :
         {window.btnClear, window.btnAddAll, window.btnAddFromBrowser, window.btnStart})
        EXPECT_TRUE(button->Enabled()) << button->Name.toStdString();
    // The rows go only now, under the sanitizer: no record is read after it was freed.
    window.btnClear->Click();
    EXPECT_EQ(window.RowCount(), 0);
}

// Destroying the window must cancel the run and then wait for the writer to return. The gate opens
// only once the worker is cancelling, so the wait really happens during the destruction.
TEST_F(BatchProcessingTest, FreeingTheWindowDuringARunWaitsForTheFileInHand)
{
    album(QStringLiteral("Closing"), true, {QStringLiteral("a.mp3"), QStringLiteral("b.mp3")});
    host.Scan({music});
    auto window = std::make_unique<TfBatchProcessing>(nullptr, services);
    std::atomic<int> calls {0};
    std::atomic<bool> gate {false};
    std::atomic<bool> finished {false};
    window->WritePictureAndLyrics = [&](const QString&, const QString&, bool, bool, const QString&) {
        ++calls;
        QElapsedTimer t;
        t.start();
        while (!gate && t.elapsed() < 20000)
            std::this_thread::yield();
        // Set last, after the wait, so it tells a writer that came to its end from one that was
        // merely entered.
        finished = true;
        return true;
    };
    window->btnAddAll->Click();
    window->btnStart->Click();
    ASSERT_TRUE(zv::test::pumpUntil([&] { return calls.load() == 1; }));
    TkxListThread* worker = window->thProcessFile.GetThread();
    std::thread opener = openWhen(gate, [worker] { return worker->Cancelling(); });
    window.reset();
    opener.join();
    EXPECT_TRUE(finished.load()) << "the window went before the file in hand was done";
    // The report posted for the freed window finds none.
    QCoreApplication::processEvents();
    // Still one call: the second file was not begun after the cancel.
    EXPECT_EQ(calls.load(), 1);
}

TEST_F(BatchProcessingTest, DeleteRemovesTheSelectedRowsRenumbersAndSelectsTheRowInTheirPlace)
{
    album(
        QStringLiteral("Four"), false,
        {QStringLiteral("a.mp3"), QStringLiteral("b.mp3"), QStringLiteral("c.ogg"), QStringLiteral("d.mp3")});
    host.Scan({music});
    TfBatchProcessing window(nullptr, services);
    window.btnAddAll->Click();
    ASSERT_EQ(window.lvBatchID->ItemCount(), 4);
    // Pins the order of the rows, so that the selection below covers one ordinary row and the Ogg
    // row, which has no item behind it.
    ASSERT_TRUE(window.lvBatchID->ItemCaption(2).endsWith(QLatin1String("/c.ogg")));
    // Copied before the deletion, since the rows are compared with their old places afterwards.
    const QStringList captions {window.lvBatchID->ItemCaption(0), window.lvBatchID->ItemCaption(1),
                                window.lvBatchID->ItemCaption(2), window.lvBatchID->ItemCaption(3)};
    QTreeWidget* tree = window.lvBatchID->Tree();
    tree->topLevelItem(1)->setSelected(true);
    tree->topLevelItem(2)->setSelected(true);
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(tree, &del);
    ASSERT_EQ(window.RowCount(), 2);
    ASSERT_EQ(window.lvBatchID->ItemCount(), 2);
    EXPECT_EQ(window.lvBatchID->ItemCaption(0), captions[0]);
    EXPECT_EQ(window.lvBatchID->ItemCaption(1), captions[3]);
    // After b and c go, d moves from row 3 to row 1. Its item's Index must follow, because the
    // list and the items have to agree on which row is which.
    for (int row = 0; row < 2; ++row) {
        ASSERT_NE(window.RowItem(row), nullptr);
        EXPECT_EQ(window.RowItem(row)->Index, row);
        EXPECT_EQ(window.RowItem(row)->Tag->FullPath(), window.lvBatchID->ItemCaption(row));
    }
    // Row 1 was the first one deleted, and d now stands there. The next Delete key relies on this
    // selection; the test selects nothing itself.
    EXPECT_EQ(window.lvBatchID->ItemIndex(), 1);
    // The last row deleted: the selection moves up to the new last one.
    QApplication::sendEvent(tree, &del);
    ASSERT_EQ(window.RowCount(), 1);
    EXPECT_EQ(window.lvBatchID->ItemIndex(), 0);
    // A run after the deletions reports into the right row.
    window.cbUpdateLyrics->SetChecked(false);
    // One row is left of four. Its texts name what is missing, as the album has no picture and no
    // lyrics were stored, even though the lyrics option is off.
    ASSERT_TRUE(runToEnd(window));
    EXPECT_EQ(window.lvBatchID->SubItems(0),
              (QStringList {QStringLiteral("no image"), QStringLiteral("no lyrics")}));
}

// The album browser's list: from its first album round once, whichever album it shows, and
// only the albums of the list.
TEST_F(BatchProcessingTest, AddFromAlbumBrowserWalksTheBrowsersListOnceAndLeavesItsPlace)
{
    album(QStringLiteral("One"), false, {QStringLiteral("a.mp3")});
    album(QStringLiteral("Two"), false, {QStringLiteral("a.mp3"), QStringLiteral("b.mp3")});
    album(QStringLiteral("Three"), false, {QStringLiteral("a.mp3")});
    host.Scan({music});
    const std::vector<TAlbum*> albums = host.Albums();  // by folder: One, Three, Two
    ASSERT_EQ(albums.size(), 3U);
    // Two first, then One, with Three left out. The order differs from the library's, so the rows
    // show which of the two lists was walked.
    TAlbumList shown;
    shown.Append(albums[2]);
    shown.Append(albums[0]);

    TfBatchProcessing window(nullptr, services);
    window.btnAddFromBrowser->Click();
    EXPECT_EQ(window.RowCount(), 0) << "no album browser, no rows";

    // Both settings must give the same three rows: two songs of Two and one of One. The second
    // pass expects three again, so adding the same albums twice must not pile up rows.
    for (const bool wrap : {true, false}) {
        SCOPED_TRACE(wrap ? "wrapping" : "not wrapping");
        TAlbumListIterator iterator(&shown, nullptr);
        iterator.Wrap = wrap;
        iterator.FirstAlbum();
        // Moves the browser on to its second album, One. The walk must still begin at Two and must
        // leave the iterator on One when it is done.
        iterator.NextAlbum(1);
        services.BrowserIterator = &iterator;
        window.btnAddFromBrowser->Click();
        ASSERT_EQ(window.lvBatchID->ItemCount(), 3);
        EXPECT_TRUE(window.lvBatchID->ItemCaption(0).contains(QStringLiteral("/Two/")));
        EXPECT_TRUE(window.lvBatchID->ItemCaption(2).contains(QStringLiteral("/One/")));
        EXPECT_EQ(iterator.CurrentAlbum(), albums[0]);
    }
    // The iterators lived inside the loop, so the pointer is cleared before the window is used
    // again.
    services.BrowserIterator = nullptr;
    window.btnAddAll->Click();
    // The whole library this time: one song each from One and Three and two from Two make four
    // rows, not seven.
    EXPECT_EQ(window.RowCount(), 4);
}

// ShowBatchProcessing fills the empty pointer on the first call and reuses the window on the next.
// Only the first showing places it.
TEST_F(BatchProcessingTest, ShownCentredOnTheTheaterOnceAndKeptBetweenShows)
{
    std::unique_ptr<TfBatchProcessing> window;
    ShowBatchProcessing(window, services);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->Showing());
    const vcl::TRect theater = services.TheaterBoundsRect();
    // Centred by halving the spare space: a theater at left 100 and 1000 wide with a window 600
    // wide gives 100 + 400 / 2 = 300.
    EXPECT_EQ(window->Left(), theater.Left + (theater.Width() - window->Width()) / 2);
    EXPECT_EQ(window->Top(), theater.Top + (theater.Height() - window->Height()) / 2);
    EXPECT_GE(window->ClientWidth(), 606);
    EXPECT_GE(window->ClientHeight(), 460);
    TfBatchProcessing* first = window.get();
    window->SetBounds(10, 20, window->Width(), window->Height());
    ShowBatchProcessing(window, services);
    EXPECT_EQ(window.get(), first);
    EXPECT_EQ(window->Left(), 10) << "a shown window stays where the user put it";
    // Closing only hides the window; the pointer still owns it and it can be asked whether it is
    // showing.
    window->btnClose->Click();
    EXPECT_FALSE(window->Showing());
}

// Every "batch_" key of the shipped English file names a control of the window and repeats its
// built-in text; "gBatchStrings" repeats the built-in array.
TEST_F(BatchProcessingTest, TheShippedEnglishTextsRepeatTheBuiltInOnes)
{
    // The program's texts come back however the test ends.
    struct Restore {
        std::unique_ptr<TControlTextChanger> saved;
        ~Restore() { gControlTextChanger.swap(saved); }
    } restore;
    // Leaves the global null, so the first window below is built with no text changer and keeps
    // its built-in texts.
    restore.saved.swap(gControlTextChanger);
    // Collects the texts to compare. A list view gives its hint and column captions, any other
    // control its caption.
    const auto texts = [](const vcl::TComponent* component) {
        QStringList found;
        if (const auto* list = dynamic_cast<const vcl::TListView*>(component)) {
            found.append(list->Hint());
            for (int i = 0; i < list->ColumnCount(); ++i)
                found.append(list->ColumnCaption(i));
        } else if (const auto* control = dynamic_cast<const vcl::TControl*>(component)) {
            found.append(control->Caption());
        }
        return found;
    };
    // Must be built before the changer is installed on the next line; otherwise both windows could
    // carry the shipped texts and the comparison would prove nothing.
    TfBatchProcessing builtIn(nullptr, services);
    gControlTextChanger = std::make_unique<TControlTextChanger>();
    const QString file = zv::test::sourcePath("resources/help/controls.txt");
    ASSERT_TRUE(gControlTextChanger->LoadFromFile(file));
    TfBatchProcessing shipped(nullptr, services);
    shipped.FormShow();
    EXPECT_EQ(shipped.gBatchStrings, BuiltInBatchStrings());
    int keys = 0;
    for (const QString& line : zv::test::readLines(file)) {
        if (!line.startsWith(QLatin1String("batch_")))
            continue;
        ++keys;
        // Cuts the name out between the six characters of "batch_" and the equals sign. In
        // "batch_btnStart=Start" the sign is at 14, so 14 - 6 = 8 characters give "btnStart".
        const QString name = line.mid(6, line.indexOf(QLatin1Char('=')) - 6);
        SCOPED_TRACE(name.toStdString());
        const vcl::TComponent* found = nullptr;
        const vcl::TComponent* own = nullptr;
        // A key may name the window itself, which is not among its own components, so it is tried
        // before the loop. Names compare without regard to case.
        if (name.compare(shipped.Name, Qt::CaseInsensitive) == 0) {
            found = &shipped;
            own = &builtIn;
        }
        for (int i = 0; !found && i < shipped.ComponentCount(); ++i) {
            if (shipped.Components(i)->Name.compare(name, Qt::CaseInsensitive) == 0) {
                found = shipped.Components(i);
                // The same index serves both windows, because the same constructor creates their
                // components in the same order.
                own = builtIn.Components(i);
            }
        }
        ASSERT_NE(found, nullptr) << "a key that names no control is never used";
        EXPECT_EQ(texts(found), texts(own));
    }
    // Guards against a loop that checked nothing, for instance after the prefix changed. Adding or
    // removing a "batch_" key means changing this number.
    EXPECT_EQ(keys, 15);
}

}  // namespace
