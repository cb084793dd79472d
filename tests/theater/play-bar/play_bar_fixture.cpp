/*
 * Sets up what a play bar needs to be painted and clicked, and turns the outcome into lists that a
 * test can compare. The constructor fills the global element registry, skin and help texts, and
 * the destructor takes them down again. A test then follows one path: PlaySong puts a song on the
 * host, PaintBar registers the elements, ElemsOf finds them by handler and ClickAt sends a mouse
 * press through the registry. CommandsSince or the recording link then shows what came of it.
 */
#include "tests/theater/play-bar/play_bar_fixture.h"

#include "drawing/elems.h"
#include "drawing/skin_manager.h"
#include "foundation/process/help_texts.h"
#include "tags/facade/mp3_tag.h"
#include "tests/support/build_paths.h"
#include "theater/views/list_metrics.h"

namespace zv::test {

// The result tells the bar whether the post arrived. A false makes Play call Start, and nothing is
// recorded in that case.
bool RecordingLink::Post(int Code, int Argument)
{
    if (theaterRunning)
        posts.push_back(QStringLiteral("%1 %2").arg(Code).arg(Argument));
    return theaterRunning;
}

void RecordingLink::Start(const QStringList& Arguments)
{
    starts.push_back(Arguments);
}

PlayBarTest::PlayBarTest()
{
    // The list metrics are shared by the whole process, so they are reset before the layout is
    // worked out and once more at the end.
    ResetListMetrics();
    host.CalcLayout(false);
    gElemManager = std::make_unique<TElems>(nullptr, nullptr, nullptr);
    skin = std::make_unique<TSkinManager>(zv::test::sourcePath("resources/skins"));
    skin->LoadGraphics();
    gSkinManager = skin.get();
    gHelpInfos = std::make_unique<THelpInfos>();
    gHelpInfos->LoadFromFile(zv::test::sourcePath("resources/help/help.txt"));
}

PlayBarTest::~PlayBarTest()
{
    // The host is declared before the song in play and so is destroyed after it; without this it
    // would hold a pointer to a dead member.
    host.InPlay = nullptr;
    gHelpInfos.reset();
    // Just a borrowed pointer: the fixture's skin member owns the object and is destroyed after
    // this body.
    gSkinManager = nullptr;
    gElemManager.reset();
    ResetListMetrics();
}

void PlayBarTest::PlaySong(int Position, int Length)
{
    auto tag = std::make_unique<TMP3Tag>();
    tag->SetTitle(QStringLiteral("Title"));
    tag->SetArtist(QStringLiteral("Artist"));
    tag->SetAlbum(QStringLiteral("Album"));
    // The assignment destroys the song of an earlier call, so the pointers to it are set anew
    // right below. Elements painted before still carry the old address and need a new paint.
    song = std::make_unique<TSong>(nullptr, std::move(tag));
    inPlay.Song = song.get();
    inPlay.Position = Position;
    inPlay.Length = Length;
    inPlay.Playing = true;
    host.InPlay = &inPlay;
    host.LatestSong = song.get();
    host.Engine.Playing = true;
}

void PlayBarTest::PaintBar(TPlayerControls& Bar, const vcl::TRect& Rect)
{
    // Without this the elements of earlier paints would be found along with the new ones.
    gElemManager->ResetElems(false);
    Bar.Paint(host.OffscreenBitmap(), Rect, vcl::clNone, vcl::clNone, vcl::clNone, true, 4, false);
}

std::vector<TElem*> PlayBarTest::ElemsOf(TPlayerControls& Bar, TElemEvent Handler) const
{
    std::vector<TElem*> found;
    for (int i = 0; i < Bar.Elems->Count(); ++i) {
        TElem* e = Bar.Elems->GetElem(i);
        if (e->OnMouseDown == Handler || e->OnPress == Handler || e->OnDblClick == Handler)
            found.push_back(e);
    }
    return found;
}

TElem* PlayBarTest::ElemOf(TPlayerControls& Bar, TElemEvent Handler) const
{
    const std::vector<TElem*> found = ElemsOf(Bar, Handler);
    return found.empty() ? nullptr : found.front();
}

std::vector<QString> PlayBarTest::CommandsSince(std::size_t From) const
{
    // Matched as the beginning of a call, so "Get" covers all the getters. A command whose name
    // begins with one of these words would be dropped as well.
    static const QStringList kQuestions {
        QStringLiteral("Get"),       QStringLiteral("ColorScheme"),  QStringLiteral("OffscreenBitmap"),
        QStringLiteral("Surface"),   QStringLiteral("mnAlbumPopup"), QStringLiteral("mnRating"),
        QStringLiteral("IsDeckIdle")};
    std::vector<QString> commands;
    const std::vector<QString>& calls = host.Calls();
    for (std::size_t i = From; i < calls.size(); ++i) {
        const bool question = std::any_of(kQuestions.begin(), kQuestions.end(),
                                          [&](const QString& q) { return calls[i].startsWith(q); });
        if (!question)
            commands.push_back(calls[i]);
    }
    return commands;
}

void PlayBarTest::Click(const TElem& Elem)
{
    ClickAt(Elem, Elem.Rect.Width() / 2);
}

void PlayBarTest::ClickAt(const TElem& Elem, int X)
{
    // Sent to the registry by position and not to the handler, so the click also shows that the
    // element's rectangle leads to it.
    gElemManager->MouseDown(vcl::TPoint(Elem.Rect.Left + X, Elem.Rect.Top + Elem.Rect.Height() / 2));
}

}  // namespace zv::test
