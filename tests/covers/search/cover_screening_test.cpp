/*
 * Checks how a list of candidate cover pictures is narrowed down: refused addresses, ranking, size
 * and duplicate screening, agreement by similarity, and fetching. Small builders make candidates
 * in the state a step expects, from a bare address to one with bytes, picture sizes or a
 * similarity picture. The steps edit the list in place, so the cases read the survivors back by
 * address or tag, in order. The consensus cases mostly feed similarities from a table, while one
 * decodes real images. The fetching cases share a fixture that redirects the images folder and
 * answers from a loopback server, whose request log shows what was asked.
 */
#include "covers/search/cover_screening.h"
#include "covers/store/full_image_manager.h"
#include "drawing/bitmap32.h"
#include "foundation/files/stream_base.h"
#include "foundation/files/wide_paths.h"
#include "foundation/process/environment.h"
#include "library/model/album.h"
#include "platform/inet/internal_hosts.h"
#include "tests/covers/cover_test_files.h"
#include "tests/online/online_fixture.h"
#include "tests/support/files.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <map>

namespace {

using covers_test::pictureBytes;

std::unique_ptr<TMemoryStream> streamOf(const QByteArray& bytes)
{
    auto stream = std::make_unique<TMemoryStream>();
    stream->WriteBuffer(bytes.constData(), bytes.size());
    // Rewound so that a reader starting at the current position gets the bytes from the first one
    // instead of the end.
    stream->SetPosition(0);
    return stream;
}

// Builds a candidate that already holds its bytes, so a screening step can run with no fetch
// before it. The file name stays front.jpg unless given, even where a case passes PNG bytes.
std::unique_ptr<TStreamBitmapPair> withBytes(const QString& address, const QString& tag,
                                             const QByteArray& bytes,
                                             const QString& fileName = QStringLiteral("front.jpg"))
{
    return std::make_unique<TStreamBitmapPair>(address, tag, streamOf(bytes), fileName);
}

// Carries no stream: whatever the candidate holds later was put there by the step under test.
std::unique_ptr<TStreamBitmapPair> web(const QString& address, const QString& tag)
{
    return std::make_unique<TStreamBitmapPair>(address, tag);
}

// Keeps the list's order, so comparing the result checks the order of the survivors as well as who
// they are.
QStringList addressesOf(const TCandidateList& list)
{
    QStringList found;
    for (const auto& c : list)
        found.append(c->Address);
    return found;
}

TEST(PictureAddresses, InternalHostsAreRefused)
{
    struct Case {
        const char* address;
        bool refused;
    };
    const Case cases[] = {
        {"http://pics.example.org/a.jpg", false},
        {"http://127.0.0.1/a.jpg", true},
        {"http://127.9.9.9:8080/a.jpg", true},
        {"http://localhost/a.jpg", true},
        {"HTTP://LOCALHOST./a.jpg", true},
        {"http://cache.localhost/a.jpg", true},
        {"http://10.1.2.3/a.jpg", true},
        {"http://172.16.5.5/a.jpg", true},
        {"http://172.31.255.1/a.jpg", true},
        {"http://172.32.0.1/a.jpg", false},
        {"http://192.168.1.20/a.jpg", true},
        {"http://169.254.169.254/latest", true},
        {"http://0.0.0.0/a.jpg", true},
        {"http://2130706433/a.jpg", true},
        {"http://0x7f.1/a.jpg", true},
        {"http://user:pw@127.0.0.1/a.jpg", true},
        {"http://[::1]:81/a.jpg", true},
        {"http://[fd00::5]/a.jpg", true},
        {"http://[::ffff:192.168.0.1]/a.jpg", true},
        {"http://[2001:db8::1]/a.jpg", false},
        {"http://8.8.8.8/a.jpg", false},
        {"http://g-ecx.images-amazon.com/images/G/01/x.gif", true},
        {"/music/Nova Lanterns/folder.jpg", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsRefusedPictureAddress(QString::fromUtf8(c.address)), c.refused) << c.address;
}

TEST(PictureAddresses, TheTestSeamOpensOneHostAndPort)
{
    inet::AllowInternalHostForTests(QStringLiteral("localhost:5555"));
    EXPECT_FALSE(IsRefusedPictureAddress(QStringLiteral("http://localhost:5555/a.jpg")));
    EXPECT_TRUE(IsRefusedPictureAddress(QStringLiteral("http://localhost:5556/a.jpg")));
    EXPECT_TRUE(IsRefusedPictureAddress(QStringLiteral("http://127.0.0.1:5555/a.jpg")));
    EXPECT_TRUE(IsRefusedPictureAddress(QStringLiteral("http://localhost/a.jpg")));
    // Withdraws the exception, which outlives the call that set it; left in place it would carry
    // over into later tests of the same process.
    inet::AllowInternalHostForTests(QString());
    EXPECT_TRUE(IsRefusedPictureAddress(QStringLiteral("http://localhost:5555/a.jpg")));
}

TEST(CandidateRanking, Ratios)
{
    EXPECT_DOUBLE_EQ(MaxMinRatio(2, 8), 4.0);
    EXPECT_DOUBLE_EQ(MaxMinRatio(8, 2), 4.0);
    EXPECT_DOUBLE_EQ(MinMaxRatio(254, 300), 254.0 / 300);
    EXPECT_DOUBLE_EQ(MinMaxRatio(300, 254), 254.0 / 300);
    // Two zero sides give 0.0 and not the NaN that dividing 0.0 by 0.0 would produce.
    EXPECT_DOUBLE_EQ(MinMaxRatio(0, 0), 0.0);
}

// Sets just the numbers that ranking needs: a stream length without meaningful content, and
// picture sizes without pixels. The extension matters, since file weights are scaled by picture
// type, so the name goes into both the address and the file name.
std::unique_ptr<TStreamBitmapPair> decoded(const char* fileName, int width, int height, qint64 bytes)
{
    auto c = std::make_unique<TStreamBitmapPair>(QStringLiteral("http://x/") + QLatin1String(fileName),
                                                 QStringLiteral("google"), std::make_unique<TMemoryStream>(),
                                                 QLatin1String(fileName));
    c->Stream->SetSize(bytes);
    c->Bitmap = std::make_unique<TBitmap32>();
    c->Bitmap->PictureWidth = width;
    c->Bitmap->PictureHeight = height;
    return c;
}

TEST(CandidateRanking, LargerPicturesThenHeavierFiles)
{
    struct Case {
        const char* name;
        std::unique_ptr<TStreamBitmapPair> a;
        std::unique_ptr<TStreamBitmapPair> b;
        int sign;  // of CompareCandidates(a, b)
    };
    // A negative sign puts a first. 200x400 and 300x300 both have sides adding up to 600, but the
    // square has the larger area, 90,000 against 80,000. The PNG of 150,000 bytes counts as
    // 100,000: it loses to a JPEG of 120,000 and beats one of 60,000. The GIF of 400,000 also
    // counts as 100,000 and so loses to 100,001 by a single byte.
    Case cases[] = {
        {"larger sides first", decoded("a.jpg", 500, 500, 10), decoded("b.jpg", 400, 400, 90000), -1},
        {"square before oblong of equal sides", decoded("a.jpg", 200, 400, 9000),
         decoded("b.jpg", 300, 300, 9000), 1},
        {"png weighs two thirds", decoded("a.png", 300, 300, 150000), decoded("b.jpg", 300, 300, 120000), 1},
        {"png clearly heavier", decoded("a.png", 300, 300, 150000), decoded("b.jpg", 300, 300, 60000), -1},
        {"gif weighs a quarter", decoded("a.gif", 300, 300, 400000), decoded("b.jpg", 300, 300, 100001), 1},
        {"same area and weight", decoded("a.jpg", 300, 300, 5000), decoded("b.jpg", 300, 300, 5000), 0},
    };
    for (Case& c : cases) {
        // Reduced to its sign below, so the cases do not depend on how large a positive or
        // negative number the comparison returns.
        const int result = CompareCandidates(*c.a, *c.b);
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.name;
    }
    // The weighting in numbers: a PNG of 150,000 bytes against a JPEG of 100,000.
    auto png = decoded("a.png", 300, 300, 150000);
    auto jpeg = decoded("b.jpg", 300, 300, 100000);
    EXPECT_EQ(CompareCandidates(*png, *jpeg), 0);
}

TEST(CandidateScreening, SmallAndOblongPictures)
{
    struct Case {
        int width;
        int height;
        bool kept;
    };
    // Two limits are pinned from both sides. For shape, 254 / 300 is 0.847 and goes, while 256 /
    // 300 is 0.853 and stays, whichever side is longer. For size, 150x150 stays, and 150x149 goes
    // although it is nearly square, so one side below 150 is enough to drop a picture.
    const Case cases[] = {
        {300, 254, false}, {300, 256, true}, {256, 300, true},  {149, 149, false},
        {150, 150, true},  {59, 59, false},  {150, 149, false},
    };
    for (const Case& c : cases) {
        TCandidateList list;
        list.push_back(withBytes(QStringLiteral("/a/folder.png"), QStringLiteral("picdir"),
                                 pictureBytes(c.width, c.height, "PNG", 0xff336699)));
        RemoveSmallPictures(list);
        EXPECT_EQ(list.size(), c.kept ? 1u : 0u) << c.width << "x" << c.height;
    }
    TCandidateList broken;
    // These bytes are no image in any format, so no sizes can be read from them; such a candidate
    // must be dropped, not kept with unknown sizes.
    broken.push_back(withBytes(QStringLiteral("/a/x.jpg"), QStringLiteral("picdir"), QByteArray(4000, 'x')));
    RemoveSmallPictures(broken);
    EXPECT_TRUE(broken.empty());
}

TEST(CandidateScreening, DeletedAndDuplicateBytes)
{
    const QByteArray red = pictureBytes(200, 200, "PNG", 0xffff0000);
    const QByteArray green = pictureBytes(200, 200, "PNG", 0xff00ff00);
    const QByteArray blue = pictureBytes(200, 200, "PNG", 0xff0000ff);
    // Red comes twice, under different addresses and tags. The duplicate is found by its bytes,
    // and the one earlier in the list stays.
    TCandidateList list;
    list.push_back(withBytes(QStringLiteral("http://a.example/1.png"), QStringLiteral("google"), red));
    list.push_back(withBytes(QStringLiteral("http://b.example/2.png"), QStringLiteral("amazon"), green));
    list.push_back(withBytes(QStringLiteral("http://c.example/3.png"), QStringLiteral("buy"), red));
    list.push_back(withBytes(QStringLiteral("http://d.example/4.png"), QStringLiteral("discogs"), blue));
    // The checksums go into the vault file names below, so they are taken while the list still has
    // all four entries at these indexes.
    const quint32 blueCrc = list[3]->GetCrc();
    const quint32 greenCrc = list[1]->GetCrc();
    // The deleted file was saved from old.png, yet it removes 4.png: the match rests on the
    // picture data in the name, not on the address. Green is in the vault too, but outside the
    // deleted folder, so it stays in the list.
    const QStringList vault {
        QStringLiteral("/i/a/b/vault/deleted/")
            + TFullImageManager::MakePairFileName(QStringLiteral("http://d.example/old.png"), 4, blueCrc, 200,
                                                  200, 90),
        QStringLiteral("/i/a/b/vault/")
            + TFullImageManager::MakePairFileName(QStringLiteral("http://b.example/2.png"), 7, greenCrc, 200,
                                                  200, 90),
    };
    RemoveDeletedAndDuplicates(list, &vault);
    EXPECT_EQ(
        addressesOf(list),
        (QStringList {QStringLiteral("http://a.example/1.png"), QStringLiteral("http://b.example/2.png")}));
}

// A similarity table by the candidates' addresses (symmetric; 0 when not given), and the
// quick and full forms told apart where a case needs it.
class SimilarityTable {
public:
    void set(const char* a, const char* b, double value) { values_[key(a, b)] = value; }
    void setFull(const char* a, const char* b, double value) { full_[key(a, b)] = value; }
    // The returned function holds a pointer to this table, so the table must outlive each use of
    // it. A full query takes the full value if there is one and otherwise the plain value; a quick
    // query never sees full values. A pair given through setFull alone therefore rates 0.0 when
    // asked quickly.
    TCandidateSimilarity function()
    {
        return [this](TStreamBitmapPair& a, TStreamBitmapPair& b, bool quick) {
            const auto k = key(a.Address.toStdString(), b.Address.toStdString());
            if (!quick && full_.count(k))
                return full_[k];
            return values_.count(k) ? values_[k] : 0.0;
        };
    }

private:
    // Puts the smaller address first, so that ("odd", "a") and ("a", "odd") reach the same entry
    // and the caller's argument order does not matter.
    static std::pair<std::string, std::string> key(std::string a, std::string b)
    {
        return a < b ? std::make_pair(a, b) : std::make_pair(b, a);
    }
    std::map<std::pair<std::string, std::string>, double> values_;
    std::map<std::pair<std::string, std::string>, double> full_;
};

// The bytes are no decodable image, so an empty similarity picture is put in place by hand and the
// ratings come from the table. With the default length all these candidates have equal sizes and
// contents.
std::unique_ptr<TStreamBitmapPair> thumbed(const char* address, const char* tag, int bytes = 1000)
{
    auto c = withBytes(QLatin1String(address), QLatin1String(tag), QByteArray(bytes, 'p'));
    c->SimilarityPicture = std::make_unique<TBitmap32>();
    return c;
}

TEST(VisualConsensus, OutlierOfAnAgreeingSet)
{
    TCandidateList list;
    list.push_back(thumbed("a", "google"));
    list.push_back(thumbed("b", "google"));
    list.push_back(thumbed("c", "google"));
    list.push_back(thumbed("d", "google"));
    list.push_back(thumbed("odd", "buy"));
    // The plain means over the other four are 0.7525 for a, 0.675 for b, 0.7575 for c and 0.7075
    // for d. So c has the highest mean, yet a becomes the reference, which shows that the mean
    // alone does not decide.
    SimilarityTable table;
    table.set("a", "b", 0.9);
    table.set("a", "c", 0.95);
    table.set("a", "d", 0.86);
    table.set("b", "c", 0.88);
    table.set("b", "d", 0.72);
    table.set("c", "d", 0.8);
    table.set("a", "odd", 0.3);
    table.set("b", "odd", 0.2);
    table.set("c", "odd", 0.4);
    table.set("d", "odd", 0.45);
    TCandidateList rejected;
    // Three close pairs of "a" make a consensus although the mean stays below 0.8.
    EXPECT_EQ(RemoveOutlierPictures(list, rejected, nullptr, table.function()), 4);
    EXPECT_EQ(addressesOf(rejected), QStringList {QStringLiteral("odd")});
    // The returned 4 is the number left in the list. Each score is the similarity to the reference
    // a, which itself gets 1.0. The rejected candidate is moved to the other list and lives on
    // there.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_DOUBLE_EQ(list[0]->Score, 1.0);
    EXPECT_DOUBLE_EQ(list[1]->Score, 0.9);
    EXPECT_DOUBLE_EQ(list[2]->Score, 0.95);
    EXPECT_DOUBLE_EQ(list[3]->Score, 0.86);
}

TEST(VisualConsensus, WithoutConsensusAnUntrustedBestGivesWay)
{
    // The same pictures with one close pair fewer: the shop's picture becomes the reference.
    TCandidateList list;
    list.push_back(thumbed("a", "google"));
    list.push_back(thumbed("b", "google"));
    list.push_back(thumbed("c", "google"));
    list.push_back(thumbed("odd", "buy"));
    SimilarityTable table;
    table.set("a", "b", 0.9);
    table.set("a", "c", 0.95);
    table.set("b", "c", 0.88);
    // The pairs of odd with b and c are not set and so rate 0.0. Once odd is the reference, a at
    // 0.3 and the other two at 0.0 all fall out, leaving a single picture.
    table.set("a", "odd", 0.3);
    TCandidateList rejected;
    EXPECT_EQ(RemoveOutlierPictures(list, rejected, nullptr, table.function()), 1);
    EXPECT_EQ(addressesOf(list), QStringList {QStringLiteral("odd")});
    EXPECT_EQ(rejected.size(), 3u);
}

TEST(VisualConsensus, DisagreementFallsBackToATrustedSource)
{
    TCandidateList list;
    list.push_back(thumbed("g1", "google"));
    list.push_back(thumbed("shop", "amazon"));
    list.push_back(thumbed("folder", "picdir"));
    list.push_back(thumbed("g2", "google"));
    SimilarityTable table;
    table.set("g1", "g2", 0.6);
    table.set("g1", "shop", 0.6);
    table.set("g1", "folder", 0.3);
    table.set("shop", "folder", 0.2);
    table.set("g2", "shop", 0.1);
    // The scores against the reference come from the full form. By the quick values of 0.3, 0.2
    // and 0.0 the folder's picture would stand alone, but by these g2 at 0.75 and shop at 0.7 stay
    // and g1 at 0.69 goes.
    table.setFull("folder", "g2", 0.75);
    table.setFull("folder", "g1", 0.69);
    table.setFull("folder", "shop", 0.7);
    TCandidateList rejected;
    EXPECT_EQ(RemoveOutlierPictures(list, rejected, nullptr, table.function()), 3);
    // The album folder's picture ranks first of the trusted sources, though listed after the shop.
    EXPECT_EQ(addressesOf(list),
              (QStringList {QStringLiteral("shop"), QStringLiteral("folder"), QStringLiteral("g2")}));
    // The score of 1.0 marks the folder's picture as the reference. It keeps its place in the list
    // and is not moved to the front.
    EXPECT_DOUBLE_EQ(list[1]->Score, 1.0);
    EXPECT_EQ(addressesOf(rejected), QStringList {QStringLiteral("g1")});
}

TEST(VisualConsensus, NoTrustedSourceLeavesAllAlone)
{
    TCandidateList list;
    list.push_back(thumbed("g1", "google"));
    list.push_back(thumbed("g2", "google"));
    // A picture tagged musicfile does not serve as the reference to fall back on. With none
    // chosen, nothing is rejected and the scores stay at 0.0.
    list.push_back(thumbed("m", "musicfile"));
    SimilarityTable table;
    table.set("g1", "g2", 0.1);
    TCandidateList rejected;
    EXPECT_EQ(RemoveOutlierPictures(list, rejected, nullptr, table.function()), 3);
    EXPECT_TRUE(rejected.empty());
    for (const auto& c : list)
        EXPECT_EQ(c->Score, 0.0);
}

TEST(VisualConsensus, NearCopiesDoNotVote)
{
    // Every pair a near copy of the same size: nobody votes, and the first stands for all.
    TCandidateList list;
    list.push_back(thumbed("x", "google"));
    list.push_back(thumbed("y", "google"));
    SimilarityTable table;
    table.set("x", "y", 1.0);
    TCandidateList rejected;
    EXPECT_EQ(RemoveOutlierPictures(list, rejected, nullptr, table.function()), 2);
    EXPECT_DOUBLE_EQ(list[0]->Score, 1.0);
    // This 1.0 is y's table value against x, so a score of 1.0 does not by itself single out the
    // reference.
    EXPECT_DOUBLE_EQ(list[1]->Score, 1.0);
}

TEST(VisualConsensus, HighScorersPushOutTheLowOne)
{
    // The low picture at 0.75 stays beside four high scorers and goes beside five, the reference
    // being counted among them. Its own score is the same in both rounds, so the number of high
    // scorers makes the difference.
    for (int highScorers : {4, 5}) {
        TCandidateList list;
        list.push_back(thumbed("ref", "picdir"));
        SimilarityTable table;
        // Four names are enough, since the reference is the fifth high scorer. The others score
        // (3.8 - 1) / 3 = 0.933 in the first round and (4.75 - 1) / 4 = 0.9375 in the second.
        const char* names[] = {"h1", "h2", "h3", "h4"};
        // With the reference at 1.0 the high scorers average 0.95.
        const double others = (0.95 * highScorers - 1.0) / (highScorers - 1);
        for (int i = 0; i < highScorers - 1; ++i) {
            list.push_back(thumbed(names[i], "google"));
            table.setFull("ref", names[i], others);
        }
        list.push_back(thumbed("low", "google"));
        table.setFull("ref", "low", 0.75);
        // Points at the candidate itself and not at its slot in the list, so it stays valid when
        // entries move, as long as this candidate is not destroyed.
        TStreamBitmapPair* reference = list[0].get();
        reference->Score = 1.0;
        TCandidateList rejected;
        RemoveOutlierPictures(list, rejected, reference, table.function());
        EXPECT_EQ(rejected.size(), highScorers == 5 ? 1u : 0u) << highScorers;
        // Both rounds end with five pictures: four high scorers and the low one, or five high
        // scorers without it.
        EXPECT_EQ(list.size(), size_t(highScorers + (highScorers == 5 ? 0 : 1))) << highScorers;
    }
}

// Diagonal stripes of one colour pair: the same pattern at another size is the same picture.
QByteArray stripes(int size, QRgb a, QRgb b)
{
    QImage image(size, size, QImage::Format_RGB32);
    // Dividing by the size scales the pattern with the picture: along a row a stripe is size / 8
    // pixels wide, and there are 16 stripes at any size used here. At 200, x + y = 24 gives 192 /
    // 200 = 0 and colour b, while 25 gives 1 and colour a.
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x)
            image.setPixel(x, y, ((x + y) * 8 / size) % 2 ? a : b);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TEST(VisualConsensus, RealPicturesAgainstTheOddOneOut)
{
    TCandidateList list;
    int n = 0;
    // Three sizes give three different files, so their agreement has to come from what the
    // pictures show and not from equal bytes.
    for (int size : {200, 240, 280}) {
        list.push_back(withBytes(QStringLiteral("http://s.example/%1.png").arg(n++), QStringLiteral("google"),
                                 stripes(size, 0xffcc2222, 0xffeeeeee)));
    }
    QImage flat(220, 220, QImage::Format_RGB32);
    flat.fill(0xff1030a0);
    // The painter is a temporary and ends with this statement, so the drawing is finished before
    // the image is saved.
    QPainter(&flat).fillRect(40, 40, 140, 140, QColor(0xff, 0xd0, 0x10));
    QByteArray odd;
    QBuffer buffer(&odd);
    buffer.open(QIODevice::WriteOnly);
    flat.save(&buffer, "PNG");
    list.push_back(withBytes(QStringLiteral("http://s.example/odd.png"), QStringLiteral("google"), odd));
    for (const auto& c : list)
        ASSERT_TRUE(c->LoadImage());
    TCandidateList rejected;
    // This overload is given no similarity function, so the ratings come from the pictures loaded
    // above.
    EXPECT_EQ(RemoveOutlierPictures(nullptr, list, rejected, nullptr), 3);
    EXPECT_EQ(addressesOf(rejected), QStringList {QStringLiteral("http://s.example/odd.png")});
}

// The steps that ask the web, against the loopback fake as the proxy of the real host names.
class CandidateFetching : public OnlineTest {
protected:
    void SetUp() override
    {
        OnlineTest::SetUp();
        // Saved before SetFolder below, so that TearDown can put the global folder back; otherwise
        // later tests would work in this test's folder.
        saved_ = gImagesDir;
        // The test's name is part of the path, so files written by one test cannot turn up in
        // another's album or vault.
        root_ = zv::test::TempEnv::root() + QStringLiteral("/fetch-")
            + QString::fromUtf8(testing::UnitTest::GetInstance()->current_test_info()->name());
        TFullImageManager::SetFolder(root_ + QStringLiteral("/Images"));
        album_.Artist = QStringLiteral("Nova Lanterns");
        album_.Title = QStringLiteral("Paper Moon");
        album_.Folder = root_ + QStringLiteral("/music/Paper Moon");
        // Creates the missing parents as well. The vault folder is not made here; a test that
        // needs one creates it.
        QDir().mkpath(album_.Folder);
    }
    void TearDown() override
    {
        gImagesDir = saved_;
        OnlineTest::TearDown();
    }
    void serveBytes(const char* path, const QByteArray& body) { server_.serve(QByteArray(path), body); }
    // The body is as long as the header says, so a size query and a full download agree. A length
    // of "0" gives an empty body.
    void serveLength(const char* path, const QByteArray& length)
    {
        zv::test::FakeReply reply;
        reply.addHeader("Content-Length", length);
        reply.body = QByteArray(length.toInt(), 'z');
        server_.serve(QByteArray(path), reply);
    }
    // Leaves out the host, so requests for the same path on two hosts look alike here. A test
    // about which hosts were asked has to read the requests itself.
    QStringList pathsAsked() const
    {
        QStringList paths;
        for (const auto& request : server_.requests())
            paths.append(QString::fromUtf8(request.method + ' ' + request.path));
        return paths;
    }
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = JoinPath(album_.Folder, name);
        QFile file(path);
        // An EXPECT, because the fatal ASSERT macros can only be used in functions returning void.
        // The file is flushed and closed when it goes out of scope, so the caller gets the path of
        // a complete file.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QString saved_;
    QString root_;
    TAlbum album_;
};

TEST_F(CandidateFetching, QueryPagesWithoutReplyAreDropped)
{
    serveBytes("/q1", "<html>results</html>");
    // A reply with an empty body counts as no reply, and its candidate is dropped.
    serveBytes("/q2", "");
    TCandidateList list;
    list.push_back(web(QStringLiteral("http://shop.example/q1"), QStringLiteral("buy")));
    list.push_back(web(QStringLiteral("http://shop.example/q2"), QStringLiteral("emusic")));
    // With 1 as the second argument the reply is taken as a page and lands in PageText. The
    // picture tests pass 2 and find the bytes in Stream.
    FetchCandidates(list, 1, nullptr, &album_);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->PageText, QStringLiteral("<html>results</html>"));
}

TEST_F(CandidateFetching, EqualSizesKeepOne)
{
    struct Case {
        const char* name;
        QStringList order;  // tags of two candidates of the same size
        QStringList kept;
    };
    // Whichever comes first, the image search result gives way to the shop's picture or the
    // album's own file, so list order does not decide here.
    const Case cases[] = {
        {"image search first",
         {QStringLiteral("google"), QStringLiteral("amazon")},
         {QStringLiteral("amazon")}},
        {"shop first", {QStringLiteral("amazon"), QStringLiteral("google")}, {QStringLiteral("amazon")}},
        {"file first", {QStringLiteral("picdir"), QStringLiteral("google")}, {QStringLiteral("picdir")}},
        {"web first", {QStringLiteral("google"), QStringLiteral("picdir")}, {QStringLiteral("picdir")}},
    };
    serveLength("/same.jpg", "5000");
    serveLength("/same2.jpg", "5000");
    // Filled with a different letter than the served bodies, so the length of 5000 is all that the
    // file and the web picture have in common.
    const QString file = writeFile(QStringLiteral("folder.jpg"), QByteArray(5000, 'f'));
    for (const Case& c : cases) {
        TCandidateList list;
        int n = 0;
        for (const QString& tag : c.order) {
            // The first candidate becomes pics0.example/same.jpg and the second
            // pics1.example/same2.jpg. Host and path both differ, so the pair cannot be merged as
            // one address. The counter also advances for a file, which is why a web picture in
            // second place asks for same2.jpg.
            const QString address = tag == u"picdir" ? file
                                                     : QStringLiteral("http://pics%1.example/same%2.jpg")
                                                           .arg(n)
                                                           .arg(n == 0 ? QString() : QString::number(n + 1));
            list.push_back(web(address, tag));
            ++n;
        }
        ScreenCandidateUrls(list);
        QStringList kept;
        for (const auto& candidate : list)
            kept.append(candidate->SourceTag);
        EXPECT_EQ(kept, c.kept) << c.name;
    }
}

TEST_F(CandidateFetching, RefusedAndEmptyAddressesNeverFetched)
{
    serveLength("/zero.jpg", "0");
    serveLength("/big.jpg", "9000");
    TCandidateList list;
    list.push_back(web(QStringLiteral("http://pics.example/zero.jpg"), QStringLiteral("google")));
    // Uses the fake server's real port, so a request would be answered with 9000 bytes; nothing
    // but the refusal keeps this candidate out.
    list.push_back(
        web(QStringLiteral("http://127.0.0.1:%1/big.jpg").arg(server_.port()), QStringLiteral("google")));
    list.push_back(web(QStringLiteral("http://g-ecx.images-amazon.com/big.jpg"), QStringLiteral("amazon")));
    list.push_back(web(QStringLiteral("http://pics.example/big.jpg"), QStringLiteral("google")));
    // The same address as the one before except for the letter case of scheme and host. The two
    // are merged, and the spelling listed first stays.
    list.push_back(web(QStringLiteral("HTTP://PICS.example/big.jpg"), QStringLiteral("google")));
    ScreenCandidateUrls(list);
    EXPECT_EQ(addressesOf(list), QStringList {QStringLiteral("http://pics.example/big.jpg")});
    EXPECT_EQ(list[0]->Size, 9000);
    // The refused hosts were never asked, not even for their sizes.
    QStringList asked;
    for (const auto& request : server_.requests())
        asked.append(QString::fromUtf8(request.host + request.path));
    // Sorted because the order of the size queries is not part of what is tested. With one entry
    // for big.jpg, the list also shows that the second spelling caused no query of its own.
    asked.sort();
    EXPECT_EQ(
        asked,
        (QStringList {QStringLiteral("pics.example/big.jpg"), QStringLiteral("pics.example/zero.jpg")}));
}

TEST_F(CandidateFetching, DownloadsNeedThreeKilobytes)
{
    // The limit is 3 * 1024 = 3072 bytes and is inclusive: 3071 goes and 3072 stays. Neither body
    // is an image, so this step judges by length and leaves decoding to later ones.
    serveBytes("/short.jpg", QByteArray(3071, 'a'));
    serveBytes("/enough.jpg", QByteArray(3072, 'b'));
    TCandidateList list;
    list.push_back(web(QStringLiteral("http://pics.example/short.jpg"), QStringLiteral("google")));
    list.push_back(web(QStringLiteral("http://pics.example/enough.jpg"), QStringLiteral("google")));
    FetchCandidates(list, 2, nullptr, &album_);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->Address, QStringLiteral("http://pics.example/enough.jpg"));
    EXPECT_EQ(list[0]->Stream->ContentSize(), 3072);
}

