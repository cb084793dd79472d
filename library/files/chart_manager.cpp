/*
 * Follows the songs being played, keeps the finished plays and ranks albums by them.
 * PlayStateChanged keeps running plays in ActivePlays; Finish moves those long enough to the front
 * of Plays, which is saved to the charts file. BuildChartAlbums credits the plays not yet counted
 * to the matching library albums, then sorts ChartAlbums and numbers the positions. It relies on
 * new plays being at the front and on ProcessedCount, so a change to the date window or discount
 * sets RebuildNeeded to count everything again.
 */
#include "library/files/chart_manager.h"

#include "foundation/files/daily_backup.h"
#include "foundation/files/file_operations.h"
#include "foundation/files/safe_save.h"
#include "foundation/files/wide_paths.h"
#include "foundation/process/environment.h"
#include "foundation/process/program_globals.h"
#include "foundation/system/kx_utils.h"
#include "foundation/system/settings_store.h"
#include "foundation/text/log.h"
#include "library/files/day_time.h"
#include "library/files/store_file.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/name_matching.h"
#include "library/model/song.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

TChartManager* gChartManager = nullptr;

namespace {

const QString kChartsSection = QStringLiteral("Charts");
constexpr int kWrittenSeconds = 30;  // only longer plays are written
constexpr int kCountedSeconds = 35;  // shorter plays are not counted
constexpr int kLastPlayedSeconds = 90;  // only longer plays move LastPlayed

// The state codes PlayStateChanged receives; its kPaused is a different value from
// TChartInfo::kPaused, so the two must not be mixed.
enum PlayCode { kStarted = 1, kPaused = 2, kStopped = 3, kEnded = 4, kClosed = 10 };

double wholeDays(double days)
{
    return std::trunc(days);
}

QString utcStamp()
{
    return QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

}  // namespace

TChartManager::TChartManager() : Now(LocalNowDays), ChartAlbums(std::make_unique<TAlbumList>())
{
    ChartAlbums->SetCompare(kAlbumOrderPlayCount);
}

TChartManager::~TChartManager() = default;

// A failure is logged and not passed on. If loading fails after construction, gChartManager is
// already set and stays so.
void TChartManager::Open()
{
    try {
        gChartManager = new TChartManager();
        gChartManager->LoadFromFile(QString());
        gChartManager->LoadSettings();
    } catch (...) {
        LogError(QStringLiteral("Exception while initializing Chart Manager"));
    }
}

void TChartManager::Close()
{
    if (!gChartManager) {
        LogLine(QStringLiteral("Chart Manager not initialized"));
        return;
    }
    try {
        gChartManager->SaveSettings();
        // Must come before the test of Modified: finishing a running play can add it to Plays and
        // set the flag.
        gChartManager->FinishActivePlays();
        if (gChartManager->Modified)
            gChartManager->SaveToFile(QString());
    } catch (...) {
        LogError(QStringLiteral("Exception while closing Chart Manager"));
    }
    delete gChartManager;
    gChartManager = nullptr;
}

bool TChartManager::LoadFromFile(const QString& name)
{
    FileName = name.isEmpty() ? JoinPath(gMyFolder, QStringLiteral("Charts.mpc")) : name;
    QFile file(FileName);
    if (!file.exists()) {
        LogLine(QStringLiteral("no Charts file: ") + FileName);
        return false;
    }
    LogLine(QStringLiteral("Loading Charts Begin"));
    if (file.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : SplitStoreLines(file.readAll())) {
            // A line that is not a play (cut short, or with a date that is no calendar date) is
            // skipped: ending the load there would lose every older play at the next save.
            if (std::unique_ptr<TChartInfo> entry = TChartInfo::FromLine(line))
                Plays.Add(std::move(entry));
        }
    }
    LogLine(QStringLiteral("Loading Charts End"));
    // The loaded plays are in no album's counts yet, so the next build starts from zero.
    RebuildNeeded = true;
    ProcessedCount = 0;
    return true;
}

