// A song list while the window's album search runs: the songs that match painted first when
// the list asks for it, and the match marked in yellow in titles and artists.

#include "library/model/song.h"
#include "tests/theater/views/song_list_fixture.h"
#include "theater/views/list_metrics.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <algorithm>

namespace {

using zv::test::TextCall;
using zv::test::TextCalls;

class SongListSearchTest : public zv::test::SongListTest {
protected:
    // Morning, Night Train, Evening, Walk (by The Trains, not the album's artist), Train Song.
    void MakeSearchSongs()
    {
        const char* titles[] = {"Morning", "Night Train", "Evening", "Walk", "Train Song"};
        for (int i = 0; i < 5; ++i) {
            const QString artist = i == 3 ? QStringLiteral("The Trains") : QStringLiteral("Artist");
            songs.push_back(zv::test::AddSong(*album,
                                              zv::test::SongSpec(artist, QStringLiteral("Album"),
                                                                 QString::fromLatin1(titles[i]), i + 1,
                                                                 QStringLiteral("/music/a/%1.mp3").arg(i))));
        }
        // As the library marks a song whose artist is not its album's when it reads the song.
        songs[3]->CacheFlags |= 1;
        source.AddAlbum(album.get());
    }

    // The songs of the rows painted, top to bottom, by their row elements.
    std::vector<QString> RowTitles() const
    {
        std::vector<const TElem*> rows;
        for (const TElem* e : zv::test::RegisteredElems())
            if (e->OnMouseDown == onRow && e->Param != 0)
                rows.push_back(e);
        std::sort(rows.begin(), rows.end(),
                  [](const TElem* a, const TElem* b) { return a->Rect.Top < b->Rect.Top; });
        std::vector<QString> titles;
        for (const TElem* e : rows)
            titles.push_back(reinterpret_cast<TSong*>(e->Param)->Title());
        return titles;
    }

    // The yellow fills the paint made, as rectangles.
    std::vector<vcl::TRect> YellowFills() const
    {
        static const QRegularExpression fill(
            QStringLiteral("^FillRect\\((-?\\d+),(-?\\d+),(-?\\d+),(-?\\d+)\\) brush=0x0000FFFF$"));
        std::vector<vcl::TRect> fills;
        for (const QString& line : recorder.LinesOf(QStringLiteral("FillRect"))) {
            const QRegularExpressionMatch m = fill.match(line);
            if (m.hasMatch())
                fills.push_back(vcl::Rect(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
                                          m.captured(4).toInt()));
        }
        return fills;
    }

    const TextCall* FindText(const std::vector<TextCall>& calls, const QString& text) const
    {
        const auto found
            = std::find_if(calls.begin(), calls.end(), [&](const TextCall& c) { return c.text == text; });
        return found == calls.end() ? nullptr : &*found;
    }
};

TEST_F(SongListSearchTest, MatchesComeFirstOnlyWhileTheListAsksAndTheSearchLooksAtSongs)
{
    MakeSearchSongs();
    const std::vector<QString> inOrder {QStringLiteral("Morning"), QStringLiteral("Night Train"),
                                        QStringLiteral("Evening"), QStringLiteral("Walk"),
                                        QStringLiteral("Train Song")};
    // Titles that hold the text (in any case), and songs whose own artist holds it, keep their
    // order ahead of the rest.
    const std::vector<QString> matchesFirst {QStringLiteral("Night Train"), QStringLiteral("Walk"),
                                             QStringLiteral("Train Song"), QStringLiteral("Morning"),
                                             QStringLiteral("Evening")};
    struct Case {
        const char* name;
        bool matchesFirst;
        bool search;
        bool searchSongs;
        const char* text;
        const std::vector<QString>& rows;
    };
    const Case cases[] = {
        {"all on", true, true, true, "train", matchesFirst},
        {"list does not ask", false, true, true, "train", inOrder},
        {"no search", true, false, true, "train", inOrder},
        {"search of albums only", true, true, false, "train", inOrder},
        {"nothing matches", true, true, true, "polka", inOrder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto list = MakeRenderer();
        list->MatchesFirst = c.matchesFirst;
        window.searchActive = c.search;
        window.searchSongs = c.searchSongs;
        window.searchText = QString::fromLatin1(c.text);
        gElemManager->ResetElems(false);
        Paint(*list, vcl::Rect(0, 0, 300, 200), TRenderFlags {10});
        EXPECT_EQ(RowTitles(), c.rows);
        EXPECT_EQ(list->RowsPainted, 5);
    }
}

TEST_F(SongListSearchTest, TheMatchIsMarkedInYellowInTitlesAndArtists)
{
    MakeSearchSongs();
    auto list = MakeRenderer();
    window.searchActive = true;
    window.searchText = QStringLiteral("train");
    Paint(*list, vcl::Rect(0, 0, 300, 200), TRenderFlags {10});

    vcl::TCanvas& measure = window.offscreen.Canvas();
    measure.Font = window.scheme.clrSongs.Font;
    const auto calls = TextCalls(recorder);
    const std::vector<vcl::TRect> fills = YellowFills();
    // The text before the match, the match on its yellow box, then the rest.
    struct Case {
        const char* before;
        const char* match;
    };
    for (const Case& c : {Case {"Night ", "Train"}, Case {"", "Train"}, Case {"The ", "Train"}}) {
        SCOPED_TRACE(c.before);
        const QString before = QString::fromLatin1(c.before);
        const QString match = QString::fromLatin1(c.match);
        // The piece after the match tells the rows apart.
        const QString after = before.isEmpty() ? QStringLiteral(" Song")
            : before == QLatin1String("The ")  ? QStringLiteral("s")
                                               : QString();
        const TextCall* rest = after.isEmpty() ? nullptr : FindText(calls, after);
        const TextCall* start = before.isEmpty() ? nullptr : FindText(calls, before);
        ASSERT_TRUE(rest != nullptr || start != nullptr) << "the row's text was not split at the match";
        const int y = rest != nullptr ? rest->y : start->y;
        const auto marked = std::find_if(calls.begin(), calls.end(),
                                         [&](const TextCall& t) { return t.text == match && t.y == y; });
        ASSERT_NE(marked, calls.end());
        if (start != nullptr) {
            EXPECT_EQ(marked->x, start->x + measure.TextWidth(before));
        }
        if (rest != nullptr) {
            EXPECT_EQ(rest->x, marked->x + measure.TextWidth(match));
        }
        const vcl::TRect box = vcl::Rect(marked->x, y, marked->x + measure.TextWidth(match) + 1,
                                         y + measure.TextHeight(match) + 1);
        EXPECT_NE(std::find(fills.begin(), fills.end(), box), fills.end()) << "no yellow box under the match";
    }
    // Three matches: two titles and one artist; the other rows are drawn whole.
    EXPECT_EQ(fills.size(), 3u);
    for (const char* plain : {"Morning", "Evening", "Walk"})
        EXPECT_NE(FindText(calls, QString::fromLatin1(plain)), nullptr) << plain;
}

}  // namespace
