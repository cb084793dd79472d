#pragma once

// TScrobbler: submits played songs to the scrobbling service with the submission protocol 1.1
// (a handshake answering a challenge and a submission address, then one GET per song), and
// holds the account settings (settings section "Scrobbler": "Enabled", "Username", "Password"
// as the MD5 hex digest of the password, "UsePlayer"; the service's "Host" and the client
// identifier "ClientId" are configuration there too).
//
// Submit runs on the scrobbler worker thread; Stop, the settings and the status readers on the
// window thread. Everything the worker writes and the window reads is atomic or guarded.
//
// A handshake is kept for the session only when the service accepted it (more than two lines:
// a status, the challenge, a submission address on the configured host). A session or
// authentication error of a submission drops it and makes one new handshake. An item that
// failed kMaxItemAttempts submissions in a row is given up (Rejected, with a log line), so one
// bad item never blocks the queue.

#include "online/http/http_thread.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <mutex>

namespace vcl {
class TCheckBox;
class TControl;
class TEdit;
}  // namespace vcl

// The account of the second scrobbling service (settings section "MusicMob": "Enabled",
// "Username", "Password" as the MD5 hex digest of the password, never the password itself).
// Its cancel flag ends its running requests, as the main account's does.
struct TScrobblerAccount {
    bool Enabled = false;
    QString Username;
    QString Password;
    std::atomic<bool> Cancelled {false};
};

class TScrobbler {
public:
    static constexpr int kMaxItemAttempts = 3;

    TScrobbler() = default;
    TScrobbler(const TScrobbler&) = delete;
    TScrobbler& operator=(const TScrobbler&) = delete;

    // Through gSettings (which must exist); the window thread.
    void LoadSettings();
    void SaveSettings();

    // The options page (gui/scrobbler_controls.cpp, library zv_online_gui); the window thread.
    // Every control may be null and is then skipped.
    //
    // The password edit never shows the password: it shows kPasswordMask, and only a text other
    // than the mask replaces the stored digest.
    static constexpr const char16_t* kPasswordMask = u"__________";
    // LoadSettings, then WriteToControls (quietly, without panel and container).
    void LoadSettings(vcl::TCheckBox* EnabledBox, vcl::TCheckBox* UsePlayerBox, vcl::TEdit* PasswordEdit,
                      vcl::TEdit* UsernameEdit);
    // The account into the controls: the mask, the user name, both boxes; the edits enabled only
    // while Enabled. Unless Quiet, the container is enabled with Enabled and the panel shown only
    // while Enabled.
    void WriteToControls(vcl::TCheckBox* EnabledBox, vcl::TCheckBox* UsePlayerBox, bool Quiet,
                         vcl::TControl* Panel, vcl::TControl* Container, vcl::TEdit* PasswordEdit,
                         vcl::TEdit* UsernameEdit);
    // The controls into the account (the user name, a new password as its MD5 hex digest,
    // UsePlayer, Enabled), then the same enabling and showing as WriteToControls.
    void ReadFromControls(vcl::TCheckBox* EnabledBox, vcl::TCheckBox* UsePlayerBox, bool Quiet,
                          vcl::TControl* Panel, vcl::TControl* Container, vcl::TEdit* PasswordEdit,
                          vcl::TEdit* UsernameEdit);
    // Section "MusicMob" into Account, then shown as the main account is: the mask in the
    // password edit, the user name, the box; the edits enabled only while Enabled. Needs
    // gSettings; window thread.
    void LoadMusicMobSettings(TScrobblerAccount& Account, vcl::TCheckBox* EnabledBox,
                              vcl::TEdit* UsernameEdit, vcl::TEdit* PasswordEdit);
    // Account into section "MusicMob" of gSettings; window thread.
    void SaveMusicMobSettings(const TScrobblerAccount& Account);
    // Sets the account's cancel flag (any thread).
    void StopSecondAccount(TScrobblerAccount& Account);

    // Shows the service's own desktop player (the first top-level window of class "QWidget")
    // in its normal state, when there is one. Always false.
    static bool ShowServicePlayer();

    // Submits one item "artist|title|album|length in seconds|unused|play time". True when the
    // service took it, or when Item is empty. Rejected is set for an item of fewer than six
    // fields (no request is made) and for an item given up after repeated failures.
    bool Submit(const QString& Item, bool& Rejected);
    // Ends the running request and cancels every later one (any thread).
    void Stop();
    // The cancel callback of the scrobbler's requests.
    bool IsCancelled(TkxHTTP* Http) const;

    // Lower-case hex MD5 of the lower-cased password (hashed to MD5 hex first with
    // HashPassword) followed by the challenge.
    static QString MakeResponse(const QString& Password, const QString& Challenge, bool HashPassword);

    // The first line of the last reply, or "timed out" when a reply had none.
    QString Status() const;
    // "OK" or the last submitted item, as the theater sets it.
    QString LastResult() const;
    void SetLastResult(const QString& Text);
    // How many items the service took since the program started (any thread).
    int SubmittedCount() const { return submitted_.load(); }
    // The worker's back-off level: it waits level x 10 seconds after a failed submission.
    int RetryLevel() const { return retryLevel_.load(); }
    void SetRetryLevel(int Level) { retryLevel_.store(Level); }

    std::atomic<bool> Enabled {false};
    QString Username;
    // The MD5 hex digest of the password; the plain password is never kept.
    QString Password;
    std::atomic<bool> UsePlayer {false};
    // "http://host" of the handshake; the submission address must be on the same host.
    QString Host;
    // The client identifier the handshake names.
    QString ClientId;
    // The second service's account (section "MusicMob").
    TScrobblerAccount SecondAccount;

    // How the scrobbler asks the service: the reply to a GET of the address within the time-out
    // (seconds), empty for a time-out or a failure. Unset, TkxHTTPThread::Get without message
    // processing or cache, cancelled by Stop. Tests inject replies and time-outs here.
    using TRequest = std::function<QByteArray(const QString& URL, int TimeoutSeconds)>;
    TRequest Request;

private:
    enum class Outcome { Ok, Failed, SessionLost };

    bool handshake();
    Outcome submitOnce(const QStringList& fields);
    QString fetch(const QString& URL, int TimeoutSeconds);
    void setStatus(const QStringList& lines);

    std::atomic<bool> cancelled_ {false};
    std::atomic<int> retryLevel_ {0};
    std::atomic<int> submitted_ {0};
    // The accepted handshake: challenge and submission address (worker thread only).
    QString challenge_;
    QString submitUrl_;
    // The item that failed last and how many submissions of it failed in a row.
    QString failingItem_;
    int failures_ = 0;

    mutable std::mutex textMutex_;
    QString status_;
    QString lastResult_;
};