TEST_F(CandidateFetching, FileNamesComeFromTheStoreNeverFromTheAddress)
{
    serveBytes("/cover.php", QByteArray(4000, 'c'));
    serveBytes("/scan.PNG", QByteArray(4000, 'd'));
    TCandidateList list;
    list.push_back(web(QStringLiteral("http://pics.example/cover.php?x=../a"), QStringLiteral("google")));
    list.push_back(web(QStringLiteral("http://pics.example/scan.PNG"), QStringLiteral("google")));
    FetchCandidates(list, 2, nullptr, &album_);
    ASSERT_EQ(list.size(), 2u);
    const QString store = TFullImageManager::AlbumStoreFolder(&album_);
    // The folder and the base name come from the album's store, and the address contributes at
    // most the picture type. An extension that is no picture type, such as .php, becomes .jpg, and
    // .PNG is written in lower case. Nothing of the query, with its "../", reaches the path.
    EXPECT_EQ(list[0]->FileName, JoinPath(store, QStringLiteral("front.jpg")));
    EXPECT_EQ(list[1]->FileName, JoinPath(store, QStringLiteral("front.png")));
}

TEST_F(CandidateFetching, VaultFilesSpareDownloads)
{
    const QString vault = TFullImageManager::VaultFolder(&album_);
    QDir().mkpath(vault + QStringLiteral("/deleted"));
    const QString kept = QStringLiteral("http://pics.example/kept.jpg");
    const QString gone = QStringLiteral("http://pics.example/gone.jpg");
    const QByteArray keptBytes(5000, 'k');
    // Both files get the same made-up checksum and sizes, which do not describe their bytes, so
    // the address in the name is what ties a file to its candidate.
    auto vaultFile = [&](const QString& folder, const QString& address, const QByteArray& bytes) {
        const QString path
            = JoinPath(folder, TFullImageManager::MakePairFileName(address, 8, 1234, 300, 300, 80));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    };
    vaultFile(vault, kept, keptBytes);
    vaultFile(vault + QStringLiteral("/deleted"), gone, QByteArray(6000, 'g'));
    serveBytes("/fresh.jpg", QByteArray(4000, 'f'));
    // The list must hold the deleted files as well; without them gone.jpg would look like a
    // picture not seen before.
    const QStringList files = TFullImageManager::VaultFileList(&album_, true);
    ASSERT_EQ(files.size(), 2);
    TCandidateList list;
    list.push_back(web(kept, QStringLiteral("google")));
    list.push_back(web(gone, QStringLiteral("google")));
    list.push_back(web(QStringLiteral("http://pics.example/fresh.jpg"), QStringLiteral("google")));
    for (const auto& c : list)
        c->Size = 1;
    FetchCandidates(list, 2, &files, &album_);
    EXPECT_EQ(addressesOf(list), (QStringList {kept, QStringLiteral("http://pics.example/fresh.jpg")}));
    // Neither kept.jpg nor gone.jpg is set up on the server, so these 5000 bytes can only have
    // come from the vault file.
    EXPECT_EQ(QByteArray(list[0]->Stream->Memory(), int(list[0]->Stream->ContentSize())), keptBytes);
    // One request in all: the kept picture was read from disk, and the deleted one was dropped
    // without being asked for.
    EXPECT_EQ(pathsAsked(), QStringList {QStringLiteral("GET /fresh.jpg")});
}

}  // namespace
