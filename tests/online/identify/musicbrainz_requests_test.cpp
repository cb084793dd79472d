/*
 * Compares the addresses built for release search, track search and release detail with their
 * exact texts, then reads built addresses back with QUrlQuery. No request is sent. The builders
 * take the host from the global settings, which the fixture replaces for each test.
 */
#include "foundation/text/matching_keys.h"
#include "online/identify/musicbrainz_requests.h"
#include "online/identify/musicbrainz_settings.h"

#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

// The album lookup's addresses: a tag text never adds, ends or changes a query item.

namespace {

const QString kHost = QStringLiteral("http://mb.test");

class MusicBrainzRequests : public testing::Test {
protected:
    // The old host is saved before it is overwritten and put back in TearDown, which also runs
    // after a failed check, so other tests see the settings unchanged.
    void SetUp() override
    {
        saved_ = gMetaBrainzSettings.MusicBrainzHost;
        gMetaBrainzSettings.MusicBrainzHost = kHost;
    }
    void TearDown() override { gMetaBrainzSettings.MusicBrainzHost = saved_; }

private:
    QString saved_;
};

TEST_F(MusicBrainzRequests, AddressesOfTheAlbumLookup)
{
    struct TCase {
        QString Url;
        const char* Expected;
    };
    // The table is built inside the test because the builders need the host that SetUp has set. A
    // "+" in a lookup text already stands for a blank and stays. Empty texts and a duration of 0
    // drop their item. In the release id "/" becomes %2F, so it cannot add a path step.
    for (const TCase& c : {
             TCase {ReleaseSearchUrl(QStringLiteral("Nova+Lanterns"), QStringLiteral("Harbour+Songs")),
                    "/ws/1/release/?type=xml&limit=50&title=Harbour+Songs&artist=Nova+Lanterns"},
             TCase {ReleaseSearchUrl(QStringLiteral("A&B#C%D?E=F"), {}),
                    "/ws/1/release/?type=xml&limit=50&artist=A%26B%23C%25D%3FE%3DF"},
             TCase {ReleaseSearchUrl({}, QStringLiteral("Caf\u00e9")),
                    "/ws/1/release/?type=xml&limit=50&title=Caf%C3%A9"},
             TCase {
                 TrackSearchUrl(QStringLiteral("Nova"), QStringLiteral("Paper+Moon"), 215300),
                 "/ws/1/track/?type=xml&limit=50&artist=Nova&title=Paper+Moon&duration=215300&inc=releases"},
             TCase {TrackSearchUrl({}, QStringLiteral("a&inc=x"), 0),
                    "/ws/1/track/?type=xml&limit=50&title=a%26inc%3Dx&inc=releases"},
             TCase {ReleaseDetailUrl(QStringLiteral("5d2f/../x?y")),
                    "/ws/1/release/5d2f%2F..%2Fx%3Fy?type=xml&inc=tracks+release-events+artist"},
         }) {
        EXPECT_EQ(c.Url, kHost + QLatin1String(c.Expected));
    }
}

TEST_F(MusicBrainzRequests, LookupTextsOfHostileTagsStayOneItemEach)
{
    for (const QString& artist : {QStringLiteral("Simon & Garfunkel"), QStringLiteral("#1 Hits? =100%"),
                                  QStringLiteral("AC/DC&type=html")}) {
        SCOPED_TRACE(artist.toStdString());
        // The separator and the article to drop change places between the two calls: "+" is third
        // here but fourth in MakeAlbumLookup. Both are strings, so a mix-up would compile.
        const QString artistLookup
            = MakeArtistLookup(artist, 30, QStringLiteral("+"), QStringLiteral("the "));
        const QString albumLookup = MakeAlbumLookup(artist, 30, QStringLiteral("the "), QStringLiteral("+"));
        const QUrlQuery query(QUrl(ReleaseSearchUrl(artistLookup, albumLookup)));
        QStringList keys;
        for (const auto& item : query.queryItems())
            keys.append(item.first);
        // The full list is compared: an unencoded "&type=html" would show up as one more key.
        EXPECT_EQ(keys,
                  (QStringList {QStringLiteral("type"), QStringLiteral("limit"), QStringLiteral("title"),
                                QStringLiteral("artist")}));
        EXPECT_EQ(query.queryItemValue(QStringLiteral("type")), QStringLiteral("xml"));
    }
}

}  // namespace
