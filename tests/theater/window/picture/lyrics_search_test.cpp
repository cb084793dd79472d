/*
 * Drives the lyrics search against canned pages of a test server and checks what reaches the
 * lyrics store, the disk and the recorded song states. A test serves a page, runs a request
 * through searchSong or searchArtist, and reads the outcome straight away, because the host hands
 * each result back to the search within the same call. The store and the service addresses are
 * globals, so the fixture sets them before a test and puts them back or clears them afterwards.
 * The last test needs no fixture: it calls the picture address and file name functions directly.
 */
#include "library/model/song.h"
#include "online/lyrics/lyrics_sites.h"
#include "online/lyrics/lyrics_store.h"
#include "online/services/service_hosts.h"
#include "tags/facade/mp3_tag.h"
#include "tags/toolkit/track_file_info.h"
#include "tests/online/online_fixture.h"
#include "theater/window/picture/lyrics_search.h"

#include <QBuffer>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <map>

namespace {

// The window's side: results are handled at once, the song states recorded by song.
class SearchHost : public TLyricsSearchHost {
public:
    bool Closing() const override { return false; }
    void PostResult(std::unique_ptr<TLyricsRequest> request) override
    {
        // Processing inside the post means that states, store and failure count are up to date
        // when ProcessRequest returns, so the tests need no event loop.
        search->thLyricsResultProcessItem(std::move(request));
    }
    void SetSongLyricsState(TSong* song, int state) override { states[song] = state; }
    void ReloadLyricsIfPlaying(TSong*) override {}
    void ArtistTextArrived(const QString& artist, bool stored) override { arrived.append({artist, stored}); }
    void RequestRedraw() override {}

    // Filled in by the fixture's SetUp: the search is constructed with this host, so the host
    // cannot know the search at its own construction.
    TLyricsSearch* search = nullptr;
    std::map<TSong*, int> states;
    QList<std::pair<QString, bool>> arrived;
};

// Makes a distinct pointer per number, 0x1006 for song 6. No song lives there, so it can only be
// compared and used as a map key, never read through.
TSong* songNumber(int n)
{
    return reinterpret_cast<TSong*>(std::intptr_t(0x1000 + n));
}

// The colours change from pixel to pixel so that the JPEG does not shrink to almost nothing; the
// folder test requires more than 2048 bytes at a side of 120.
QByteArray jpegBytes(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x * y) % 256));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 95);
    return bytes;
}

class LyricsSearchOnTheWeb : public OnlineTest {
protected:
    void SetUp() override
    {
        OnlineTest::SetUp();
        // Site 4, for example, gets the host lyrics4.example. TearDown walks the same list of
        // sites, so a site added here has to be added there too.
        for (int site : {1, 4, 5, 6, 7, 8})
            SetLyricsSiteRoot(site, QStringLiteral("http://lyrics%1.example").arg(site));
        savedApiHost_ = gServiceApiHost;
        gServiceApiHost = QStringLiteral("http://ws.service.example");
        gLyricsStore = std::make_unique<TLyrics>(true);
        host_.search = &search_;
    }
    void TearDown() override
    {
        // The workers stop before the store goes, because a search still running could reach for
        // the global store that the next line frees.
        search_.StopWorkers();
        gLyricsStore.reset();
        gServiceApiHost = savedApiHost_;
        for (int site : {1, 4, 5, 6, 7, 8})
            SetLyricsSiteRoot(site, QString());
        OnlineTest::TearDown();
    }

    // Runs the request on the calling thread instead of queueing it. Artist and title pattern stay
    // fixed, so a test varies only the song and the album, which is what the failure count depends
    // on.
    void searchSong(int n, const QString& album)
    {
        TTrackFileInfo tag;
        tag.SetArtist(QStringLiteral("Nova Lanterns"));
        tag.SetAlbum(album);
        tag.SetTitle(QStringLiteral("Song %1").arg(n));
        auto request = std::make_unique<TLyricsRequest>();
        request->Info = TLyricsSearchInfo::CreateForTrack(songNumber(n), tag, true, true);
        search_.ProcessRequest(std::move(request));
    }

