/*
 * Keeps song lyrics and artist texts in one name-to-value map, held in memory and written to a
 * text file with one line per entry. A song entry holds the records of one artist and album, each
 * found by its track and title; an artist entry holds one dated text. Reads go through valueOf and
 * findRecord, and changes through setValue, which notes whether a save is needed. LoadFromFile has
 * to run before SaveToFile if the file's earlier content is to be kept. A disabled store answers
 * empty and ignores changes.
 */
#include "online/lyrics/lyrics_store.h"

#include "foundation/files/safe_save.h"
#include "foundation/files/wide_paths.h"
#include "foundation/process/environment.h"
#include "foundation/text/log.h"
#include "foundation/text/string_maps.h"
#include "foundation/text/text_utils.h"
#include "tags/toolkit/track_file_info.h"

#include <QDate>
#include <QFile>

#include <algorithm>
#include <exception>


std::unique_ptr<TLyrics> gLyricsStore;

// Addressed by position, so the empty slots must stay. AddArtistText takes slot 7 as the line
// between two texts.
QStringList gLyricsStrings = {{},
                              QStringLiteral("News"),
                              QStringLiteral("Blogs"),
                              QStringLiteral("Images"),
                              {},
                              QStringLiteral("Videos"),
                              QStringLiteral("Reviews"),
                              QStringLiteral("--- next entry ---"),
                              QStringLiteral("read more at last.fm")};

namespace {

// These three control characters structure the stored text. EncodeStoreText drops them from
// incoming text, so one found in an encoded text was put there by the store.
constexpr QChar kRecordEnd(0x1F);
constexpr QChar kStoredCr(0x1D);
constexpr QChar kStoredLf(0x1A);
const QString kArtistMark = QStringLiteral("1|1|");
constexpr int kSeparatorIndex = 7;
constexpr int kBackupMinutes = 1440;
constexpr int kDayDigitsScan = 21;

QString songKey(const QString& artist, const QString& album)
{
    return (artist + album).toLower();
}

QString artistKey(const QString& artist)
{
    // The suffix keeps an artist's own text apart from the song entries, which share the same map.
    return (artist + QStringLiteral("[text]")).toLower();
}

QString recordPrefix(const QString& trackText, const QString& title)
{
    // Track 3, "Waterloo" gives "3|waterloo|". The title is lower-cased here and in searches
    // alike, so its case does not matter; the track text is used as it is.
    return trackText + QLatin1Char('|') + title.toLower() + QLatin1Char('|');
}

// The record text after the prefix up to its 0x1F; null when no record matches.
QString findRecord(const QString& value, const QString& prefix)
{
    const qsizetype at = value.indexOf(prefix);
    if (at < 0)
        return {};
    const qsizetype from = at + prefix.size();
    const qsizetype end = value.indexOf(kRecordEnd, from);
    QString record = value.mid(from, end < 0 ? -1 : end - from);
    // A record that exists but holds no text must come back empty and not null, because HasLyrics
    // tells "found" from "not found" by isNull.
    if (record.isNull())
        record = QStringLiteral("");
    return record;
}


QString spaceAfterMarks(const QString& text)
{
    QString spaced;
    spaced.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        spaced += text[i];
        const bool mark = text[i] == QLatin1Char('.') || text[i] == QLatin1Char(',')
            || text[i] == QLatin1Char('!') || text[i] == QLatin1Char('?');
        // "No,no!" becomes "No, no!": a space is put in where text follows the mark directly, and
        // the last character gets none.
        if (mark && i + 1 < text.size()) {
            const QChar next = text[i + 1];
            if (next != QLatin1Char(' ') && next != QLatin1Char('\n') && next != QLatin1Char('\t'))
                spaced += QLatin1Char(' ');
        }
    }
    return spaced;
}

}  // namespace

// Line ends are replaced because an entry takes exactly one line of the file. Other control
// characters except the tab are dropped, among them 0x1F, which would otherwise end the record
// early.
QString EncodeStoreText(const QString& Text)
{
    QString encoded;
    encoded.reserve(Text.size());
    for (const QChar c : Text) {
        if (c == QLatin1Char('\r'))
            encoded += kStoredCr;
        else if (c == QLatin1Char('\n'))
            encoded += kStoredLf;
        else if (c.unicode() >= 0x20 || c == QLatin1Char('\t'))
            encoded += c;
    }
    return encoded;
}

