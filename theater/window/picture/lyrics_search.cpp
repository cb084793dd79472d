/*
 * Carries lyrics and artist-page requests through two background workers and applies the outcomes
 * on the window thread. A request is queued as a raw pointer, taken back into a unique_ptr by the
 * shared handler, filled in by searchTrack or searchArtist and posted to the host, whose window
 * passes it to thLyricsResultProcessItem. That step raises or clears the failure count, which the
 * next track search reads to decide whether the album is still worth asking for. The handler
 * captures this, so the workers have to end before the object does; the destructor sees to it.
 */
#include "theater/window/picture/lyrics_search.h"

#include "covers/search/cover_screening.h"
#include "foundation/files/streams.h"
#include "foundation/threads/list_thread.h"
#include "library/model/album_texts.h"
#include "library/model/song.h"
#include "online/http/http_client.h"
#include "online/lyrics/lyrics_store.h"
#include "online/services/artist_info.h"
#include "tags/pictures/embedded_pictures.h"
#include "tags/wma/wma_tags.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QUrl>

#include <exception>

namespace {

constexpr int kHttpTimeoutSeconds = 5;
constexpr int kMaxPictureFileName = 100;

// The queue holds raw pointers, so requests still waiting are deleted by hand, under the thread's
// lock, and the list is cleared before the thread is freed.
void freeQueue(TkxListThreadIF& worker)
{
    TkxListThread* thread = worker.GetThread();
    TkxList& queue = thread->Lock();
    for (int i = 0; i < queue.Count(); ++i)
        delete static_cast<TLyricsRequest*>(queue.GetItem(i));
    queue.ClearItems();
    thread->Unlock();
    worker.FreeThread();
}

}  // namespace

TLyricsRequest::TLyricsRequest() = default;
TLyricsRequest::~TLyricsRequest() = default;

TLyricsSearch::TLyricsSearch(TLyricsSearchHost& host)
    : host_(host), lyrics_(std::make_unique<TkxListThreadIF>()), artists_(std::make_unique<TkxListThreadIF>())
{
    auto handler
        = [this](TkxListThread* sender, void* item, bool& ok) { thLyricsProcessItem(sender, item, ok); };
    lyrics_->Name = QStringLiteral("thLyrics");
    lyrics_->Priority = TThreadPriority::tpIdle;
    lyrics_->OnProcessItem = handler;
    artists_->Name = QStringLiteral("thArtistInfos");
    artists_->Priority = TThreadPriority::tpLowest;
    artists_->OnProcessItem = handler;
}

TLyricsSearch::~TLyricsSearch()
{
    StopWorkers();
}

void TLyricsSearch::SetOptions(const TLyricsOptions& options)
{
    std::lock_guard lock(lock_);
    options_ = options;
    // Out-of-range limits are pulled in: 1 becomes 2, 25 becomes 10.
    options_.CancelAfter = std::clamp(options.CancelAfter, 2, 10);
}

TLyricsOptions TLyricsSearch::Options() const
{
    std::lock_guard lock(lock_);
    return options_;
}

void TLyricsSearch::QueueTrack(std::unique_ptr<TLyricsRequest> request)
{
    if (host_.Closing() || stopped_.load())
        return;
    // Ownership passes to the queue here; on the early return above, the request is freed with the
    // parameter.
    lyrics_->GetThread()->Add(request.release(), true);
}

void TLyricsSearch::QueueArtist(std::unique_ptr<TLyricsRequest> request)
{
    if (host_.Closing() || stopped_.load())
        return;
    artists_->GetThread()->Add(request.release(), true);
}

bool TLyricsSearch::QueueArtistInfo(TSong* song, bool evenIfStored)
{
    const QString artist = song ? song->Artist() : QString();
    if (artist.isEmpty())
        return false;
    // Filled in by GetArtistText, so the date test has to stay last in the && chain.
    int date = 0;
    // A stored text serves the day it was fetched; from the next day on the artist is asked for
    // again.
    if (!evenIfStored && gLyricsStore && !gLyricsStore->GetArtistText(artist, date, true).isEmpty()
        && date >= TodayDayNumber())
        return false;
    auto request = std::make_unique<TLyricsRequest>();
    request->Info = TLyricsSearchInfo::CreateForArtist(artist, TArtist::GetImageFolder(song));
    QueueArtist(std::move(request));
    return true;
}

void TLyricsSearch::thLyricsProcessItem(TkxListThread* sender, void* item, bool& ok)
{
    ok = false;
    std::unique_ptr<TLyricsRequest> request(static_cast<TLyricsRequest*>(item));
    // The unique_ptr owns the item now, so the worker gives it up before the request travels on to
    // the window.
    sender->ReleaseCurrentItem();
    ProcessRequest(std::move(request));
}

