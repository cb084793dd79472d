/*
 * Keeps two kinds of state, the command switches set through Activate and the last snapshot
 * received by the client window, and answers the property reads from them. Install must succeed
 * before a signal can reach the bus; bus_ marks that and gates the signals. Calls and seeks go the
 * other way, as messages posted to window_, so their effect shows only once a later snapshot
 * arrives at clientProc. That method compares the watched properties before and after the snapshot
 * and announces the difference, followed by Seeked if a seek was posted.
 */
#include "hook-library/mpris_player.h"

#include "foundation/process/hook_seek.h"
#include "hook-library/mpris_adaptors.h"
#include "platform/win/messages.h"
#include "platform/win/registered_messages.h"
#include "platform/win/window.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QStringList>
#include <QUrl>

namespace {

// A name of its own keeps this connection apart from Qt's shared sessionBus(), so disconnecting it
// by name does not cut off other users of the bus.
const QString kConnectionName = QStringLiteral("zorvane-hook");
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kNoTrack = QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack");

// The Can* flag a command's switch decides, empty for none.
QString flagOf(int command)
{
    switch (command) {
    case TMprisPlayer::kNext:
        return QStringLiteral("CanGoNext");
    case TMprisPlayer::kPrevious:
        return QStringLiteral("CanGoPrevious");
    case TMprisPlayer::kPlay:
        return QStringLiteral("CanPlay");
    case TMprisPlayer::kPause:
        return QStringLiteral("CanPause");
    default:
        return {};
    }
}

// A file as the protocol's URLs name it; empty for no file.
QString fileUrl(const QString& path)
{
    return path.isEmpty() ? QString() : QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
}

// The commands Activate accepts as switches: 8 to 14, which takes in kNext to kPlayPause (11 to
// 14), and the separate kPlay and kPause (46 and 47).
bool isSwitch(int command)
{
    return (command >= 8 && command <= 14) || command == TMprisPlayer::kPlay
        || command == TMprisPlayer::kPause;
}

QDBusConnection connectSessionBus()
{
    // The address is read on each install, so a test's private bus (or a session started
    // after the program) is the one used.
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    if (address.isEmpty())
        return QDBusConnection::connectToBus(QDBusConnection::SessionBus, kConnectionName);
    return QDBusConnection::connectToBus(QString::fromUtf8(address), kConnectionName);
}

}  // namespace

TMprisPlayer::TMprisPlayer()
{
    // ExportAdaptors publishes the adaptor children of the object, so both must exist before
    // Install registers it. As children they are deleted by QObject.
    new TMprisRootAdaptor(this);
    new TMprisPlayerAdaptor(this);
}

TMprisPlayer::~TMprisPlayer()
{
    Uninstall();
}

bool TMprisPlayer::Install(win::HWND window)
{
    // Set before the early returns, so a repeated call redirects the commands without touching the
    // bus.
    window_ = window;
    if (bus_)
        return true;
    if (!QCoreApplication::instance())
        return false;
    auto bus = std::make_unique<QDBusConnection>(connectSessionBus());
    if (!bus->isConnected()
        || !bus->registerObject(QString::fromLatin1(kObjectPath), this, QDBusConnection::ExportAdaptors)) {
        // A named connection outlives its handles: without this the next Install would be given
        // the old one back.
        QDBusConnection::disconnectFromBus(kConnectionName);
        return false;
    }
    // The name comes after the object, so a client that sees the name finds the object there. When
    // the name cannot be taken, the steps so far are undone.
    if (!bus->registerService(QString::fromLatin1(kServiceName))) {
        bus->unregisterObject(QString::fromLatin1(kObjectPath));
        QDBusConnection::disconnectFromBus(kConnectionName);
        return false;
    }
    bus_ = bus.release();
    // Forgets the state of an earlier installation, which would otherwise be reported until the
    // first new snapshot.
    snapshot_.Clear();
    client_ = win::CreateWindow(QStringLiteral("TZorvaneHookClient"), QString(),
                                [this](win::HWND, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) {
                                    return clientProc(msg, wParam, lParam);
                                });
    // The theater sends the snapshot at once and after every change, as to the tray.
    win::PostMessage(window_, win::RegisterWindowMessage(QStringLiteral("Zorvane-ClientAdd")), client_, 0);
    return true;
}