QString DecodeStoreText(const QString& Text)
{
    QString decoded;
    decoded.reserve(Text.size());
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar c = Text[i];
        // A real carriage return in front of a stored one turns into a space, and the stored one
        // is decoded in the next round: "\r", 0x1D, 0x1A gives " \r\n".
        if (c == QLatin1Char('\r') && i + 1 < Text.size() && Text[i + 1] == kStoredCr)
            decoded += QLatin1Char(' ');
        else if (c == kStoredCr)
            decoded += QLatin1Char('\r');
        else if (c == kStoredLf)
            decoded += QLatin1Char('\n');
        else
            decoded += c;
    }
    decoded.replace(QLatin1String("&#039;"), QLatin1String("'"));
    return decoded;
}

std::unique_ptr<TLyricsSearchInfo> TLyricsSearchInfo::CreateForTrack(TSong* Song, const TTrackFileInfo& Tag,
                                                                     bool ReadEmbedded, bool SearchWeb)
{
    auto info = std::make_unique<TLyricsSearchInfo>();
    info->ReadEmbedded = ReadEmbedded;
    info->SearchWeb = SearchWeb;
    // These four values form the record's key and prefix, so StoreSearchResult later writes to the
    // same record that HasLyrics looks up for this track.
    info->Artist = Tag.Artist();
    info->Album = Tag.Album();
    info->Title = Tag.Title();
    info->TrackText = Tag.TrackText();
    info->Song = Song;
    return info;
}

std::unique_ptr<TLyricsSearchInfo> TLyricsSearchInfo::CreateForArtist(const QString& Artist,
                                                                      const QString& ArtistImageFolder)
{
    auto info = std::make_unique<TLyricsSearchInfo>();
    info->ArtistRequest = true;
    info->SearchWeb = true;
    info->Artist = Artist;
    info->ArtistImageFolder = ArtistImageFolder;
    return info;
}

TLyrics::TLyrics(bool Enabled)
    : entries_(std::make_unique<TSimplePCharMap>(&CompareNamesNoCase, kRecordEnd)), enabled_(Enabled)
{}

TLyrics::~TLyrics() = default;

void TLyrics::OpenGlobal(bool Enabled)
{
    // An earlier store is destroyed without being written, as the destructor does not save; call
    // SaveGlobal first to keep its changes. The result of loading is not needed, since a missing
    // file simply leaves the new store empty.
    gLyricsStore = std::make_unique<TLyrics>(Enabled);
    if (Enabled)
        gLyricsStore->LoadFromFile();
}

void TLyrics::SaveGlobal()
{
    if (gLyricsStore && gLyricsStore->Enabled())
        gLyricsStore->SaveToFile();
}

QString TLyrics::valueOf(const QString& name)
{
    const QChar* value = enabled_ ? entries_->GetValue(name) : nullptr;
    // Copies the map's zero-terminated text, so the result stays valid when the entry is changed
    // afterwards. Null stands for a missing entry and for a disabled store.
    return value ? QString::fromUtf16(reinterpret_cast<const char16_t*>(value)) : QString();
}

void TLyrics::setValue(const QString& name, const QString& value)
{
    // An empty value removes the entry instead of storing an empty one. The map reports whether
    // anything changed, so writing the same value again does not cause a save. Callers check
    // enabled_ themselves.
    const bool changed = value.isEmpty() ? entries_->Remove(name) : entries_->SetValue(name, value);
    modified_ = modified_ || changed;
}

bool TLyrics::HasLyrics(const TTrackFileInfo& Track)
{
    return !findRecord(valueOf(songKey(Track.Artist(), Track.Album())),
                       recordPrefix(Track.TrackText(), Track.Title()))
                .isNull();
}

bool TLyrics::IsInstrumental(const TTrackFileInfo& Track)
{
    // Compares the record as stored, without decoding; the marker has no character that encoding
    // or spaceAfterMarks would alter.
    return findRecord(valueOf(songKey(Track.Artist(), Track.Album())),
                      recordPrefix(Track.TrackText(), Track.Title()))
        == QLatin1String("[Instrumental]");
}

bool TLyrics::IsRequestInstrumental(const TLyricsSearchInfo& SearchInfo)
{
    return findRecord(valueOf(songKey(SearchInfo.Artist, SearchInfo.Album)),
                      recordPrefix(SearchInfo.TrackText, SearchInfo.Title))
        == QLatin1String("[Instrumental]");
}