bool TChartManager::SaveToFile(const QString& name)
{
    // A name that differs only in case keeps the current FileName; any other becomes the file for
    // later saves too.
    if (!name.isEmpty() && name.compare(FileName, Qt::CaseInsensitive) != 0)
        FileName = name;
    LogLine(QStringLiteral("Writing Charts Begin"));
    QByteArray bytes;
    bytes.reserve(qsizetype(Plays.Count()) * 96);
    for (int i = 0; i < Plays.Count(); ++i) {
        const TChartInfo* entry = Plays.Get(i);
        // Exactly 30 seconds is not written, 31 is. Plays of 31 to 34 seconds are kept in the file
        // though CountPlay passes over them.
        if (entry->Seconds > kWrittenSeconds) {
            bytes += entry->ToLine();
            bytes += "\r\n";
        }
    }
    // Nothing to write while the file holds plays means they never reached Plays (a file that
    // could not be read, or only short plays since): an empty file would lose them for good.
    if (bytes.isEmpty() && QFileInfo(FileName).size() > 0)
        Modified = false;
    else if (SaveFileSafely(FileName, bytes, kDailyBackupMinutes))
        Modified = false;
    LogLine(QStringLiteral("Writing Charts End"));
    // Tells whether the file exists afterwards, even when it was left as it was.
    return FileExistsW(FileName);
}

void TChartManager::LoadSettings()
{
    const double today = wholeDays(Now());
    // The settings hold distances back from today in thousandths of a day, so the window moves
    // along with the date: the default 30000 puts DateEnd 30 days before today.
    DateStart
        = today - gSettings->ReadSectionInteger(kChartsSection, QStringLiteral("DateStart"), 0) / 1000.0;
    DateEnd
        = today - gSettings->ReadSectionInteger(kChartsSection, QStringLiteral("DateEnd"), 30000) / 1000.0;
    DiscountType = gSettings->ReadSectionInteger(kChartsSection, QStringLiteral("DiscountType"), 1);
}

void TChartManager::SaveSettings()
{
    const double today = wholeDays(Now());
    gSettings->WriteSectionInteger(kChartsSection, QStringLiteral("DateStart"),
                                   int((today - wholeDays(DateStart)) * 1000));
    gSettings->WriteSectionInteger(kChartsSection, QStringLiteral("DateEnd"),
                                   int((today - wholeDays(DateEnd)) * 1000));
    gSettings->WriteSectionInteger(kChartsSection, QStringLiteral("DiscountType"), DiscountType);
}

void TChartManager::PlayStateChanged(TSong* song, int code, bool f0, bool f1, bool f2, bool f3, bool f4)
{
    if (!song || gAppState.load() > 1)
        return;
    const double now = Now();
    TChartInfo* entry = ActivePlays.FindBySong(song);
    switch (code) {
    case kStarted:
        // Pausing the others adds their time up to now before the new play starts its own.
        ActivePlays.PauseOthers(song, now);
        if (!entry) {
            auto created = std::make_unique<TChartInfo>();
            created->Song = song;
            entry = created.get();
            ActivePlays.Add(std::move(created));
        }
        // Only a new entry has Date 0. A resumed one keeps its texts, flags and the seconds
        // gathered so far.
        if (entry->Date == 0) {
            entry->Artist = song->Artist();
            entry->Album = song->AlbumTitle();
            entry->Title = song->Title();
            entry->Track = song->TrackNumber();
            entry->Length = song->Duration();
            entry->Seconds = 0;
            // One bit each, f0 lowest: f0 and f3 set give 1 + 8 = 9.
            entry->Flags
                = unsigned(f0) + 2 * unsigned(f1) + 4 * unsigned(f2) + 8 * unsigned(f3) + 16 * unsigned(f4);
        }
        // The next Stop counts from here, so the time spent paused is left out.
        entry->Date = now;
        entry->State = TChartInfo::kPlaying;
        break;
    case kPaused:
        if (entry)
            entry->Stop(now, TChartInfo::kPaused);
        break;
    case kStopped:
    case kEnded:
    case kClosed:
        if (entry)
            Finish(entry, now);
        break;
    default:
        break;
    }
}