void TMprisPlayer::Uninstall()
{
    if (!bus_)
        return;
    if (!QCoreApplication::instance()) {
        // The bus connection's and the window layer's state went with the application: the
        // connection handle is left as it is rather than released into freed state.
        bus_ = nullptr;
        client_ = 0;
        return;
    }
    // The name goes first, so no client finds it without its object. The handle is deleted before
    // the connection is dropped by name.
    bus_->unregisterService(QString::fromLatin1(kServiceName));
    bus_->unregisterObject(QString::fromLatin1(kObjectPath));
    delete bus_;
    bus_ = nullptr;
    QDBusConnection::disconnectFromBus(kConnectionName);
    if (client_)
        win::DestroyWindow(client_);
    client_ = 0;
}

// Stores a switch and announces its flag, but only on a real change; a command never set counts as
// off, so switching it off first does nothing. Switches are not cleared by Uninstall. For kPause
// the announced value is CanPause(), so switching it on while nothing plays announces false.
void TMprisPlayer::Activate(int command, bool enabled)
{
    if (!isSwitch(command) || Enabled(command) == enabled)
        return;
    enabled_[command] = enabled;
    if (const QString flag = flagOf(command); !flag.isEmpty())
        announce({{flag, command == kPause ? CanPause() : enabled}});
}

bool TMprisPlayer::Enabled(int command) const
{
    const auto found = enabled_.find(command);
    return found != enabled_.end() && found->second;
}

// Drops the call silently when the switch is off or no window is known. For kNext the lParam is 11
// << 16, that is 0x000B0000.
void TMprisPlayer::Call(int command)
{
    if (!Enabled(command) || !window_)
        return;
    // The command in bits 16 to 27 of lParam, as the window's application-command entry reads it.
    win::PostMessage(window_, win::WM_APPCOMMAND, window_, win::LPARAM(command) << 16);
}

void TMprisPlayer::SeekBy(qlonglong offsetUs)
{
    // Microseconds to milliseconds, cut towards zero: -2,500,000 becomes -2500.
    if (CanSeek())
        postSeek(kHookSeekBy, offsetUs / 1000);
}

void TMprisPlayer::SeekTo(const QString& trackId, qlonglong positionUs)
{
    // Widened before multiplying: in 32 bits the product would overflow for songs longer than 2147
    // seconds. The id check drops a request that a client made for the song before this one.
    const qlonglong lengthUs = qlonglong(snapshot_.Int32(TCommandRecord::kSongLength)) * 1000000;
    if (CanSeek() && trackId == this->trackId() && positionUs >= 0 && positionUs <= lengthUs)
        postSeek(kHookSeekTo, positionUs / 1000);
}

void TMprisPlayer::postSeek(int kind, qlonglong ms)
{
    if (!window_)
        return;
    // Stays set until clientProc accepts a snapshot, so several seeks posted before it are
    // answered by one Seeked.
    seekAsked_ = true;
    win::PostMessage(window_, win::RegisterWindowMessage(QString::fromLatin1(kHookSeekMessage)),
                     win::WPARAM(kind), win::LPARAM(ms));
}

QString TMprisPlayer::PlaybackStatus() const
{
    if (snapshot_.Byte(TCommandRecord::kPlaying))
        return QStringLiteral("Playing");
    // A song without a title still counts when it has a length, the same test as in trackId().
    const bool song = !snapshot_.Text(TCommandRecord::kSongTitle).isEmpty()
        || snapshot_.Int32(TCommandRecord::kSongLength) > 0;
    return song ? QStringLiteral("Paused") : QStringLiteral("Stopped");
}

bool TMprisPlayer::CanPause() const
{
    return Enabled(kPause) && snapshot_.Byte(TCommandRecord::kPlaying);
}

bool TMprisPlayer::CanSeek() const
{
    return PlaybackStatus() != QStringLiteral("Stopped") && snapshot_.Int32(TCommandRecord::kSongLength) > 0;
}