    // The folder is where a picture named on the artist's page is written; tests that look only at
    // the text pass a null string.
    void searchArtist(const QString& folder)
    {
        auto request = std::make_unique<TLyricsRequest>();
        request->Info = TLyricsSearchInfo::CreateForArtist(QStringLiteral("Nova Lanterns"), folder);
        search_.ProcessRequest(std::move(request));
    }

    // Serving the path again replaces the earlier body, which lets one test go through several
    // pages.
    void serveArtistPage(const QByteArray& body) { server_.serve("/ass/artistmetadata.php", body); }

    // Declared before search_, which is constructed with a reference to it and is destroyed first.
    SearchHost host_;
    TLyricsSearch search_ {host_};
    QString savedApiHost_;
};

}  // namespace

TEST_F(LyricsSearchOnTheWeb, AfterFiveFailuresTheRestOfTheAlbumIsNotSearched)
{
    for (int n = 1; n <= 5; ++n) {
        // Taken anew for each song, so the check proves that this very song still went out to the
        // sites and not just an earlier one.
        const int before = server_.requestCount();
        searchSong(n, QStringLiteral("First Album"));
        EXPECT_GT(server_.requestCount(), before) << n;
        EXPECT_EQ(host_.states[songNumber(n)], 2) << n;
    }
    EXPECT_EQ(search_.FailureCount(), 5);

    const int before = server_.requestCount();
    searchSong(6, QStringLiteral("First Album"));
    EXPECT_EQ(server_.requestCount(), before);  // no site asked
    EXPECT_EQ(host_.states[songNumber(6)], 0);

    // Another album starts its own count: the five failures are dropped, this song is searched and
    // fails, and the count stands at 1.
    searchSong(7, QStringLiteral("Second Album"));
    EXPECT_GT(server_.requestCount(), before);
    EXPECT_EQ(host_.states[songNumber(7)], 2);
    EXPECT_EQ(search_.FailureCount(), 1);
}

TEST_F(LyricsSearchOnTheWeb, FoundLyricsAreStoredAndClearTheFailures)
{
    searchSong(1, QStringLiteral("First Album"));
    ASSERT_EQ(search_.FailureCount(), 1);
    // The path carries artist and title with underscores for spaces. No page is served for song 1,
    // which is why it fails and leaves a count of 1 to be cleared.
    server_.serve("/api.php?artist=Nova_Lanterns&song=Song_2",
                  QByteArray(200, ' ') + "<pre>Lines of the second song</pre>");
    searchSong(2, QStringLiteral("First Album"));
    EXPECT_EQ(host_.states[songNumber(2)], 3);
    EXPECT_EQ(search_.FailureCount(), 0);
    // A newly built tag finds the lyrics, so the lookup goes by the tag's contents and not by the
    // song pointer used in the search.
    TTrackFileInfo tag;
    tag.SetArtist(QStringLiteral("Nova Lanterns"));
    tag.SetAlbum(QStringLiteral("First Album"));
    tag.SetTitle(QStringLiteral("Song 2"));
    EXPECT_TRUE(gLyricsStore->HasLyrics(tag));
}

TEST_F(LyricsSearchOnTheWeb, AnArtistTextOfFiftyCharactersIsNotStored)
{
    serveArtistPage(QByteArray(50, 'a'));
    searchArtist(QString());
    int date = 0;
    EXPECT_TRUE(gLyricsStore->GetArtistText(QStringLiteral("Nova Lanterns"), date, true).isEmpty());
    // The host hears of the artist's text in both cases; the flag beside the name says whether it
    // was stored.
    ASSERT_EQ(host_.arrived.size(), 1);
    EXPECT_FALSE(host_.arrived[0].second);

    // 26 characters and 60 more make 86, long enough to keep. The store adds the source's name at
    // the end.
    serveArtistPage("A long story of the band, " + QByteArray(60, 'b'));
    searchArtist(QString());
    const QString stored = gLyricsStore->GetArtistText(QStringLiteral("Nova Lanterns"), date, true);
    EXPECT_TRUE(stored.startsWith(QStringLiteral("A long story")));
    EXPECT_TRUE(stored.endsWith(QStringLiteral("\"last.fm\"")));
    EXPECT_TRUE(host_.arrived[1].second);
}