QString TLyrics::GetLyrics(const TTrackFileInfo& Track, bool Raw)
{
    // A missing record and an empty one both come out as empty text here; HasLyrics tells them
    // apart.
    QString text = DecodeStoreText(findRecord(valueOf(songKey(Track.Artist(), Track.Album())),
                                              recordPrefix(Track.TrackText(), Track.Title())));
    if (!Raw)
        ApplyFilter(text);
    return text;
}

int TLyrics::GetLyricsLines(const TTrackFileInfo& Track, QStringList& List, bool Raw)
{
    return AddTextLines(GetLyrics(Track, Raw), List);
}

QString TLyrics::GetArtistText(const QString& Artist, int& Date, bool /*Raw*/)
{
    Date = 0;
    const QString value = valueOf(artistKey(Artist));
    const qsizetype mark = value.indexOf(kArtistMark);
    if (mark < 0)
        return {};
    qsizetype from = mark + kArtistMark.size();
    // The search starts one character later so that a second '|' directly behind the mark is not
    // taken for the end of the date. Both "1|1|45000|text" and "1|1||45000|text" give the date
    // 45000.
    const qsizetype bar = value.indexOf(QLatin1Char('|'), from + 1);
    // If no bar follows within kDayDigitsScan characters, there is no date: Date stays 0 and the
    // text starts right behind the mark.
    if (bar >= 0 && bar - from <= kDayDigitsScan) {
        QStringView digits = QStringView(value).mid(from, bar - from);
        if (digits.startsWith(QLatin1Char('|')))
            digits = digits.mid(1);
        Date = digits.toInt();
        from = bar + 1;
    }
    const qsizetype end = value.indexOf(kRecordEnd, from);
    return DecodeStoreText(value.mid(from, end < 0 ? -1 : end - from));
}

int TLyrics::GetArtistTextLines(const QString& Artist, QStringList& List, bool Raw, int& Date)
{
    return AddTextLines(GetArtistText(Artist, Date, Raw), List);
}

void TLyrics::storeLyrics(const QString& key, const QString& prefix, const QString& text)
{
    if (!enabled_)
        return;
    QStringList records = valueOf(key).split(kRecordEnd, Qt::SkipEmptyParts);
    // Removing the old record first makes this a replacement and, with an empty text, a deletion.
    // If no record is left, value stays empty and setValue removes the whole entry.
    records.removeIf([&](const QString& record) { return record.startsWith(prefix); });
    if (!text.isEmpty()) {
        records.append(prefix + EncodeStoreText(text));
        std::sort(records.begin(), records.end(),
                  [](const QString& a, const QString& b) { return LocaleCompareText(a, b) < 0; });
    }
    QString value;
    // Each record is closed by 0x1F, the last one too, so findRecord finds the end of any of them
    // in the same way.
    for (const QString& record : records)
        value += record + kRecordEnd;
    setValue(key, value);
}

void TLyrics::SetLyrics(const TTrackFileInfo& Track, const QString& Text)
{
    storeLyrics(songKey(Track.Artist(), Track.Album()), recordPrefix(Track.TrackText(), Track.Title()), Text);
}

void TLyrics::StoreSearchResult(const TLyricsSearchInfo& SearchInfo, const QString& Text)
{
    // Only web results have spaces added after punctuation; text passed to SetLyrics is stored
    // with its spacing as it is.
    storeLyrics(songKey(SearchInfo.Artist, SearchInfo.Album),
                recordPrefix(SearchInfo.TrackText, SearchInfo.Title), spaceAfterMarks(Text));
}

void TLyrics::MoveLyrics(const TTrackFileInfo& OldTrack, const TTrackFileInfo& NewTrack)
{
    // Read raw, so that lines hidden by the filter are not lost in the move.
    const QString lyrics = GetLyrics(OldTrack, true);
    // The old record must be cleared before the new one is written: if both tracks lead to the
    // same record, the other order would delete the lyrics just stored.
    SetLyrics(OldTrack, {});
    if (!lyrics.isEmpty())
        SetLyrics(NewTrack, lyrics);
}