// Builds the id from the snapshot alone, so it stays the same while these fields do. Metadata
// hands it to clients and SeekTo compares it with the one they send back.
QString TMprisPlayer::trackId() const
{
    const QString title = snapshot_.Text(TCommandRecord::kSongTitle);
    const qlonglong seconds = snapshot_.Int32(TCommandRecord::kSongLength);
    if (title.isEmpty() && seconds <= 0)
        return kNoTrack;
    // A track id must be an object path: the song's file and texts hashed into one.
    const size_t id = qHash(QStringList {
        snapshot_.Text(TCommandRecord::kSongFile), title, snapshot_.Text(TCommandRecord::kSongArtist),
        snapshot_.Text(TCommandRecord::kAlbumName), QString::number(seconds)});
    return QStringLiteral("/org/zorvane/song/s") + QString::number(id);
}

QVariantMap TMprisPlayer::Metadata() const
{
    const QString id = trackId();
    QVariantMap metadata {{QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(id))}};
    if (id == kNoTrack)
        return metadata;
    metadata.insert(QStringLiteral("xesam:title"), snapshot_.Text(TCommandRecord::kSongTitle));
    // The protocol wants a list of artists, even for one name.
    metadata.insert(QStringLiteral("xesam:artist"),
                    QStringList {snapshot_.Text(TCommandRecord::kSongArtist)});
    metadata.insert(QStringLiteral("xesam:album"), snapshot_.Text(TCommandRecord::kAlbumName));
    // Seconds to microseconds: 180 becomes 180,000,000.
    metadata.insert(QStringLiteral("mpris:length"),
                    qlonglong(snapshot_.Int32(TCommandRecord::kSongLength)) * 1000000);
    // Number, file and cover are left out when unknown rather than sent as 0 or empty text.
    if (const int track = snapshot_.Int32(TCommandRecord::kTrackNumber); track > 0)
        metadata.insert(QStringLiteral("xesam:trackNumber"), track);
    if (const QString url = fileUrl(snapshot_.Text(TCommandRecord::kSongFile)); !url.isEmpty())
        metadata.insert(QStringLiteral("xesam:url"), url);
    if (const QString art = fileUrl(snapshot_.Text(TCommandRecord::kCoverFile)); !art.isEmpty())
        metadata.insert(QStringLiteral("mpris:artUrl"), art);
    return metadata;
}

double TMprisPlayer::Volume() const
{
    return snapshot_.Int32(TCommandRecord::kVolume) / 100.0;
}

qlonglong TMprisPlayer::Position() const
{
    return qlonglong(snapshot_.Int32(TCommandRecord::kPlayPosition)) * 1000000;
}

win::LRESULT TMprisPlayer::clientProc(win::UINT msg, win::WPARAM, win::LPARAM lParam)
{
    if (msg != win::WM_COPYDATA)
        return 0;
    // Taken before the record is read, since reading it overwrites snapshot_.
    const QVariantMap before = watched();
    // A record of the wrong size is refused whole: the last snapshot stays.
    if (!ReadCommandRecord(reinterpret_cast<const win::COPYDATASTRUCT*>(lParam), snapshot_))
        return 1;
    QVariantMap changed = watched();
    // Leaves only the properties whose value differs; an unchanged snapshot leaves none, and
    // announce then sends nothing.
    for (auto it = changed.begin(); it != changed.end();)
        it = before.value(it.key()) == it.value() ? changed.erase(it) : std::next(it);
    announce(changed);
    if (seekAsked_ && bus_) {
        seekAsked_ = false;
        QDBusMessage seeked = QDBusMessage::createSignal(QString::fromLatin1(kObjectPath), kPlayerInterface,
                                                         QStringLiteral("Seeked"));
        seeked << Position();
        bus_->send(seeked);
    }
    return 0;
}

// The properties that a snapshot can change. CanPause belongs here as well as in Activate because
// it depends on both switch and playing state. Position is left out, as the protocol does not
// announce it by PropertiesChanged; clients learn of jumps through Seeked.
QVariantMap TMprisPlayer::watched() const
{
    return {{QStringLiteral("PlaybackStatus"), PlaybackStatus()},
            {QStringLiteral("Metadata"), Metadata()},
            {QStringLiteral("Volume"), Volume()},
            {QStringLiteral("CanPause"), CanPause()},
            {QStringLiteral("CanSeek"), CanSeek()}};
}

void TMprisPlayer::announce(const QVariantMap& changed)
{
    if (!bus_ || changed.isEmpty())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(kObjectPath),
                                                     QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    // The signal's three arguments: the interface, the new values, and the names of properties
    // changed without a value, here none.
    signal << kPlayerInterface << changed << QStringList();
    bus_->send(signal);
}
