/*
 * Builds and takes down the song list that the view tests paint, and reads back what a paint left
 * behind. SetUp installs the recorder for the canvases and makes an empty album; MakeSongs fills
 * the album and hands it to the source compilation, from which Paint draws. A test that wants only
 * its latest paint clears the recorder and resets the elements first.
 */
#include "tests/theater/views/song_list_fixture.h"

#include "library/model/song.h"
#include "library/model/song_list.h"

namespace zv::test {

void SongListTest::SetUp()
{
    ModelTest::SetUp();
    vcl::SetGlobalCanvasRecorder(&recorder);
    album = std::make_unique<TAlbum>(QStringLiteral("/music/artist/album"));
    album->Artist = QStringLiteral("Artist");
    album->Title = QStringLiteral("Album");
}

void SongListTest::TearDown()
{
    // The recorder is a member of the fixture, so the global pointer to it must be dropped before
    // the fixture dies.
    vcl::SetGlobalCanvasRecorder(nullptr);
    // The compilation outlives the album, so its lists let go of the album and songs first.
    source.Members->Clear();
    source.Songs->Clear();
    album.reset();
    ModelTest::TearDown();
}

void SongListTest::MakeSongs(int count, const std::vector<int>& ratings)
{
    for (int i = 1; i <= count; ++i) {
        TSong* song
            = AddSong(*album,
                      zv::test::SongSpec(
                          QStringLiteral("Artist"), QStringLiteral("Album"), QStringLiteral("Song %1").arg(i),
                          i, QStringLiteral("/music/artist/album/%1.mp3").arg(i, 3, 10, QLatin1Char('0'))));
        // Ratings go by position and missing ones become -2: {3} with two songs gives 3 and -2.
        song->Rating = i - 1 < int(ratings.size()) ? ratings[size_t(i - 1)] : -2;
        songs.push_back(song);
    }
    // A second MakeSongs call would number from 1 again and add the same album again.
    source.AddAlbum(album.get());
}

std::unique_ptr<TSongListRenderer> SongListTest::MakeRenderer(TSongListOwner* owner)
{
    auto list = std::make_unique<TSongListRenderer>(window, owner, TRenderFlags {10, 13});
    list->SongSource = &source;
    list->Deck = 1;
    list->HighlightColor = vcl::clRed;
    list->OnSongRowClick = onRow;
    return list;
}

vcl::TRect SongListTest::Paint(TSongListRenderer& list, const vcl::TRect& rect, TRenderFlags options)
{
    vcl::TRect painted;
    list.DrawSongs(window.offscreen.Canvas(), &source, nullptr, rect, options, true, painted);
    return painted;
}

std::vector<QString> SongListTest::PaintedTitles() const
{
    std::vector<QString> titles;
    // The prefix keeps out numbers and lengths painted in the same rows.
    for (const TextCall& call : TextCalls(recorder))
        if (call.text.startsWith(QStringLiteral("Song ")))
            titles.push_back(call.text);
    return titles;
}

int SongListTest::CountElems(const TElemEvent& handler) const
{
    int count = 0;
    for (const TElem* e : RegisteredElems())
        if (e->OnMouseDown == handler)
            ++count;
    return count;
}

}  // namespace zv::test