// Closes a running play. Remove hands over ownership, so an entry below MinSeconds is deleted on
// return, and `entry` must not be used afterwards.
void TChartManager::Finish(TChartInfo* entry, double now)
{
    entry->Stop(now, TChartInfo::kFinished);
    std::unique_ptr<TChartInfo> finished = ActivePlays.Remove(entry);
    if (finished->Seconds < MinSeconds)
        return;
    Modified = true;
    // At the front, because BuildChartAlbums takes the uncounted plays from there and
    // GetRecentAlbumSeconds reads from the newest on.
    Plays.Insert(0, std::move(finished));
}

void TChartManager::FinishActivePlays()
{
    const double now = Now();
    // Backwards, because Finish removes the entry from the list being walked.
    for (int i = ActivePlays.Count() - 1; i >= 0; --i)
        Finish(ActivePlays.Get(i), now);
}

void TChartManager::BuildChartAlbums(TAlbumList& libraryAlbums)
{
    const double now = Now();
    const int windowDays = int(wholeDays(now) - wholeDays(DateEnd));
    // The totals live in the library's albums, so a full recount has to clear them first or the
    // plays would be added twice.
    if (RebuildNeeded) {
        ProcessedCount = 0;
        for (int i = 0; i < libraryAlbums.Count(); ++i) {
            TAlbum* album = libraryAlbums.GetAlbum(i);
            album->PlayCount = 0;
            album->PlayedSeconds = 0;
            album->LastPlayed = 0;
        }
    }
    ChartAlbums->BuildTitleIndex();
    libraryAlbums.BuildTitleIndex();
    keyMatches_.clear();
    // A null key makes CountPlay compute the keys for its first play.
    lastTitleKey_.clear();
    try {
        // With 102 plays of which 100 are processed, only indexes 0 and 1 are counted.
        const int uncounted = Plays.Count() - ProcessedCount;
        for (int i = 0; i < uncounted; ++i)
            CountPlay(*Plays.Get(i), libraryAlbums, now, windowDays);
    } catch (...) {
        LogError(QStringLiteral("Exception while building the charts"));
    }
    libraryAlbums.ClearTitleIndex();
    ProcessedCount = Plays.Count();
    RebuildNeeded = false;
    keyMatches_.clear();
    ChartAlbums->Sort(false);
    // Album pointers and places are valid only for the order just sorted, so the map is built
    // anew.
    positions_.clear();
    for (int i = 0; i < ChartAlbums->Count(); ++i)
        positions_[ChartAlbums->GetAlbum(i)] = i;
}

void TChartManager::CountPlay(const TChartInfo& entry, TAlbumList& libraryAlbums, double now, int windowDays)
{
    if (entry.Seconds < kCountedSeconds)
        return;
    // Only for plays added since an earlier count, not during a rebuild, where ProcessedCount is
    // 0. More than half the song must have been played: 101 of 200 seconds. When the handler
    // returns false, the play is left out of the chart.
    if (ProcessedCount > 0 && entry.Seconds > entry.Length / 2 && OnCountPlay) {
        const QString text = QStringLiteral("%1|%2|%3|%4|%5|%6")
                                 .arg(entry.Artist, entry.Title, entry.Album)
                                 .arg(entry.Length)
                                 .arg(entry.Seconds)
                                 .arg(utcStamp());
        if (!OnCountPlay(this, text))
            return;
    }
    // Neighbouring plays often share album and artist, so the keys are computed only when one of
    // them changes.
    if (lastTitleKey_.isNull() || entry.Album != lastAlbumName_ || entry.Artist != lastArtistName_) {
        lastAlbumName_ = entry.Album;
        lastArtistName_ = entry.Artist;
        lastTitleKey_ = AlbumTitleKey(entry.Album);
        lastArtistKey_ = ArtistNameKey(entry.Artist, true);
    }
    TAlbum scratch;
    scratch.TitleKey = lastTitleKey_;
    scratch.ArtistKey = lastArtistKey_;
    const TAlbumList& matches = matchesOf(scratch, libraryAlbums);
    for (int i = 0; i < matches.Count(); ++i) {
        TAlbum* album = matches.GetAlbum(i);
        if (album->UnknownTitle || album->UnknownArtist)
            continue;
        // On an album of various artists the title key must match exactly.
        if (album->VariousArtists && album->TitleKey != scratch.TitleKey)
            continue;
        // Only plays inside the window add to PlayCount, DateEnd 0 meaning no lower bound;
        // PlayedSeconds and LastPlayed below also take older ones.
        if (DateEnd == 0 || entry.Date >= DateEnd) {
            // A play dated later than now counts as age 0, which keeps its weight from exceeding
            // 1.
            const double age = std::max(now - entry.Date, 0.0);
            const double days = std::min(wholeDays(age), double(windowDays));
            double weight = 1;
            // The weight falls evenly to 0 at the window's end, and type 2 squares it. For 200
            // seconds played 15 days ago in a 30-day window, type 1 adds 200 * 0.5 = 100, type 2
            // adds 200 * 0.25 = 50, and type 0 the full 200.
            if (DiscountType > 0 && windowDays > 0)
                weight = 1 - days / windowDays;
            if (DiscountType == 2)
                weight *= weight;
            album->PlayCount += int(std::trunc(entry.Seconds * weight + 0.5));
        }
        album->PlayedSeconds += entry.Seconds;
        if (entry.Seconds > kLastPlayedSeconds)
            album->LastPlayed = std::max(album->LastPlayed, entry.Date);
    }
}

