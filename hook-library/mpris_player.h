#pragma once

// The player the hook module serves on the session bus: the object "/org/mpris/MediaPlayer2"
// with the interfaces org.mpris.MediaPlayer2 and org.mpris.MediaPlayer2.Player (the adaptors
// of mpris_adaptors.h), on a connection of its own, under "org.mpris.MediaPlayer2.zorvane".
//
// Its state comes from two sides: the switches the theater sets (which application commands
// it takes from here) and the theater's now-playing snapshot, which the player receives as a
// client window of its own (joined with "Zorvane-ClientAdd"). A player call whose command is
// switched on is posted to the theater's window as WM_APPCOMMAND; the window takes it as it
// takes a media key. A seek is posted as the theater's seek message (foundation/process/
// hook_seek.h), and the Seeked signal follows with the first snapshot after it. What the
// desktop reads (PlaybackStatus, Metadata, the Can* flags) is announced with PropertiesChanged
// when it changes. Main thread only.

#include "foundation/process/command_record.h"
#include "platform/win/win_types.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <map>
#include <memory>

class TMprisPlayer : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kServiceName = "org.mpris.MediaPlayer2.zorvane";
    static constexpr const char* kObjectPath = "/org/mpris/MediaPlayer2";

    // The application commands a player call posts.
    static constexpr int kNext = 11;
    static constexpr int kPrevious = 12;
    static constexpr int kStop = 13;
    static constexpr int kPlayPause = 14;
    static constexpr int kPlay = 46;
    static constexpr int kPause = 47;

    TMprisPlayer();
    // Uninstalls.
    ~TMprisPlayer() override;

    // Connects to the session bus (DBUS_SESSION_BUS_ADDRESS, else the session's), publishes the
    // object, takes the name and joins the window's snapshot; true when the name is held. Once
    // installed, a call only changes the window the commands go to.
    bool Install(win::HWND window);
    // Gives up the name, the object, the connection and the client window. Without a Qt
    // application (the end of the process) it touches neither the bus nor the window layer,
    // whose state may be gone: what it held is left to the end of the process.
    void Uninstall();
    bool Installed() const { return bus_ != nullptr; }

    void Activate(int command, bool enabled);
    bool Enabled(int command) const;
    // A player call: posts the command to the window when it is switched on.
    void Call(int command);
    // Seek: by an offset (microseconds, may be negative) from the position; nothing while
    // CanSeek is false.
    void SeekBy(qlonglong offsetUs);
    // SetPosition: to a position (microseconds) of the song whose track id is given; nothing
    // for another song's id or a position outside the song, as the protocol asks.
    void SeekTo(const QString& trackId, qlonglong positionUs);

    // What the adaptors report, from the last snapshot. "Playing" while a deck plays,
    // "Paused" while a song is in play and none plays, else "Stopped".
    QString PlaybackStatus() const;
    QVariantMap Metadata() const;
    double Volume() const;
    qlonglong Position() const;
    // A pause has something to pause: its switch is on and a song plays.
    bool CanPause() const;
    // A song is in play (playing or paused) and has a length.
    bool CanSeek() const;

private:
    win::LRESULT clientProc(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam);
    // PropertiesChanged of the player interface for the properties that changed.
    void announce(const QVariantMap& changed);
    QVariantMap watched() const;
    // The song's object path; the empty track's when no song is in play.
    QString trackId() const;
    void postSeek(int kind, qlonglong ms);

    QDBusConnection* bus_ = nullptr;  // while installed
    win::HWND window_ = 0;
    win::HWND client_ = 0;
    std::map<int, bool> enabled_;
    TCommandRecord snapshot_;
    bool seekAsked_ = false;  // the next snapshot answers a seek: Seeked follows it
};
