/*
 * Turns one chosen artist into a sortable number for each album. LoadSimilarArtists takes the
 * artist's list from the cache file, or has FetchSimilarArtists download it there first, parses it
 * into similar_ and calls RebuildAlbumScores to fill albumScores_. GetAlbumSimilarity then answers
 * from that map and adds albums the rebuild did not meet. The map is keyed by album pointer and is
 * valid for the present list, so a change of similar_ has to be followed by a rebuild or Clear.
 */
#include "online/gui/similar_artists.h"

#include "foundation/files/digests.h"
#include "foundation/gui/message_form.h"
#include "foundation/process/environment.h"
#include "foundation/text/formatting.h"
#include "foundation/text/matching_keys.h"
#include "foundation/text/similarity.h"
#include "library/groups/compilation_list.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/model_globals.h"
#include "online/http/http_thread.h"
#include "online/http/url_helpers.h"
#include "online/services/lastfm_strings.h"
#include "online/services/service_hosts.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/prompt.h"
#include "platform/win/messages.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cmath>
#include <exception>

namespace {

constexpr int kFetchTimeout = 5;
constexpr int kCacheDays = 30;
// A cache file this small holds no useful list.
constexpr qint64 kMinCacheBytes = 100;
// An empty reply that came this quickly means the service answered: it knows no such artist.
constexpr qint64 kQuickReplyMs = 2500;
constexpr int kChosenArtistScore = 200;
// Lifts the rank above the low 16 bits that hold the score: score 200 with rank 3 gives 3 * 65536
// + 200 = 196808. Comparing two values therefore compares rank first, and scores must stay below
// 65536.
constexpr quint32 kRankUnit = 65536;
constexpr double kSameCurrentArtist = 0.86;
constexpr double kSameAlbumArtist = 0.8;
constexpr int kKeyLength = 30;

enum Message { kWaiting = 0, kUnableToConnect = 1, kNothingFound = 2, kUnavailable = 4 };

// A process without an application object has no event loop to post to, so it counts as being on
// the window thread.
bool onWindowThread()
{
    return !QCoreApplication::instance() || win::IsMainThread();
}

// A fetch may run on a worker; the box must still be raised by the window thread. The worker
// does not wait for it: the window thread may itself be waiting for the worker.
void showMessage(const QString& text)
{
    // The text is captured by value because a posted box can open after the worker has left
    // showMessage.
    const auto show = [text] { vcl::Prompt().MessageBox(text, vcl::Application().Title(), vcl::MB_OK); };
    if (onWindowThread())
        show();
    else
        win::PostToMainThread(show);
}

// Whole days come from the date and the fraction from the time: 1 January 1900 at 18:00 gives 2 +
// 0.75 = 2.75.
double localNow()
{
    const QDateTime now = QDateTime::currentDateTime();
    const double days = static_cast<double>(QDate(1899, 12, 30).daysTo(now.date()));
    return days + static_cast<double>(now.time().msecsSinceStartOfDay()) / 86400000.0;
}

// A file that cannot be opened gives an empty list, which keepCacheFile treats as not worth
// keeping.
QStringList readLines(const QString& file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    return ReplyLines(in.readAll());
}

// Puts the day of the download in front as "#" and a number, the line keepCacheFile reads the age
// from, and gives the reply uniform CR LF line ends. QSaveFile puts the file in place at commit,
// so a failed write leaves no partial list.
bool writeCacheFile(const QString& file, int day, const QByteArray& reply)
{
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    QStringList lines = ReplyLines(reply);
    lines.prepend(QLatin1Char('#') + QString::number(day));
    out.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    return out.commit();
}

}  // namespace

// Lower-casing before hashing lets names that differ just in case share one folder.
QString TSimilarArtists::GetArtistFolder(const QString& Artist)
{
    return gLastFmDir + QLatin1Char('/') + MD5HexOfString(Artist.toLower().toUtf8()).toLower();
}

