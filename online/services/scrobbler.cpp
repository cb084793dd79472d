/*
 * Submits songs to a scrobbling service in two steps: a handshake obtains a challenge and a
 * submission address, then each submission proves the password with a hash over that challenge.
 * Submit drives this: it opens a session when submitUrl_ is empty, passes the split item to
 * submitOnce and renews a lost session once. Requests go through fetch, which refuses to start
 * after Stop, and the first line of a reply becomes the status. The mutex guards only the status
 * and last-result texts; the session and the failure count are used without a lock.
 */
#include "online/services/scrobbler.h"

#include "foundation/files/digests.h"
#include "foundation/process/environment.h"
#include "foundation/system/settings_store.h"
#include "foundation/text/log.h"
#include "online/http/url_helpers.h"
#include "online/services/lastfm_strings.h"

namespace {

const QString kScrobblerSection = QStringLiteral("Scrobbler");
const QString kMusicMobSection = QStringLiteral("MusicMob");
const QString kDefaultHost = QStringLiteral("http://post.audioscrobbler.com");
const QString kDefaultClientId = QStringLiteral("qzk");
constexpr int kTimedOutText = 3;
constexpr int kHandshakeTimeout = 10;
constexpr int kTries = 2;
// Try n waits n x this many seconds.
constexpr int kTryTimeout = 5;

QString urlEncoded(const QString& text)
{
    return UrlEncode(text, QStringLiteral("%20"), true);
}

// The address with a ":80" that ends its host part removed.
QString withoutDefaultPort(const QString& url)
{
    const qsizetype hostStart = url.indexOf(QLatin1String("//"));
    if (hostStart < 0)
        return url;
    // Searching from behind the "//" skips the scheme's own slashes; without a later slash the
    // host part runs to the end.
    qsizetype hostEnd = url.indexOf(QLatin1Char('/'), hostStart + 2);
    if (hostEnd < 0)
        hostEnd = url.size();
    if (url.mid(hostEnd - 3, 3) != QLatin1String(":80"))
        return url;
    return url.left(hostEnd - 3) + url.mid(hostEnd);
}

bool isSessionError(const QString& line)
{
    return line.startsWith(QLatin1String("BADSESSION"), Qt::CaseInsensitive)
        || line.startsWith(QLatin1String("BADAUTH"), Qt::CaseInsensitive);
}

}  // namespace

void TScrobbler::LoadSettings()
{
    // The section has to be chosen first, as the calls below name only their keys.
    gSettings->SetSection(kScrobblerSection);
    Enabled = gSettings->ReadBoolValue(QStringLiteral("Enabled"), false);
    Username = gSettings->ReadStringValue(QStringLiteral("Username"), {});
    Password = gSettings->ReadStringValue(QStringLiteral("Password"), {});
    UsePlayer = gSettings->ReadBoolValue(QStringLiteral("UsePlayer"), false);
    Host = gSettings->ReadStringValue(QStringLiteral("Host"), kDefaultHost);
    ClientId = gSettings->ReadStringValue(QStringLiteral("ClientId"), kDefaultClientId);
}

void TScrobbler::SaveSettings()
{
    gSettings->SetSection(kScrobblerSection);
    gSettings->WriteBoolValue(QStringLiteral("Enabled"), Enabled);
    gSettings->WriteStringValue(QStringLiteral("Username"), Username);
    gSettings->WriteStringValue(QStringLiteral("Password"), Password);
    gSettings->WriteBoolValue(QStringLiteral("UsePlayer"), UsePlayer);
    gSettings->WriteStringValue(QStringLiteral("Host"), Host);
    gSettings->WriteStringValue(QStringLiteral("ClientId"), ClientId);
}

void TScrobbler::SaveMusicMobSettings(const TScrobblerAccount& Account)
{
    gSettings->SetSection(kMusicMobSection);
    gSettings->WriteBoolValue(QStringLiteral("Enabled"), Account.Enabled);
    gSettings->WriteStringValue(QStringLiteral("Username"), Account.Username);
    gSettings->WriteStringValue(QStringLiteral("Password"), Account.Password);
}

void TScrobbler::StopSecondAccount(TScrobblerAccount& Account)
{
    Account.Cancelled = true;
}

void TScrobbler::Stop()
{
    cancelled_ = true;
}

bool TScrobbler::IsCancelled(TkxHTTP*) const
{
    return cancelled_.load();
}

QString TScrobbler::MakeResponse(const QString& Password, const QString& Challenge, bool HashPassword)
{
    // The result is MD5(password + challenge) in lower-case hex. With HashPassword the lower-cased
    // password is itself hashed first; submitOnce passes false, so there the stored password goes
    // in as it is, apart from its case.
    QString password = Password.toLower();
    if (HashPassword)
        password = MD5HexOfString(password.toUtf8()).toLower();
    return MD5HexOfString((password + Challenge).toUtf8()).toLower();
}

QString TScrobbler::Status() const
{
    std::lock_guard lock(textMutex_);
    return status_;
}

QString TScrobbler::LastResult() const
{
    std::lock_guard lock(textMutex_);
    return lastResult_;
}

void TScrobbler::SetLastResult(const QString& Text)
{
    std::lock_guard lock(textMutex_);
    lastResult_ = Text;
}

void TScrobbler::setStatus(const QStringList& lines)
{
    std::lock_guard lock(textMutex_);
    // A reply without a line shows as "timed out"; value() gives an empty text should the
    // translated list be too short.
    status_ = lines.isEmpty() ? gLastFMStrings.value(kTimedOutText) : lines.first();
}

