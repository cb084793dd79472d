/*
 * Plays the part of the window, the song-list owner and the global services, so that a test can
 * run a view on its own. Calls from a view end up as counters and entries in public members,
 * answers come from members the test has set, and optional hooks let it act in the middle of a
 * call. ViewEnvironment fills the globals for one test, and free helpers turn recorded text and
 * registered elements into plain lists.
 */
#include "tests/theater/views/recording_view_host.h"

#include "foundation/process/help_texts.h"
#include "library/model/album.h"
#include "library/model/song.h"
#include "library/model/song_iterators.h"
#include "tests/support/build_paths.h"
#include "tests/support/test_font.h"
#include "theater/views/list_metrics.h"

#include <QRegularExpression>

#include <algorithm>

namespace zv::test {

RecordingViewHost::RecordingViewHost()
{
    const QString font = loadTestFont();
    for (TColorSchemeElem* e : {&scheme.clrMain, &scheme.clrSongs, &scheme.clrSongHeader, &scheme.clrRating,
                                &scheme.clrPlaylistFocusFrame, &scheme.clrArtistAlbumInfo}) {
        if (!font.isEmpty())
            e->Font.Name = font;
        e->Font.Size = 9;
    }
    scheme.clrMain.Color = vcl::RGB(64, 64, 64);
    scheme.clrMain.Font.Color = vcl::RGB(255, 160, 0);
    scheme.clrSongs.Color = vcl::clWhite;
    scheme.clrSongs.Font.Color = vcl::clBlack;
    scheme.clrSongHeader.Color = vcl::RGB(200, 200, 220);
    scheme.clrRating.Color = vcl::RGB(0, 0, 200);
    surface.resize(400, 300);
}

RecordingViewHost::~RecordingViewHost() = default;

void RecordingViewHost::RefreshChangedAlbums(TAlbumList&, bool)
{}

void RecordingViewHost::ApplyLibraryChanges(TAlbumList&, TAlbumList& removed, int)
{
    for (int i = 0; i < removed.Count(); ++i)
        removedAlbums.push_back(removed.GetAlbum(i));
}

// Anim is destroyed when the call is over; only its presence is counted. The hook runs last, so it
// already sees the new counts.
void RecordingViewHost::RedrawScreen(int, std::unique_ptr<TAnimInfo> Anim)
{
    ++redraws;
    if (panelFlash)
        ++flashedRedraws;
    if (Anim)
        ++animatedRedraws;
    if (onRedraw)
        onRedraw();
}

void RecordingViewHost::CalcLayout(bool)
{}
void RecordingViewHost::EraseHoverHighlight(bool, bool)
{}
void RecordingViewHost::UpdateHoverHighlight()
{}

void RecordingViewHost::RatingClick(TElem* Elem, int, int)
{
    ratingClicks.push_back(Elem->Value);
}

bool RecordingViewHost::DragSongs(TSongListOwner*, TSongListIterator* Songs, int, int)
{
    ++drags;
    return onDrag ? onDrag(Songs) : false;
}

// A deck has a song only if it is playingDeck and inPlay.Song is set. The pointer leads to inPlay
// itself, so later changes show through it.
const TSongInPlay* RecordingViewHost::GetSongInPlay(int Deck)
{
    return Deck == playingDeck && inPlay.Song ? &inPlay : nullptr;
}

TAlbum* RecordingViewHost::GetDeckAlbum(int Deck)
{
    return Deck == playingDeck && inPlay.Song ? inPlay.Song->Album : nullptr;
}

void RecordingOwner::ShowPlayingSong(bool, bool)
{
    ++showPlayingSongCalls;
    if (onShowPlayingSong)
        onShowPlayingSong();
}

std::unique_ptr<TSongListIterator> RecordingOwner::CreateSongIterator()
{
    return displayed ? TSongListIterator::CreateForCompilation(displayed) : nullptr;
}

void RecordingOwner::DrawAlbumTitle(vcl::TCanvas&, const vcl::TRect& Rect, TAlbum* Album,
                                    vcl::TColor BackColor, vcl::TColor TextColor, int HelpId,
                                    std::intptr_t Param)
{
    titles.push_back({Rect, Album, BackColor, TextColor, HelpId, Param});
}

ViewEnvironment::ViewEnvironment()
{
    ResetListMetrics();
    gElemManager = std::make_unique<TElems>(nullptr, nullptr, nullptr);
    skin = std::make_unique<TSkinManager>(zv::test::sourcePath("resources/skins"));
    skin->LoadGraphics();
    gSkinManager = skin.get();
    gHelpInfos = std::make_unique<THelpInfos>();
    gHelpInfos->LoadFromFile(zv::test::sourcePath("resources/help/help.txt"));
}

// The globals are cleared, not put back to earlier values, so two environments must not overlap.
// gSkinManager is nulled while the skin still exists, since that member is freed after this body.
ViewEnvironment::~ViewEnvironment()
{
    gHelpInfos.reset();
    gSkinManager = nullptr;
    gElemManager.reset();
}

TrackSpec SongSpec(const QString& artist, const QString& album, const QString& title, int track,
                   const QString& path)
{
    TrackSpec spec;
    spec.artist = artist;
    spec.album = album;
    spec.title = title;
    spec.track = track;
    spec.path = path;
    return spec;
}

std::vector<TextCall> TextCalls(const vcl::TCanvasRecorder& recorder)
{
    // The groups are x, y, text, colour and an optional ",b" for bold: TextOut(12,-3,"A")
    // font="F",9,clBlack,b gives 12, -3, A, clBlack and bold. The text group is greedy, so quotes
    // inside the text stay in it.
    static const QRegularExpression pattern(
        QStringLiteral("^TextOut\\((-?\\d+),(-?\\d+),\"(.*)\"\\) font=\"[^\"]*\",[^,]*,([^, ]*)(,b)?"));
    std::vector<TextCall> calls;
    for (const QString& line : recorder.LinesOf(QStringLiteral("TextOut"))) {
        const QRegularExpressionMatch m = pattern.match(line);
        if (m.hasMatch())
            calls.push_back({m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3), m.hasCaptured(5),
                             m.captured(4)});
    }
    return calls;
}

std::vector<const TElem*> RegisteredElems()
{
    std::vector<const TElem*> elems;
    for (int i = 0; i < gElemManager->PoolIndex; ++i)
        elems.push_back(gElemManager->PoolSlot(i));
    for (const TElemList* list : gElemManager->ElemLists)
        for (int i = 0; i < list->Count(); ++i)
            elems.push_back(list->GetElem(i));
    return elems;
}

bool RecordingViewHost::PlaySongOnDeck(int Deck, TSong* Song, int StartSeconds, bool Paused)
{
    // The call is recorded before the answer, so refused songs are listed too; a refusal leaves
    // inPlay and playingDeck alone.
    deckPlays.push_back({Deck, Song, StartSeconds, Paused, viewSwitchGuard});
    if (!playAnswer)
        return false;
    inPlay.Song = Song;
    inPlay.Playing = !Paused;
    // A start of -1 becomes position 0 here, while deckPlays keeps the -1.
    inPlay.Position = std::max(StartSeconds, 0);
    // currentDeck stays as it is, so GetPlayingSong answers null until the two decks agree.
    playingDeck = Deck;
    engine.Paused = Paused;
    return true;
}

}  // namespace zv::test