QString TSimilarArtists::GetSimilarFile(const QString& Artist)
{
    return GetArtistFolder(Artist) + QStringLiteral("/similar.txt");
}

QString TSimilarArtists::GetSimilarUrl(const QString& Artist)
{
    QString segment = UrlEncode(Artist, QStringLiteral("%20"), true);
    // These replacements come after UrlEncode, as encoding afterwards would turn their percent
    // signs into "%25".
    segment.replace(QStringLiteral("%26"), QStringLiteral("%2526"));
    // The name is one segment of the path: a slash or a name of dots would step out of it.
    segment.replace(QLatin1Char('/'), QStringLiteral("%2F"));
    // A name such as ".." becomes "%2E%2E"; "R.E.M." has three dots among six characters and stays
    // as it is.
    if (!segment.isEmpty() && segment.count(QLatin1Char('.')) == segment.size())
        segment.replace(QLatin1Char('.'), QStringLiteral("%2E"));
    return gServiceApiHost + QStringLiteral("/1.0/artist/") + segment;
}

double TSimilarArtists::now() const
{
    return Now ? Now() : localNow();
}

bool TSimilarArtists::FetchSimilarArtists(const QString& Artist, bool Quiet)
{
    if (Artist.size() < 2)
        return false;
    QElapsedTimer timer;
    timer.start();
    int status = 0;
    // The request uses the name with accents folded, while the cache file below is named from the
    // artist as given, which is where LoadSimilarArtists looks for it.
    const QByteArray reply = TkxHTTPThread::Get(GetSimilarUrl(MapChars(Artist, gFoldAccentsTable))
                                                    + QStringLiteral("/similar.txt"),
                                                onWindowThread(), kFetchTimeout, false, {}, &status);
    if (reply.contains("HTTP 404") || status == 404) {
        if (!Quiet)
            showMessage(gLastFMStrings.value(kUnableToConnect));
        return false;
    }
    if (status == 200 && HasSimilarEntry(reply)) {
        const QString file = GetSimilarFile(Artist);
        QFile::remove(file);
        QDir().mkpath(GetArtistFolder(Artist));
        return writeCacheFile(file, static_cast<int>(std::floor(now())), reply);
    }
    if (!Quiet) {
        // An empty reply after 1000 ms is reported as nothing found, the same reply after 3000 ms
        // as the service being unavailable.
        const bool answered = (reply.isEmpty() || status == 200) && timer.elapsed() <= kQuickReplyMs;
        showMessage(answered ? gLastFMStrings.value(kNothingFound).replace(QStringLiteral("%s"), Artist)
                             : gLastFMStrings.value(kUnavailable));
    }
    return false;
}

// Wants a "#day" line of at least three characters with more lines after it. A day that is no
// number reads as 0 and so looks far too old. Stamped 45000, a file is kept at 45029.5 (age 29.5)
// and dropped at 45030.0.
bool TSimilarArtists::keepCacheFile(const QString& file) const
{
    const QStringList lines = readLines(file);
    if (lines.size() <= 1)
        return false;
    const QString& first = lines.first();
    if (first.size() <= 2 || !first.startsWith(QLatin1Char('#')))
        return false;
    return now() - TextToIntDef(QStringView(first).mid(1), 0) < kCacheDays;
}

bool TSimilarArtists::fetchInWaitForm(vcl::TForm* owner)
{
    // The work runs without an artist argument of its own, so it reads pendingArtist_, which
    // LoadSimilarArtists sets beforehand. Exceptions are turned into a failed fetch here instead
    // of passing through the wait form.
    return TfrmMessage::ShowAndRun(
        owner, gLastFMStrings.value(kWaiting), QString(),
        [this](int) {
            try {
                return FetchSimilarArtists(pendingArtist_, false);
            } catch (const std::exception&) {
                return false;
            }
        },
        0);
}