void TLyrics::AddArtistText(const QString& Artist, const QString& Text, bool Replace)
{
    if (!enabled_)
        return;
    int date = 0;
    const QString old = GetArtistText(Artist, date, true);
    QString text = Text;
    // New text is added below the old one, with the separator between them, and the whole gets
    // today's date. An empty Text skips this and removes the artist's entry, whatever Replace
    // says.
    if (!Replace && !Text.isEmpty() && !old.isEmpty()) {
        const QString separator = gLyricsStrings.value(kSeparatorIndex);
        text = old + QStringLiteral("\r\n\r\n") + separator + QStringLiteral("\r\n\r\n") + Text;
    }
    const QString value = text.isEmpty() ? QString()
                                         : kArtistMark + QString::number(TodayDayNumber()) + QLatin1Char('|')
            + EncodeStoreText(text) + kRecordEnd;
    setValue(artistKey(Artist), value);
}

bool TLyrics::ApplyFilter(QString& Text)
{
    if (Text.isEmpty() || filter_.isEmpty())
        return false;
    const qsizetype before = Text.size();
    for (const QString& line : filter_) {
        // Each filter line is removed wherever it occurs, also inside a longer line, with regard
        // to case. As text is only ever taken out, comparing the sizes is enough to detect a
        // change.
        if (!line.isEmpty())
            Text.remove(line);
    }
    // The store holds Unicode text: the conversion from UTF-8 happened when the file was read.
    return Text.size() != before;
}

bool TLyrics::LoadFromFile(const QString& FileName)
{
    if (!enabled_)
        return false;
    // The name is kept even when the file does not exist yet, so that a later save without a name
    // creates it there.
    fileName_ = FileName.isEmpty() ? JoinPath(gDataDir, QStringLiteral("Lyrics.mpc")) : FileName;
    if (!QFile::exists(fileName_))
        return false;
    try {
        LogLine(QStringLiteral("Loading Lyrics Begin"));
        filter_.clear();
        if (!gLyricsFilterFile.isEmpty() && QFile::exists(gLyricsFilterFile)) {
            TXStringList filter;
            // An error in the filter file is swallowed here, so it costs only the filtering and
            // not the lyrics.
            try {
                filter.LoadFromFileW(gLyricsFilterFile);
                filter_ = filter.ToStringList();
            } catch (const EStringListError&) {
            }
        }
        entries_->Clear();
        entries_->LoadFromFileW(fileName_);
        for (int i = 0; i < entries_->Count(); ++i) {
            const QString line = entries_->Get(i);
            const qsizetype separator = line.indexOf(kRecordEnd);
            // Lines without a separator, or with nothing in front of it, have no name and are left
            // as they were read.
            if (separator <= 0)
                continue;
            const QStringView value = QStringView(line).mid(separator + 1);
            if (!value.startsWith(QLatin1Char('|')))
                entries_->SetIndex(i, line.left(separator), value);
        }
        // Cleared last, because the map now matches the file and nothing needs saving.
        modified_ = false;
        LogLine(QStringLiteral("Loading Lyrics End"));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TLyrics::SaveToFile(const QString& FileName)
{
    if (!enabled_)
        return false;
    // A different file name forces a write even without changes, which makes it a "save as": the
    // new name is then used for later saves too. Names that differ only in case count as the same
    // file.
    const bool otherFile = !FileName.isEmpty() && FileName.compare(fileName_, Qt::CaseInsensitive) != 0;
    if (!modified_ && !otherFile)
        return false;
    try {
        LogLine(QStringLiteral("Writing Lyrics Begin"));
        if (!FileName.isEmpty())
            fileName_ = FileName;
        if (fileName_.isEmpty())
            fileName_ = JoinPath(gDataDir, QStringLiteral("Lyrics.mpc"));
        QByteArray bytes;
        for (int i = 0; i < entries_->Count(); ++i) {
            const QString line = entries_->Get(i);
            // The text's own line ends are stored as 0x1D and 0x1A, so "\r\n" in the file ends an
            // entry and nothing else.
            if (!line.isEmpty())
                bytes += line.toUtf8() + "\r\n";
        }
        // On failure modified_ keeps its value, so changes not yet written are tried again at the
        // next save.
        if (!SaveFileSafely(fileName_, bytes, kBackupMinutes))
            return false;
        modified_ = false;
        LogLine(QStringLiteral("Writing Lyrics End"));
        return true;
    } catch (const std::exception&) {
        LogLine(QStringLiteral("Exception writing Lyrics"));
        return false;
    }
}

int TodayDayNumber()
{
    // Day 0 is 30 December 1899, as in Delphi's TDateTime and OLE dates, so 1 January 1900 is day
    // 2. AddArtistText stores this number, and GetArtistText returns it as Date.
    return static_cast<int>(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
}
