#include "foundation/process/environment.h"
#include "online/gui/similar_artists.h"
#include "online/services/service_hosts.h"
#include "online/services/similar_list.h"
#include "tests/online/online_fixture.h"
#include "tests/support/browser_filter_host.h"
#include "theater/views/nav_history_item.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// A window that loads similar-artists lists as the seam does by default, through the process's
// similar-artists service, while it keeps the rest of the host.
class ServiceWindow final : public zv::test::BrowserFilterHost {
public:
    ServiceWindow() : BrowserFilterHost({}) {}
    void LoadSimilarArtists(const QString& Artist) override { TNavHistoryWindow::LoadSimilarArtists(Artist); }
};

class NavHistorySimilarArtists : public OnlineTest {
protected:
    void SetUp() override
    {
        OnlineTest::SetUp();
        gServiceApiHost = QStringLiteral("http://api.service.example");
        gLastFmDir = cacheDir_ + QStringLiteral("-lastfm");
        QDir().mkpath(gLastFmDir);
        // The process's service keeps the artist an earlier test chose, which would answer the
        // first load at once.
        gSimilarArtists.Clear();
    }
    void TearDown() override
    {
        gSimilarArtists.Clear();
        QDir(gLastFmDir).removeRecursively();
        gLastFmDir.clear();
        OnlineTest::TearDown();
    }

    int requestsFor(const QByteArray& path) const
    {
        int count = 0;
        for (const auto& request : server_.requests())
            count += request.path == path ? 1 : 0;
        return count;
    }
};

// Stepping back to a state that showed an artist's similar artists loads that artist's list
// into the service the similar-artists filter and order read: fetched once, then from the cache.
TEST_F(NavHistorySimilarArtists, RestoringASimilarArtistsStateLoadsTheArtistsList)
{
    const QString artist = QStringLiteral("Harbour Lights");
    const QByteArray path = "/1.0/artist/Harbour%20Lights/similar.txt";
    // Long enough for the service to keep it (a cache file of under 100 bytes is fetched again).
    const QByteArray list = "100,Tin Harbour\n87.5,Paper Boats\n12,Quiet Band\n9,Far Away Choir\n"
                            "8,Distant Relatives\n7,Northern Stations\n";
    server_.serve(path, list);
    server_.serve("/1.0/artist/Paper%20Boats/similar.txt", list);
    ServiceWindow window;
    TNavHistoryItem item(window, QString(), false);
    item.SimilarOn = true;
    item.SimilarArtist = artist;
    ASSERT_TRUE(item.ApplyToBrowser(false));

    EXPECT_EQ(requestsFor(path), 1);
    EXPECT_EQ(gSimilarArtists.CurrentArtist(), artist);
    ASSERT_FALSE(gSimilarArtists.SimilarList().isEmpty());
    EXPECT_EQ(gSimilarArtists.SimilarList().first().key, SimilarArtistKey(QStringLiteral("Tin Harbour")));
    EXPECT_TRUE(QFile::exists(TSimilarArtists::GetSimilarFile(artist)));
    EXPECT_TRUE(window.similar.Enabled);
    EXPECT_EQ(window.similar.Artist, artist);

    // Another artist, then back: the list comes from the cache file.
    TNavHistoryItem other(window, QString(), false);
    other.SimilarOn = true;
    other.SimilarArtist = QStringLiteral("Paper Boats");
    other.ApplyToBrowser(false);
    EXPECT_EQ(gSimilarArtists.CurrentArtist(), QStringLiteral("Paper Boats"));
    item.ApplyToBrowser(true);
    EXPECT_EQ(requestsFor(path), 1);
    EXPECT_EQ(gSimilarArtists.CurrentArtist(), artist);
}

}  // namespace
