#pragma once

// TScrobSubNotifier: the play-state events of the custom and artist playlists (decks 0 and 1)
// passed to the scrobbling service's desktop submission library: a start, a pause, a resume of
// the paused song (never a new start for it) and a stop. The library is initialised on the
// first event it gets (at most once per process) and terminated at close. On Linux the library
// does not exist: the system binding reports it absent, so every event is dropped, and the
// failed initialisation is logged once while it stays absent. Window thread only.

#include <QString>

#include <memory>

// The library's calls.
class TScrobSubBinding {
public:
    virtual ~TScrobSubBinding() = default;
    // ScrobSub_Init; false when the library is absent or its initialisation failed.
    virtual bool Init(const QString& clientId, quintptr user) = 0;
    virtual void Start(const QString& artist, const QString& title, const QString& album, int lengthSeconds,
                       const QString& path)
        = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void Stop() = 0;
    virtual void Term() = 0;
};

// The binding of the real library: absent here.
std::unique_ptr<TScrobSubBinding> MakeSystemScrobSubBinding();

// The song of a play-state event; Id is an identity only. HasTag is false while its tag data
// has not been read.
struct TScrobSubSong {
    const void* Id = nullptr;
    bool HasTag = false;
    QString Artist;
    QString Title;
    QString Album;
    int LengthSeconds = 0;
    QString Path;
};

class TScrobSubNotifier {
public:
    // user: the value the library is given back (the window's handle).
    TScrobSubNotifier(std::unique_ptr<TScrobSubBinding> binding, quintptr user);

    // NotifyScrobSub: code 1 started, 2 paused, 3, 4 and 10 stopped (others are ignored), for
    // the song on the deck; nothing unless enabled (the scrobbler is switched on).
    void Notify(bool enabled, int code, const TScrobSubSong* song, int deck);
    // The delayed start-up with the scrobbler on: the library is initialised as by an event.
    bool Initialise();
    // The theater closes: a stop and the library's end, when it was initialised.
    void Terminate();

private:
    std::unique_ptr<TScrobSubBinding> binding_;
    const quintptr user_;
    bool initialised_ = false;
    bool failureLogged_ = false;
    int lastCode_ = 0;
    const void* lastSong_ = nullptr;
    int lastDeck_ = -1;
};