bool TSimilarArtists::LoadSimilarArtists(const QString& Artist, vcl::TForm* Owner, bool Quiet)
{
    // Answers before the cache file is looked at, so the current artist's list stays in use
    // however old its file has become.
    if (!currentArtist_.isEmpty()
        && IsSameArtist(Artist, currentArtist_, false, kSameCurrentArtist, true, false, false, kKeyLength))
        return true;
    // Until a list loads there is no chosen artist: a failed load must not leave the old
    // artist's name over an empty list.
    Clear();
    // Has to follow Clear, which empties this member, and precede fetchInWaitForm, which reads it.
    pendingArtist_ = Artist;

    const QString file = GetSimilarFile(Artist);
    if (QFileInfo::exists(file) && !keepCacheFile(file))
        QFile::remove(file);
    // QFileInfo gives size 0 for a missing file, so this covers both no file and one too small.
    // The same test after the fetch catches a reply that had a valid entry but was still under the
    // limit.
    if (QFileInfo(file).size() < kMinCacheBytes) {
        const bool fetched = Quiet ? FetchSimilarArtists(Artist, true) : fetchInWaitForm(Owner);
        if (!fetched)
            return false;
    }
    if (QFileInfo(file).size() < kMinCacheBytes)
        return false;
    currentArtist_ = Artist;
    similar_ = ParseSimilarList(readLines(file));
    // The chosen artist joins as the last entry, so albums of that artist get the highest rank,
    // one above the last similar artist found in the collection.
    similar_.append({SimilarArtistKey(Artist), kChosenArtistScore});
    RebuildAlbumScores(Artist);
    return true;
}

void TSimilarArtists::Clear()
{
    similar_.clear();
    albumScores_.clear();
    currentArtist_.clear();
    pendingArtist_.clear();
}

void TSimilarArtists::RebuildAlbumScores(const QString&)
{
    albumScores_.clear();
    if (gLibraryCompilation && gLibraryCompilation->Members) {
        const TAlbumList& albums = *gLibraryCompilation->Members;
        // The explicit 0 makes GetAlbumSimilarity find the album in the map and skip comparing its
        // artist with the whole list.
        for (int i = 0; i < albums.Count(); ++i)
            albumScores_[albums.GetAlbum(i)] = 0;
    }
    quint32 rank = 0;
    for (const TSimilarEntry& entry : similar_) {
        TCompilation* group = gArtistCompilations->FindArtist(entry.key, false);
        // An artist without a group uses up no rank: if the first entry is missing from the
        // collection, the second gets rank 1.
        if (!group || !group->Members)
            continue;
        ++rank;
        // Overwrites, so an album in several groups keeps the value of the entry latest in the
        // list.
        for (int i = 0; i < group->Members->Count(); ++i)
            albumScores_[group->Members->GetAlbum(i)] = static_cast<quint32>(entry.score) + rank * kRankUnit;
    }
}

quint32 TSimilarArtists::GetAlbumSimilarity(const TAlbum* album)
{
    if (!album)
        return 0;
    const auto found = albumScores_.find(album);
    if (found != albumScores_.end())
        return found->second;
    const QString key = SimilarArtistKey(album->Artist);
    quint32 value = 0;
    for (const TSimilarEntry& entry : similar_) {
        if (IsSameArtistKey(key, entry.key, true, kSameAlbumArtist, false)) {
            value = static_cast<quint32>(entry.score) + kRankUnit;
            break;
        }
    }
    // Stored even when 0, so the list is searched once per album until the next rebuild or Clear.
    albumScores_[album] = value;
    return value;
}

namespace {

// Points the model at the process's service for as long as it lives.
struct Registration {
    explicit Registration(TSimilarArtists& service) { gLastFMSimilar = &service; }
    ~Registration() { gLastFMSimilar = nullptr; }
};

}  // namespace

TSimilarArtists gSimilarArtists;
// Defined after gSimilarArtists in the same file, so it is constructed later and destroyed
// earlier: gLastFMSimilar is back to null before the service goes away.
static const Registration gRegistration(gSimilarArtists);
