/*
 * Tests TBatchIdentification from both of its entries, IdentifyRows over selected rows and
 * IdentifyFolder over a directory tree. The row tests pair a recording host and an in-memory row
 * list with services that block until the test opens them, so the pending state can be checked
 * before any answer exists. The folder test passes no services and lets the batch talk to canned
 * replies on the fixture's server. Host, rows and gate are declared before the batch in each test,
 * because the batch works with them until it is destroyed. Answers are awaited by pumping events,
 * then checked in the host's lists, the row bits and the statistics text.
 */
#include "foundation/files/wide_paths.h"
#include "studio/identification/batch_identification.h"
#include "studio/rows/file_row.h"
#include "tests/online/online_fixture.h"
#include "tests/support/event_pump.h"
#include "tests/support/files.h"
#include "tests/support/tones.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <condition_variable>
#include <mutex>
#include <vector>

// The fingerprint chain: a folder tree through the real services on the loopback fake, selected
// rows through counting services, and what reaches the rows and the result lists.

namespace {

// Stands in for the window and only records calls. Paths are prepended, so the newest answer comes
// first, while Refreshed keeps call order. Clearing EditTags makes the batch believe another tab
// is showing.
class TRecordingBatchHost final : public TBatchIdentificationHost {
public:
    void AddIdentified(const TTrackFileInfoQuery& record) override { Identified.prepend(record.FullPath()); }
    void AddUnidentified(const TTrackFileInfoQuery& record) override
    {
        Unidentified.prepend(record.FullPath());
    }
    bool OnEditTagsTab() const override { return EditTags; }
    void RefreshRow(int index) override { Refreshed.push_back(index); }
    void ShowFocusedItem() override { ++FocusedShown; }