QString TScrobbler::fetch(const QString& URL, int TimeoutSeconds)
{
    // The transfer polls the cancel flag only once it runs, by which time a request may already
    // be on the wire: a stopped scrobbler must not reach the service at all.
    if (cancelled_)
        return {};
    // A set Request takes the place of the HTTP thread and gets only the address and the timeout;
    // the cancel callback goes to the HTTP thread alone.
    if (Request)
        return QString::fromUtf8(Request(URL, TimeoutSeconds));
    return QString::fromUtf8(TkxHTTPThread::Get(URL, false, TimeoutSeconds, false,
                                                [this](TkxHTTP* http) { return IsCancelled(http); }));
}

bool TScrobbler::handshake()
{
    const QString url = Host + QStringLiteral("/?hs=true&p=1.1&c=") + urlEncoded(ClientId)
        + QStringLiteral("&v=0.1&u=") + urlEncoded(Username);
    const QStringList lines = ReplyLines(fetch(url, kHandshakeTimeout).toUtf8());
    setStatus(lines);
    // Three lines are needed: the status, the challenge and the submission address.
    if (lines.size() <= 2)
        return false;
    const QString address = withoutDefaultPort(lines.at(2));
    // The address comes from the reply, and the password response is later sent to it, so it is
    // accepted only on the configured host.
    if (ExtractUrlHost(address, false).compare(ExtractUrlHost(Host, false), Qt::CaseInsensitive) != 0) {
        LogWarning(QStringLiteral("Scrobbler: submission address not on the service's host: ") + address);
        return false;
    }
    // Stored only after the checks, so a refused reply leaves the old values alone. A false result
    // with submitUrl_ set therefore means a usable session whose status is not UPTODATE; with
    // submitUrl_ empty there is no session.
    challenge_ = lines.at(1);
    submitUrl_ = address;
    return lines.first().compare(QLatin1String("UPTODATE"), Qt::CaseInsensitive) == 0;
}

TScrobbler::Outcome TScrobbler::submitOnce(const QStringList& fields)
{
    // fields.at() needs six entries, which Submit has checked. Field 4 is not sent and "m[0]"
    // stays empty. The query is built once, as the challenge does not change between the tries.
    const QString query = QStringLiteral("u=") + urlEncoded(Username) + QStringLiteral("&s=")
        + urlEncoded(MakeResponse(Password, challenge_, false)) + QStringLiteral("&a[0]=")
        + urlEncoded(fields.at(0)) + QStringLiteral("&t[0]=") + urlEncoded(fields.at(1))
        + QStringLiteral("&b[0]=") + urlEncoded(fields.at(2)) + QStringLiteral("&l[0]=")
        + urlEncoded(fields.at(3)) + QStringLiteral("&m[0]=&i[0]=") + urlEncoded(fields.at(5));
    // The first try waits up to 5 seconds, the second up to 10; a stop ends the loop before the
    // next try.
    for (int attempt = 1; attempt <= kTries && !cancelled_; ++attempt) {
        const QStringList lines
            = ReplyLines(fetch(submitUrl_ + QLatin1Char('?') + query, attempt * kTryTimeout).toUtf8());
        setStatus(lines);
        if (!lines.isEmpty() && lines.first().compare(QLatin1String("OK"), Qt::CaseInsensitive) == 0)
            return Outcome::Ok;
        // Returned at once, because another try would send the same response to the same session.
        if (!lines.isEmpty() && isSessionError(lines.first()))
            return Outcome::SessionLost;
    }
    // Also the result when a stop came before the first try.
    return Outcome::Failed;
}

bool TScrobbler::Submit(const QString& Item, bool& Rejected)
{
    Rejected = false;
    if (Item.isEmpty())
        return true;
    const QStringList fields = Item.split(QLatin1Char('|'));
    // An item with too few fields can never be sent, so it is rejected at once and leaves the
    // failure count as it was.
    if (fields.size() < 6) {
        Rejected = true;
        return false;
    }
    bool done = false;
    const bool fresh = submitUrl_.isEmpty();
    if (fresh) {
        // A handshake that announces a newer client still gives a usable session; the first
        // submission then waits for the next turn, as the service asks.
        const bool upToDate = handshake();
        // Here done means that nothing is sent in this call, not that the item went through; ok
        // stays false and the turn counts as a failure below.
        done = submitUrl_.isEmpty() || !upToDate;
    }
    bool ok = false;
    if (!done) {
        Outcome outcome = submitOnce(fields);
        // Only a session from an earlier call is renewed. If one opened in this call is refused,
        // its address stays, so the next call finds it no longer fresh and may renew it then.
        if (outcome == Outcome::SessionLost && !fresh) {
            // Cleared before the handshake, so that if it brings no address, the next call starts
            // with a new session.
            submitUrl_.clear();
            if (handshake())
                outcome = submitOnce(fields);
        }
        ok = outcome == Outcome::Ok;
    }
    if (ok) {
        failingItem_.clear();
        failures_ = 0;
        if (!Item.isEmpty())
            submitted_.fetch_add(1);
        return true;
    }
    // Counts failures in a row of the same item, failed handshakes included: A, A, B gives 1, 2,
    // 1.
    failures_ = Item == failingItem_ ? failures_ + 1 : 1;
    failingItem_ = Item;
    if (failures_ >= kMaxItemAttempts) {
        LogWarning(QStringLiteral("Scrobbler: gave up submitting ") + Item);
        failingItem_.clear();
        failures_ = 0;
        // Tells the caller that this item is given up; false without Rejected means it may be
        // submitted again.
        Rejected = true;
    }
    return false;
}