void TLyricsSearch::ProcessRequest(std::unique_ptr<TLyricsRequest> request)
{
    if (!request || !request->Info)
        return;
    TLyricsSearchInfo& info = *request->Info;
    if (!info.ArtistRequest && !info.ReadEmbedded && !info.SearchWeb)
        return;  // asked for nothing
    if (info.ArtistRequest)
        searchArtist(*request);
    else
        searchTrack(*request);
    // Skipped and fruitless searches are posted too: the song keeps its queued state until the
    // window replaces it, and could not be queued again before that.
    host_.PostResult(std::move(request));
}

// Leaves one of three outcomes for the window: a SongState decided here, a ResultText, or neither,
// which counts as a web miss.
void TLyricsSearch::searchTrack(TLyricsRequest& request)
{
    TLyricsSearchInfo& info = *request.Info;
    int preferred = 0;
    {
        std::lock_guard lock(lock_);
        // With a limit of 5, once five misses in a row are applied the next song of the same album
        // ends here unsearched. The count rises on the window thread, so a song begun before the
        // fifth miss is applied is still searched.
        if (info.Album != lastSearchAlbum_) {
            lastSearchAlbum_ = info.Album;
            preferredSite_ = 0;
            failureCount_ = 0;
        } else if (options_.CancelOnFailure && failureCount_.load() >= options_.CancelAfter) {
            // State 0 means not asked, so a later QueueAlbumLyrics takes the song again instead of
            // regarding it as a miss.
            request.SongState = 0;
            return;
        }
        preferred = preferredSite_;
    }
    if (info.ReadEmbedded && !request.FileName.isEmpty()) {
        TWMATagData data;
        if (WMExtractLyrics(request.FileName, data) && !data.Lyrics.trimmed().isEmpty()) {
            info.ResultText = data.Lyrics;
            return;
        }
    }
    if (!info.SearchWeb) {
        // The window still adds one failure for the state 2 below, after this reset.
        if (info.ReadEmbedded)
            failureCount_ = 0;
        request.SongState = 2;
        return;
    }
    // The web call works on a local copy of the preferred site with lock_ released, so the window
    // thread can read or set options without waiting for the network.
    TkxHTTP http(kHttpTimeoutSeconds);
    info.ResultText = http.SearchLyrics(info.Artist, info.Album, preferred, info.Title);
    request.SearchedWeb = true;
    std::lock_guard lock(lock_);
    preferredSite_ = preferred;
}

void TLyricsSearch::searchArtist(TLyricsRequest& request)
{
    TLyricsSearchInfo& info = *request.Info;
    try {
        TkxHTTP http(kHttpTimeoutSeconds);
        QString text = http.GetArtistMetadata(info.Artist);
        request.FoundLength = int(text.size());
        if (text.size() > 30 && !text.contains(QStringLiteral("last.fm")))
            text += QStringLiteral("\n\r\"last.fm\"");
        // The stored text is drawn with the panel's markup: the page may not make links of it.
        info.ResultText = DefusedMarkup(text);
        if (!info.ArtistImageFolder.isEmpty()) {
            // Taken from the raw text, not the defused ResultText, because the address is cut at a
            // double quote. The smaller picture is tried only when the first is neither stored nor
            // already there; an empty fallback address fails the scheme test.
            const QString address = ArtistPictureAddress(text);
            if (!address.isEmpty() && !StoreArtistPicture(address, info.ArtistImageFolder))
                StoreArtistPicture(SidebarPictureAddress(address), info.ArtistImageFolder);
        }
    } catch (const std::exception&) {
        // The artist page is a nicety: a failure leaves what was found.
    }
}

void TLyricsSearch::thLyricsResultProcessItem(std::unique_ptr<TLyricsRequest> request)
{
    if (!request || !request->Info || host_.Closing())
        return;
    TLyricsSearchInfo& info = *request->Info;
    if (info.ArtistRequest) {
        // What the web gave decides, not the source line added to it.
        const bool stored = request->FoundLength > kMinArtistText;
        if (stored && gLyricsStore)
            gLyricsStore->AddArtistText(info.Artist, info.ResultText, true);
        host_.ArtistTextArrived(info.Artist, stored);
    } else if (request->SongState >= 0) {
        // State 0 is applied without being counted, so the songs skipped after the limit do not
        // push the count further.
        host_.SetSongLyricsState(info.Song, request->SongState);
        if (request->SongState == 2)
            failureCount_.fetch_add(1);
    } else if (!info.ResultText.isEmpty()) {
        if (gLyricsStore)
            gLyricsStore->StoreSearchResult(info, info.ResultText);
        // The comparison ignores surrounding blanks but not case: "[Instrumental]" with a trailing
        // newline gives 4, "[instrumental]" gives 3.
        const bool instrumental = info.ResultText.trimmed() == QStringLiteral("[Instrumental]");
        host_.SetSongLyricsState(info.Song, instrumental ? 4 : 3);
        // Lyrics read from a tag leave the count as it was; a web hit clears it.
        if (request->SearchedWeb)
            failureCount_ = 0;
        host_.ReloadLyricsIfPlaying(info.Song);
    } else {
        failureCount_.fetch_add(1);
        host_.SetSongLyricsState(info.Song, 2);
        host_.ReloadLyricsIfPlaying(info.Song);
    }
    host_.RequestRedraw();
}

