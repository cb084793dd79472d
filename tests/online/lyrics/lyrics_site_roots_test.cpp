/*
 * Checks that site roots travel between the settings section "LyricsSites" and the values the
 * searches use. Loading fills the roots from keys such as "Site7", saving writes them back, and a
 * site left without a root is never asked. Tests that send requests look at the fake server's
 * record to see which host was reached.
 */
#include "foundation/system/settings_store.h"
#include "online/http/http_client.h"
#include "online/lyrics/lyrics_sites.h"
#include "tests/online/online_fixture.h"

#include <array>

namespace {

constexpr std::array<int, 6> kSites {1, 4, 5, 6, 7, 8};

class LyricsSiteRootsTest : public OnlineTest {
protected:
    void SetUp() override
    {
        OnlineTest::SetUp();
        settings_ = std::make_unique<TkxIniFile>(gRegistryRoot);
        // Each test starts from a store without the section.
        settings_->DeleteKey(QStringLiteral("LyricsSites"));
    }

    void TearDown() override
    {
        // Roots loaded by one test would otherwise still be in force for the next, since they do
        // not belong to the fixture.
        for (int site : kSites)
            SetLyricsSiteRoot(site, QString());
        settings_.reset();
        OnlineTest::TearDown();
    }

    std::unique_ptr<TkxIniFile> settings_;
};

TEST_F(LyricsSiteRootsTest, WithoutSettingsEverySiteHasNoHostAndAsksNothing)
{
    LoadLyricsSiteRoots(*settings_);
    for (int site : kSites)
        EXPECT_EQ(LyricsSiteRoot(site), QString()) << site;
    // With all six roots empty the search has nowhere to go, so it returns no text and the server
    // sees no request.
    TkxHTTP http(5);
    int preferred = 0;
    EXPECT_EQ(http.SearchLyrics(QStringLiteral("Nova Lanterns"), {}, preferred, QStringLiteral("Paper Moon")),
              QString());
    EXPECT_EQ(server_.requestCount(), 0);
}

TEST_F(LyricsSiteRootsTest, ASavedHostRepointsItsSiteOnly)
{
    settings_->WriteSectionString(QStringLiteral("LyricsSites"), QStringLiteral("Site7"),
                                  QStringLiteral("http://moved7.example"));
    LoadLyricsSiteRoots(*settings_);
    EXPECT_EQ(LyricsSiteRoot(7), QStringLiteral("http://moved7.example"));
    // Site 6 has no key in the section, so its root stays empty although site 7 was given one.
    EXPECT_EQ(LyricsSiteRoot(6), QString());
}

TEST_F(LyricsSiteRootsTest, ARepointedSiteIsAskedAtItsNewHost)
{
    settings_->WriteSectionString(QStringLiteral("LyricsSites"), QStringLiteral("Site1"),
                                  QStringLiteral("http://moved1.example"));
    LoadLyricsSiteRoots(*settings_);
    TkxHTTP http(5);
    // No page is served and the result is ignored: only the host of the one request matters.
    SearchLyricsSite1(QStringLiteral("Nova Lanterns"), QStringLiteral("Paper Moon"), http);
    ASSERT_EQ(server_.requestCount(), 1);
    EXPECT_EQ(server_.requests().front().host, "moved1.example");
}

TEST_F(LyricsSiteRootsTest, SavedRootsLoadBackForEverySite)
{
    for (int site : kSites)
        SetLyricsSiteRoot(site, QStringLiteral("http://lyrics%1.example").arg(site));
    SaveLyricsSiteRoots(*settings_);
    // Emptying the roots between saving and loading ensures that the values compared below can
    // only have come from the settings.
    for (int site : kSites)
        SetLyricsSiteRoot(site, QString());
    LoadLyricsSiteRoots(*settings_);
    for (int site : kSites)
        EXPECT_EQ(LyricsSiteRoot(site), QStringLiteral("http://lyrics%1.example").arg(site)) << site;
}

}  // namespace
