#pragma once

// The play bar on the views' test host: the element registry, the default skin, the help texts
// and the test font; a song in play on the host's current deck (1); a recording link to the
// theater for the mini player. Elements are found by their handler.

#include "audio/song_in_play.h"
#include "drawing/elem.h"
#include "library/model/song.h"
#include "tests/support/view_host.h"
#include "theater/views/player_controls.h"
#include "theater/views/theater_link.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TSkinManager;

namespace zv::test {

// Records the mini player's posts ("CODE ARGUMENT") and starts; answers whether a theater runs.
class RecordingLink : public TTheaterLink {
public:
    bool Post(int Code, int Argument) override;
    void Start(const QStringList& Arguments) override;

    bool theaterRunning = true;
    std::vector<QString> posts;
    std::vector<QStringList> starts;
};

class PlayBarTest : public testing::Test {
protected:
    PlayBarTest();
    ~PlayBarTest() override;

    // A song "Title" by "Artist" at Position of Length seconds, playing on deck 1.
    void PlaySong(int Position, int Length);
    // Paints the bar at the top of Rect with the default colours (fill on, text top 4).
    void PaintBar(TPlayerControls& Bar, const vcl::TRect& Rect);
    // The elements of the bar's last paint whose click (or, with Press, press) handler is
    // Handler.
    std::vector<TElem*> ElemsOf(TPlayerControls& Bar, TElemEvent Handler) const;
    TElem* ElemOf(TPlayerControls& Bar, TElemEvent Handler) const;
    // The host's calls from index From on that are not questions.
    std::vector<QString> CommandsSince(std::size_t From) const;
    // Clicks (mouse down) the middle of the element, or X inside it.
    void Click(const TElem& Elem);
    void ClickAt(const TElem& Elem, int X);

    std::unique_ptr<TSkinManager> skin;
    ViewHost host {QSize(800, 200)};
    RecordingLink link;
    std::unique_ptr<TSong> song;
    TSongInPlay inPlay;
};

// The handler of a bar's element slot.
template <auto Method>
TElemEvent HandlerOf(TPlayerControls& Bar)
{
    return TElemEvent::Of<Method>(&Bar);
}

}  // namespace zv::test