// A page that writes the panel's markup itself is kept as text: no kind of it can reach the panel
// as a link or a command.
TEST_F(LyricsSearchOnTheWeb, MarkupInTheArtistPageIsKeptAsText)
{
    struct Case {
        const char* name;
        QByteArray page;
        QString stored;
    };
    // The shared sentence also lifts the shortest case over the length limit: "[tag]rock[/]" has
    // 12 characters and the sentence 45, so 57 in all, where a text of 50 is refused.
    const QString tail = QStringLiteral(" and a long enough story of the band to keep.\n\r\"last.fm\"");
    const Case cases[] = {
        {"an address", "[url=http://evil.example]Click[\\url]",
         QStringLiteral("(url=http://evil.example)Click(\\url)")},
        {"a command", "[cmd=FilterSimilarSelect:X]Filter[\\cmd]",
         QStringLiteral("(cmd=FilterSimilarSelect:X)Filter(\\cmd)")},
        {"a tag", "[tag]rock[/]", QStringLiteral("(tag)rock(/)")},
        {"an artist", "[artist]Blue[/]", QStringLiteral("(artist)Blue(/)")},
        {"an artist address", "[artisturl=http://a.example]Blue[\\artisturl]",
         QStringLiteral("(artisturl=http://a.example)Blue(\\artisturl)")},
    };
    // All cases search the same artist, so each round also relies on the new text replacing the
    // one stored before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        serveArtistPage(c.page + " and a long enough story of the band to keep.");
        searchArtist(QString());
        int date = 0;
        EXPECT_EQ(gLyricsStore->GetArtistText(QStringLiteral("Nova Lanterns"), date, true), c.stored + tail);
    }
}

TEST_F(LyricsSearchOnTheWeb, TheArtistPictureOfThePageIsStoredInTheArtistsFolderOnly)
{
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("artist"));
    const QByteArray picture = jpegBytes(120);
    ASSERT_GT(picture.size(), 2048);
    // The page names the picture under /252/, yet it is served under /_/: the size part of the
    // address is exchanged before the download.
    server_.serve("/music/a/_/band.jpg", picture);
    serveArtistPage(
        "Biography of the band, long enough to keep. <img src=\"http://img.example/music/a/252/band.jpg\">");
    searchArtist(folder);
    QFile stored(folder + QStringLiteral("/band.jpg"));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), picture);

    // An address climbing out of the folder, a page for a picture, an address on this machine:
    // nothing is written anywhere but the folder's own file.
    server_.serve("/x/_/evil.jpg", picture);
    // With the last ".." exchanged for "_", the path resolves to /x/_/evil.jpg, which is served.
    // The picture is therefore fetched, but only its last name part is used, giving evil.jpg
    // inside the artist's folder.
    serveArtistPage("Biography of the band, long enough to keep. \"http://img.example/x/y/../../evil.jpg\"");
    searchArtist(folder);
    // The body is well over 4000 bytes, so it is turned away for not being a picture and not for
    // being short.
    server_.serve("/p/_/page.jpg", "<html><body>" + QByteArray(4000, 'x') + "</body></html>");
    serveArtistPage("Biography of the band, long enough to keep. \"http://img.example/p/q/page.jpg\"");
    searchArtist(folder);
    serveArtistPage("Biography of the band, long enough to keep. \"http://127.0.0.1/l/m/local.jpg\"");
    searchArtist(folder);

    QStringList written;
    // Walks the whole temporary root and not just the artist's folder, so a file written next to
    // the folder would show up in the list.
    QDirIterator it(root.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        written << QDir(root.path()).relativeFilePath(it.next());
    written.sort();
    EXPECT_EQ(written, (QStringList {QStringLiteral("artist/band.jpg"), QStringLiteral("artist/evil.jpg")}));
}