    QStringList Identified;
    QStringList Unidentified;
    bool EditTags = true;
    std::vector<int> Refreshed;
    int FocusedShown = 0;
};

// A row list without a widget. Row i has the path /music/i.mp3, so an expected path names its row
// directly. Rows are held by pointer and handed out as mutable references, which lets a test
// change a path or state bit after construction. No row has focus, hence the -1. Selecting adds to
// the current selection, and an index out of range throws through at().
class TSelectableRows final : public TRowListView {
public:
    explicit TSelectableRows(int count)
    {
        for (int i = 0; i < count; ++i) {
            auto row = std::make_unique<TFileRow>();
            row->FullPath = QStringLiteral("/music/%1.mp3").arg(i);
            row->Texts[kColArtist] = QStringLiteral("Artist %1").arg(i);
            rows_.push_back(std::move(row));
        }
        selected_.assign(static_cast<size_t>(count), false);
    }
    int Count() const override { return static_cast<int>(rows_.size()); }
    TFileRow& Row(int index) const override { return *rows_.at(static_cast<size_t>(index)); }
    bool IsSelected(int index) const override { return selected_.at(static_cast<size_t>(index)); }
    int SelectedCount() const override
    {
        return static_cast<int>(std::count(selected_.begin(), selected_.end(), true));
    }
    int FocusedIndex() const override { return -1; }
    void Select(std::initializer_list<int> indexes)
    {
        for (int i : indexes)
            selected_.at(static_cast<size_t>(i)) = true;
    }

private:
    std::vector<std::unique_ptr<TFileRow>> rows_;
    std::vector<bool> selected_;
};

// Services that hold every record at a gate until the test opens it, and record the order.
class TGatedServices {
public:
    // The first service fingerprints and the second identifies. Only /3.mp3 passes both; /5.mp3
    // already fails the first. The lambda captures this, so the gate has to outlive the batch that
    // holds the services.
    TBatchServices Services()
    {
        return {
            [this](TTrackFileInfoQuery& record) {
                std::unique_lock lock(mutex_);
                // The predicate covers a gate opened before the worker gets here, as well as
                // spurious wakeups. open_ is never reset, so records queued in a later round pass
                // straight through.
                opened_.wait(lock, [this] { return open_; });
                order_.append(record.FullPath());
                record.Fingerprint = QStringLiteral("AQAB");
                return !record.FullPath().endsWith(QLatin1String("/5.mp3"));
            },
            [](TTrackFileInfoQuery& record) { return record.FullPath().endsWith(QLatin1String("/3.mp3")); }};
    }
    void Open()
    {
        std::lock_guard lock(mutex_);
        open_ = true;
        opened_.notify_all();
    }
    // Returns a copy under the lock, since the services append from another thread than the
    // test's.
    QStringList Order()
    {
        std::lock_guard lock(mutex_);
        return order_;
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
    QStringList order_;
};

TEST(BatchIdentification, SelectedRowsFromTheFirstAndNeverTwice)
{
    TRecordingBatchHost host;
    TSelectableRows rows(10);
    rows.Select({3, 5, 9});
    rows.Row(9).FullPath = QStringLiteral("/music/9.txt");  // not an audio file
    rows.Select({7});
    rows.Row(7).State |= kFingerprintPendingBit;  // already on the way
    TGatedServices gate;
    {
        TBatchIdentification batch(host, rows, gate.Services());
        EXPECT_EQ(batch.TimeText(), QStringLiteral("waiting for 1st identification"));
        batch.IdentifyRows();
        // Rows 3, 5, 7 and 9 are selected; 9 drops out for its extension and 7 for its pending
        // bit, which leaves 2.
        EXPECT_EQ(batch.Counters().Queued.load(), 2);
        EXPECT_TRUE(rows.Row(3).HasBits(kFingerprintPendingBit));
        EXPECT_FALSE(rows.Row(9).HasBits(kFingerprintPendingBit));
        batch.IdentifyRows();  // pressed again while they are pending
        EXPECT_EQ(batch.Counters().Queued.load(), 2);
        // Rows are refreshed from the last to the first, yet the services receive 3 before 5, as
        // the gate's order shows below.
        EXPECT_EQ(host.Refreshed, (std::vector<int> {5, 3}));

        gate.Open();
        ASSERT_TRUE(zv::test::pumpUntil([&] { return batch.Results().size() == 2 && !batch.IsBusy(); }));
        EXPECT_EQ(gate.Order(),
                  (QStringList {QStringLiteral("/music/3.mp3"), QStringLiteral("/music/5.mp3")}));
        EXPECT_EQ(host.Identified, QStringList {QStringLiteral("/music/3.mp3")});
        // The fingerprint of row 5 failed: it is still answered, as not identified.
        EXPECT_EQ(host.Unidentified, QStringList {QStringLiteral("/music/5.mp3")});
        EXPECT_EQ(rows.Row(3).State & (kFingerprintPendingBit | kIdentifiedBit | kNotIdentifiedBit),
                  kIdentifiedBit);
        EXPECT_EQ(rows.Row(5).State & (kFingerprintPendingBit | kIdentifiedBit | kNotIdentifiedBit),
                  kNotIdentifiedBit);
        EXPECT_EQ(batch.StatisticsText(),
                  QStringLiteral("Files Found: 0  Complete Info: 0  Queued: 0  Fingerprinted: 2  "
                                 "Identified: 1  Unknown: 1"));
        EXPECT_TRUE(batch.TimeText().startsWith(QLatin1String("Av. Time: ")));
        EXPECT_TRUE(batch.TimeText().endsWith(QLatin1String("Time Remaining: 0:00")));

        // Queued again after its result, and this time nothing is on the Edit Tags tab.
        host.EditTags = false;
        host.Refreshed.clear();
        // Row 5 keeps its not-identified bit and is queued again all the same.
        rows.Row(3).State &= ~kIdentifiedBit;
        batch.IdentifyRows();
        // The result count cannot signal this round, since it is already 2 and the same paths come
        // back. The fingerprint counter runs on instead, from 2 to 4.
        ASSERT_TRUE(zv::test::pumpUntil(
            [&] { return batch.Counters().Fingerprinted.load() == 4 && !batch.IsBusy(); }));
        EXPECT_EQ(host.Identified.size(), 2);
        EXPECT_EQ(host.Refreshed, (std::vector<int> {5, 3}));  // only the queuing refreshed them
        EXPECT_TRUE(rows.Row(3).HasBits(kFingerprintPendingBit));  // no row is touched off the tab
    }
}

TEST(BatchIdentification, ClosingWithRecordsOnTheWayFreesThem)
{
    TRecordingBatchHost host;
    TSelectableRows rows(4);
    rows.Select({0, 1, 2, 3});
    TGatedServices gate;
    auto batch = std::make_unique<TBatchIdentification>(host, rows, gate.Services());
    batch->IdentifyRows();
    // A worker blocked in the gate can leave only once it is open, so this has to come before the
    // batch is destroyed.
    gate.Open();
    batch.reset();  // the leak checker sees every record freed
    // How many answers arrive before the teardown depends on timing, so only the upper bound is
    // fixed.
    EXPECT_LE(host.Identified.size() + host.Unidentified.size(), 4);
}

const QByteArray kPuidReply
    = R"(<?xml version="1.0" encoding="UTF-8"?><metadata><track><puid-list>)"
      R"(<puid id="0c5a1f2e-7d3b-4e8a-9b61-2f4d8c7e1a93"/></puid-list></track></metadata>)";
const QByteArray kTracksReply
    = R"(<?xml version="1.0" encoding="UTF-8"?><metadata><track-list><track id="trk-1"><title>Paper Moon</title>)"
      R"(<duration>3000</duration><artist id="a1"><name>Nova Lanterns</name></artist><release-list>)"
      R"(<release id="rel-1"><title>Harbour Songs</title><track-list offset="4"/></release></release-list>)"
      R"(</track></track-list></metadata>)";

class BatchFolderTest : public OnlineTest {};

TEST_F(BatchFolderTest, FolderTreeThroughTheServices)
{
    server_.serve("/ofa/1/track", kPuidReply);
    server_.serve("/ws/1/track/", kTracksReply);
    server_.serve("/ws/1/release/rel-1",
                  R"(<metadata><release><release-event-list><event date="2004"/>)"
                  R"(</release-event-list></release></metadata>)");
    server_.serve("/1.0/artist/Nova+Lanterns/toptags.xml", "<toptags/>");

    // A folder of the test's own: the working folder is the build's, shared by every test.
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString root = scratch.path() + QStringLiteral("/batch-tree");
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/sub/deeper")));
    // The rename does not overwrite, so a leftover target is removed first. A failed ASSERT here
    // leaves only the lambda, not the test.
    auto place = [&](const QString& made, const QString& where) {
        ASSERT_FALSE(made.isEmpty());
        QFile::remove(root + where);
        ASSERT_TRUE(QFile::rename(made, root + where));
    };
    // libofa wants more than a few seconds of sound to print anything.
    for (int i = 0; i < 6; ++i) {
        const QString tagged
            = zv::test::ffmpegTone(QStringLiteral("tagged%1.mp3").arg(i), 15,
                                   {QStringLiteral("-metadata"), QStringLiteral("artist=Nova Lanterns"),
                                    QStringLiteral("-metadata"), QStringLiteral("title=Song %1").arg(i)});
        place(tagged,
              i < 3 ? QStringLiteral("/tagged%1.mp3").arg(i) : QStringLiteral("/sub/tagged%1.mp3").arg(i));
    }
    place(zv::test::ffmpegTone(QStringLiteral("artist-only.mp3"), 15,
                               {QStringLiteral("-metadata"), QStringLiteral("artist=Nova Lanterns")}),
          QStringLiteral("/sub/deeper/artist-only.mp3"));
    place(zv::test::ffmpegTone(QStringLiteral("bare1.mp3"), 15, {}), QStringLiteral("/bare1.mp3"));
    place(zv::test::ffmpegTone(QStringLiteral("bare2.mp3"), 15, {}), QStringLiteral("/sub/bare2.mp3"));
    QByteArray junk(40000, '\0');
    // The fixed seed gives the same noise on each run; 40000 bytes are 10000 whole 32-bit words,
    // so no tail stays zero.
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(junk.data()), junk.size() / 4);
    place(zv::test::writeFile(QStringLiteral("junk.mp3"), junk), QStringLiteral("/sub/junk.mp3"));
    place(zv::test::writeFile(QStringLiteral("notes.txt"), "not audio"), QStringLiteral("/notes.txt"));