void TLyricsSearch::LyricsQueueRanEmpty()
{
    failureCount_ = 0;
}

void TLyricsSearch::StopWorkers()
{
    // Set before the queues are emptied so that QueueTrack and QueueArtist turn new requests away;
    // the exchange also makes a second call, such as the destructor's, do nothing.
    if (stopped_.exchange(true))
        return;
    freeQueue(*lyrics_);
    freeQueue(*artists_);
}

QString ArtistPictureAddress(const QString& page)
{
    qsizetype at = page.indexOf(QStringLiteral("/proposedimages/"), 0, Qt::CaseInsensitive);
    if (at < 0)
        at = page.indexOf(QStringLiteral(".jpg"), 0, Qt::CaseInsensitive);
    if (at < 0)
        at = page.indexOf(QStringLiteral(".png"), 0, Qt::CaseInsensitive);
    if (at < 0)
        return QString();
    const qsizetype start = page.lastIndexOf(QStringLiteral("http:"), at, Qt::CaseInsensitive);
    if (start < 0)
        return QString();
    // The search starts at the marker, not at the address's start; without a closing quote the
    // address runs to the end of the page.
    qsizetype end = page.indexOf(QLatin1Char('"'), at);
    if (end < 0)
        end = page.size();
    QString address = page.mid(start, end - start);
    if (address.contains(QStringLiteral("sidebar"))) {
        address.replace(QStringLiteral("sidebar"), QStringLiteral("original"));
    } else if (address.size() > 10) {
        // Replaces the segment between the last two slashes: in "a/126/b.jpg" they are at 5 and 1,
        // which gives "a/_/b.jpg".
        const qsizetype last = address.lastIndexOf(QLatin1Char('/'));
        const qsizetype before = last > 0 ? address.lastIndexOf(QLatin1Char('/'), last - 1) : -1;
        if (before > 0)
            address = address.left(before + 1) + QLatin1Char('_') + address.mid(last);
    }
    return address;
}

QString SidebarPictureAddress(const QString& address)
{
    // Turns "a/_/b.jpg" into "a/sidebar/b.jpg"; without two slashes there is no segment to replace
    // and the result is empty.
    const qsizetype last = address.lastIndexOf(QLatin1Char('/'));
    const qsizetype before = last > 0 ? address.lastIndexOf(QLatin1Char('/'), last - 1) : -1;
    if (before <= 0)
        return QString();
    return address.left(before + 1) + QStringLiteral("sidebar") + address.mid(last);
}

QString PictureFileNameOf(const QString& address)
{
    // Decoding comes before the split, so an encoded slash also separates: "a%2Fb.jpg" yields
    // "b.jpg". The path leaves out any query.
    QString path = QUrl(address).path(QUrl::FullyDecoded);
    if (path.isEmpty())
        path = address;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    QString clean;
    for (const QChar c : name) {
        // A colon is dropped because Windows reads it as a drive or stream separator.
        if (c.unicode() >= 0x20 && c.unicode() != 0x7F && c != QLatin1Char(':'))
            clean += c;
    }
    clean = clean.trimmed().left(kMaxPictureFileName);
    if (clean == QStringLiteral(".") || clean == QStringLiteral("..") || clean.startsWith(QLatin1Char('.')))
        return QString();
    return clean;
}

bool IsStorablePicture(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The format is detected from the bytes, as the buffer carries no file name; the full read
    // below then rejects a valid header over data that does not decode.
    const QByteArray format = reader.format().toLower();
    if (format != "jpeg" && format != "jpg" && format != "png" && format != "gif")
        return false;
    return !reader.read().isNull();
}

bool StoreArtistPicture(const QString& address, const QString& folder)
{
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    // All address checks come before any network access, as the address was cut from a downloaded
    // page.
    if (!url.isValid() || (scheme != QStringLiteral("http") && scheme != QStringLiteral("https"))
        || IsRefusedPictureAddress(address))
        return false;
    const QString name = PictureFileNameOf(address);
    if (name.isEmpty() || folder.isEmpty())
        return false;
    const QString target = QDir(folder).filePath(name);
    if (QFileInfo::exists(target))
        return true;  // stored before
    TkxHTTP http(kHttpTimeoutSeconds);
    std::unique_ptr<TMemoryStreamW> stream(
        http.GetStream(address, nullptr, QStringLiteral("text/html"), false));
    if (!stream || http.Failed() || http.StatusCode() != 200)
        return false;
    const QByteArray bytes(stream->Memory(), qsizetype(stream->Size()));
    // A picture of exactly 2048 bytes is still refused.
    if (bytes.size() <= TLyricsSearch::kMinArtistPictureBytes || !IsStorablePicture(bytes))
        return false;
    QDir().mkpath(folder);
    QFile file(target);
    // NewOnly makes the open itself fail if the file appeared since the exists() test above.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;  // never replaces a file
    if (file.write(bytes) != bytes.size()) {
        // A partial file left behind would pass the exists() test next time and count as stored.
        file.remove();
        return false;
    }
    return true;
}