// The automatic search keeps an artist's text for the day it was fetched and asks again from
// the next day on; "Update from last.fm" asks at once.
TEST_F(LyricsSearchOnTheWeb, StoredArtistInformationIsAskedForAgainFromTheNextDay)
{
    auto tag = std::make_unique<TMP3Tag>();
    tag->SetArtist(QStringLiteral("Nova Lanterns"));
    // A real song is needed here, unlike in the searches above, because QueueArtistInfo has
    // nothing but the song to take the artist from.
    TSong song(nullptr, std::move(tag));
    EXPECT_TRUE(search_.QueueArtistInfo(&song, false)) << "nothing stored";
    gLyricsStore->AddArtistText(QStringLiteral("Nova Lanterns"),
                                QStringLiteral("Nova Lanterns are a band of four from a small harbour town."),
                                true);
    EXPECT_FALSE(search_.QueueArtistInfo(&song, false)) << "fetched today";
    EXPECT_TRUE(search_.QueueArtistInfo(&song, true)) << "asked for by the user";

    // The store as the next day reads it: the text dated the day before.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("Lyrics.mpc"));
    ASSERT_TRUE(gLyricsStore->SaveToFile(file));
    QFile stored(file);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    QByteArray bytes = stored.readAll();
    stored.close();
    const int today = TodayDayNumber();
    const QByteArray dated = "1|1|" + QByteArray::number(today) + "|";
    // Without this check a changed record layout would make the replacement below do nothing, and
    // the failure would seem to lie in the search. With day 20000 as today, the record is
    // rewritten to 19999.
    ASSERT_TRUE(bytes.contains(dated));
    bytes.replace(dated, "1|1|" + QByteArray::number(today - 1) + "|");
    ASSERT_TRUE(stored.open(QIODevice::WriteOnly | QIODevice::Truncate));
    stored.write(bytes);
    stored.close();
    ASSERT_TRUE(gLyricsStore->LoadFromFile(file));
    EXPECT_TRUE(search_.QueueArtistInfo(&song, false));
    // The workers stop while the song, a local of this test, still exists; TearDown would stop
    // them only after it is gone.
    search_.StopWorkers();
}

TEST(ArtistPicture, AddressesAndFileNames)
{
    // A numeric size part such as 126 becomes "_" and "sidebar" becomes "original";
    // SidebarPictureAddress goes the other way and puts "sidebar" in that place.
    EXPECT_EQ(ArtistPictureAddress(QStringLiteral("x <img src=\"http://h.example/a/b/126/pic.jpg\"> y")),
              QStringLiteral("http://h.example/a/b/_/pic.jpg"));
    EXPECT_EQ(ArtistPictureAddress(QStringLiteral("\"http://h.example/a/sidebar/pic.png\"")),
              QStringLiteral("http://h.example/a/original/pic.png"));
    EXPECT_EQ(ArtistPictureAddress(QStringLiteral("no picture here")), QString());
    EXPECT_EQ(SidebarPictureAddress(QStringLiteral("http://h.example/a/_/pic.jpg")),
              QStringLiteral("http://h.example/a/sidebar/pic.jpg"));
    // Percent codes are decoded before the name is cut after the last slash, so "..%2F..%2Fy.jpg"
    // ends as y.jpg. Control characters are dropped, ".." alone leaves no name, and 300 characters
    // are cut to 100.
    const std::pair<QString, QString> names[] = {
        {QStringLiteral("http://h.example/a/b.jpg"), QStringLiteral("b.jpg")},
        {QStringLiteral("http://h.example/a/../../x.jpg"), QStringLiteral("x.jpg")},
        {QStringLiteral("http://h.example/a/..%2F..%2Fy.jpg"), QStringLiteral("y.jpg")},
        {QStringLiteral("http://h.example/a/.."), QString()},
        {QStringLiteral("http://h.example/a/%01bad%0A.jpg"), QStringLiteral("bad.jpg")},
        {QStringLiteral("http://h.example/") + QString(300, QLatin1Char('n')),
         QString(100, QLatin1Char('n'))},
    };
    for (const auto& [address, name] : names)
        EXPECT_EQ(PictureFileNameOf(address), name) << address.toStdString();
    EXPECT_FALSE(IsStorablePicture("<html>not a picture</html>"));
    EXPECT_TRUE(IsStorablePicture(jpegBytes(40)));
    EXPECT_FALSE(StoreArtistPicture(QStringLiteral("file:///etc/passwd.jpg"), QStringLiteral("/tmp")));
}