// Looks in the chart first and in the library only if the chart has no match; albums found there
// join the chart. The result is remembered by key for the rest of the build, since many plays
// share one album.
const TAlbumList& TChartManager::matchesOf(const TAlbum& keys, TAlbumList& libraryAlbums)
{
    // The separator keeps the pairs "ab" + "c" and "a" + "bc" apart.
    const QString key = keys.TitleKey + QChar(0x1F) + keys.ArtistKey;
    if (const auto known = keyMatches_.find(key); known != keyMatches_.end())
        return *known->second.albums;
    auto found = std::make_unique<TAlbumList>();
    const bool fromChart = ChartAlbums->CollectMatches(keys, false, *found) > 0;
    if (!fromChart && libraryAlbums.CollectMatches(keys, false, *found) > 0) {
        for (int i = 0; i < found->Count(); ++i)
            ChartAlbums->AddAlbum(found->GetAlbum(i), true);
        // The chart has just grown, so matches taken from it earlier may lack the new albums and
        // are looked up again.
        std::erase_if(keyMatches_, [](const auto& known) { return known.second.fromChart; });
    }
    // Refers to the list itself, which stays in place when its owning pointer moves into the map.
    const TAlbumList& matches = *found;
    keyMatches_[key] = TKeyMatches {std::move(found), fromChart};
    return matches;
}

// The place counts from 0 as of the last BuildChartAlbums; -1 for an album not in the chart.
int TChartManager::GetChartPosition(const TAlbum* album) const
{
    const auto found = positions_.find(album);
    return found == positions_.end() ? -1 : found->second;
}

void TChartManager::SetDateEnd(double value)
{
    if (std::min(value, Now()) == DateEnd)
        return;
    DateEnd = value;
    // Existing counts were weighted for the old window and cannot be adjusted, only recounted.
    RebuildNeeded = true;
}

void TChartManager::SetDiscountType(int value)
{
    if (value < 0 || value > 2 || value == DiscountType)
        return;
    DiscountType = value;
    RebuildNeeded = true;
}

// Adds up the seconds of this album's plays within the last day, walking from the newest play on.
// It stops at the first play older than a day or without a song, as plays read from the file are.
int TChartManager::GetRecentAlbumSeconds(const TAlbum* album, int& secondsSinceLast) const
{
    const double now = Now();
    secondsSinceLast = 0;
    int total = 0;
    for (int i = 0; i < Plays.Count(); ++i) {
        const TChartInfo* entry = Plays.Get(i);
        // Taken from the newest play, whichever album it belongs to, and before the break, so it
        // is set even when nothing is added up. Half a day gives 43200.
        if (secondsSinceLast == 0)
            secondsSinceLast = int(std::trunc((now - entry->Date) * 86400));
        if (now - entry->Date > 1 || !entry->Song)
            break;
        if (entry->Song->Album == album)
            total += entry->Seconds;
    }
    return total;
}