    TRecordingBatchHost host;
    TSelectableRows rows(0);
    TBatchIdentification batch(host, rows);
    batch.IdentifyFolder(root);
    ASSERT_TRUE(zv::test::pumpUntil([&] { return batch.Results().size() == 4 && !batch.IsBusy(); }, 60000));
    // Ten files are 6 tagged, 1 with an artist only, 2 bare and 1 junk; notes.txt is not counted.
    // The 6 with artist and title need no lookup, which leaves 4 to fingerprint, and of those only
    // the junk stays unknown.
    EXPECT_EQ(batch.StatisticsText(),
              QStringLiteral("Files Found: 10  Complete Info: 6  Queued: 0  Fingerprinted: 4  "
                             "Identified: 3  Unknown: 1"));
    EXPECT_EQ(host.Unidentified, QStringList {root + QStringLiteral("/sub/junk.mp3")});
    EXPECT_EQ(host.Identified.size(), 3);
    const auto result = batch.Results().value(root + QStringLiteral("/sub/deeper/artist-only.mp3"));
    ASSERT_NE(result, nullptr);
    // The file has no title tag, so this one can only come from the served track reply.
    EXPECT_EQ(result->Title(), QStringLiteral("Paper Moon"));
    EXPECT_EQ(result->ArtistHint, QStringLiteral("Nova Lanterns"));
    // The counter keeps the total ever queued, while the statistics text above already shows 0
    // waiting.
    EXPECT_EQ(batch.Counters().Queued.load(), 4);
}

}  // namespace
