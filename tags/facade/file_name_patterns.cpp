// File-name patterns of TMP3Tag: names built from tags (renaming, sorting into folders, cover
// pictures) and tags taken from names (untagged files).
#include "foundation/files/file_copy.h"
#include "foundation/files/file_operations.h"
#include "foundation/files/wide_paths.h"
#include "foundation/text/formatting.h"
#include "foundation/text/text_utils.h"
#include "tags/facade/mp3_tag.h"
#include "tags/facade/tag_reading.h"
#include "tags/facade/tag_text.h"

#include <QFileInfo>

#include <memory>

// Case of finished cover names in CoverName: 1 gives lower case, 2 upper case, and other values
// leave the name as built.
int gCoverNameCase = 0;
// The two lengths and gCoverCutWholeWords count only while the matching limit flag below is set.
int gCoverMaxArtistLen = 0;
int gCoverMaxAlbumLen = 0;
bool gCoverLimitArtist = false;
bool gCoverLimitAlbum = false;
bool gCoverCutWholeWords = false;

namespace {

// Stands in for artist and album limits below 3 in FormatFileName.
constexpr int kNoLimit = 32768;
// Larger numbers, such as a year, are not accepted as track numbers.
constexpr int kMaxTrackInName = 49;

QString WithoutExtension(const QString& name)
{
    const QString ext = ExtractExtWithDot(name);
    return name.left(name.size() - ext.size());
}

// A folder name treated like a file name: the text from its last "." on is dropped.
QString FolderNameAsFileName(const QString& name)
{
    // "Greatest Hits Vol. 2" becomes "Greatest Hits Vol".
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot >= 0 ? name.left(dot) : name;
}

// Only A to Z and a to z change, by the fixed distance of 32 between the cases: "ÉTÉ Mix" in lower
// case is "ÉtÉ mix".
QString ChangeAsciiCase(const QString& text, bool toLower)
{
    QString out = text;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        if (toLower && u >= u'A' && u <= u'Z')
            c = QChar(char16_t(u + 32));
        else if (!toLower && u >= u'a' && u <= u'z')
            c = QChar(char16_t(u - 32));
    }
    return out;
}

QString CoverName(QString result, const QString& artist, const QString& album, const QString* year,
                  const QString& extension)
{
    const QString a = gCoverLimitArtist ? CleanFileNameW(artist, gCoverMaxArtistLen, gCoverCutWholeWords)
                                        : CleanFileNameW(artist, 0, true);
    const QString b = gCoverLimitAlbum ? CleanFileNameW(album, gCoverMaxAlbumLen, gCoverCutWholeWords)
                                       : CleanFileNameW(album, 0, true);
    result.replace(QLatin1String("%A"), a);
    result.replace(QLatin1String("%B"), b);
    // Without a year, "%Y" is not replaced and goes on to MakeValidFileName as it stands.
    if (year)
        result.replace(QLatin1String("%Y"), *year);
    result = MakeValidFileName(result, false) + u'.' + extension;
    // The extension is already attached here, so it changes case as well: "Cover.jpg" becomes
    // "COVER.JPG" for 2.
    if (gCoverNameCase == 1)
        return ChangeAsciiCase(result, true);
    if (gCoverNameCase == 2)
        return ChangeAsciiCase(result, false);
    return result;
}

}  // namespace

// Walks the pattern once, copying plain characters and replacing each "%" and its letter. Artist
// and album are prepared beforehand, the other texts when their code is met. An unknown code is
// dropped together with its letter, so "%%" yields nothing.
void TMP3Tag::FormatFileName(const QString& pattern, bool wholeWords, int maxArtist, int maxAlbum,
                             bool folderMode, bool addExtension, int maxPart, int maxComponent,
                             bool unknownArtist, bool variousArtists, bool variousSongs,
                             const QString& albumArtist, QString& result) const
{
    result.clear();
    if (pattern.isEmpty())
        return;
    if (maxArtist < 3)
        maxArtist = kNoLimit;
    if (maxAlbum < 3)
        maxAlbum = kNoLimit;
    // variousArtists wins over unknownArtist, and both win over the artist in the tag.
    QString artistText = variousArtists         ? QStringLiteral("Various Artists")
        : (unknownArtist || Artist().isEmpty()) ? QStringLiteral("Unknown Artist")
                                                : Artist();
    QString albumText = (variousSongs || Album().isEmpty()) ? QStringLiteral("Various Songs") : Album();
    // Taken before cleaning, so that whichever artist is chosen is cleaned once. It falls back to
    // artistText with its placeholders, and "%A" uses it only in folder mode.
    QString folderArtist = albumArtist.isEmpty() ? artistText : albumArtist;
    artistText = CleanFileNameW(artistText, maxArtist, wholeWords);
    folderArtist = CleanFileNameW(folderArtist, maxArtist, wholeWords);
    albumText = CleanFileNameW(albumText, maxAlbum, wholeWords);

    QString out;
    // Set when a code has no value, to drop the plain text up to the next code. For "%T - %A"
    // without a track number, " - " is left out and only the artist remains.
    bool suppress = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != u'%') {
            if (!suppress)
                out += pattern[i];
            continue;
        }
        if (i + 1 >= pattern.size())
            break;  // a "%" at the end is dropped
        suppress = false;
        const QChar code = pattern[++i];
        if (code == u'A') {
            out += folderMode ? folderArtist : artistText;
        } else if (code == u'B') {
            // An album missing from the tag already reads "Various Songs", so this is empty only
            // when cleaning left nothing.
            if (albumText.isEmpty())
                suppress = true;
            else
                out += albumText;
        } else if (code == u'F') {
            out += CleanFileNameW(WithoutExtension(ExtractFileNameW(FileName())), maxPart, wholeWords);
        } else if (code == u'G') {
            out += CleanFileNameW(GetGenreText(), 100, wholeWords);
        } else if (code == u'S') {
            out += CleanFileNameW(Title(), maxPart, wholeWords);
        } else if (code == u'T') {
            const int track = TextToIntDef(TrackText(), 0, true);
            if (track != 0)
                out += FormatTrackNumber(track);
            else
                suppress = true;
        } else if (code == u'Y') {
            // The number only decides whether the year is used; what goes into the name is the
            // tag's text.
            if (TextToIntDef(Year(), 0, true) != 0)
                out += Year();
            else
                suppress = true;
        }
    }
    // Trimming removes blanks left by a missing field at either end: "%A %T" without a track
    // number would otherwise end in a blank.
    out = CleanPathW(out, 20, maxComponent, wholeWords).trimmed();
    result = MakeValidFileName(out, folderMode);
    if (!folderMode && addExtension)
        result += u'.' + ExtractExtWithDot(FileName()).mid(1);
}

// A non-empty newPath is the only sign of success. The target folder and name come from this tag's
// own path, while file names what is moved, so both are expected to mean the same file.
void TMP3Tag::MoveToPatternFolder(const QString& file, const QString& pattern, bool wholeWords, int maxArtist,
                                  int maxAlbum, QString& newPath)
{
    newPath.clear();
    if (pattern.isEmpty())
        return;
    try {
        QString sub;
        // Folder mode without an extension, parts limited to 60 and path components to 90. With
        // the empty album artist, "%A" falls back to the tag's own artist.
        FormatFileName(pattern, wholeWords, maxArtist, maxAlbum, true, false, 60, 90, false, false, false,
                       QString(), sub);
        if (sub.isEmpty())
            return;
        // The sub-folder is built from tag texts: it must never lead out of the file's folder.
        const QString base = QFileInfo(FullPath()).path();
        const QString folder = JoinPath(base, sub);
        // Tested before any folder is created, so a rejected pattern leaves nothing behind on
        // disk.
        if (!PathStaysInFolder(base, folder))
            return;
        if (!ForceDirectoriesAnsi(folder) || !IsFolderW(folder))
            return;
        // A file of the same name in the target folder is kept: ours gets a free name beside it.
        const QString moved = MakeUniqueFileName(JoinPath(folder, FileName()));
        if (!MovePathW(file, moved))
            return;
        // The tag follows the file only once the move has succeeded; after a failed move it still
        // names the old place.
        SetFullPath(moved);
        newPath = moved;
    } catch (...) {
        newPath.clear();
    }
}

void TMP3Tag::BuildCoverFileName(const QString& pattern, const QString& extension, QString& result) const
{
    const QString year = Year();
    result = CoverName(pattern, Artist(), Album(), &year, extension);
}

void BuildCoverFileName(const QString& artist, const QString& album, const QString& pattern,
                        const QString& extension, QString& result)
{
    // The null year tells CoverName that none is known, unlike the member function, which passes
    // the tag's year.
    result = CoverName(pattern, artist, album, nullptr, extension);
}

void BuildCoverFileNameFromTag(const QString& mediaFile, const QString& pattern, const QString& extension,
                               QString& result)
{
    result.clear();
    if (mediaFile.isEmpty())
        return;
    try {
        // The pointer takes over the tag and frees it on every way out; when no tag comes back,
        // result stays empty.
        std::unique_ptr<TMP3Tag> tag(ReadTagFromPath(mediaFile, true));
        if (tag)
            tag->BuildCoverFileName(pattern, extension, result);
    } catch (...) {
        result.clear();
    }
}

namespace {

// Removes a copy marker such as "(2)" before a four-character extension: "Song(2).mp3".
void RemoveCopyMarker(QString& s)
{
    const qsizetype n = s.size();
    // At least ten characters are needed, so the indexes down to n - 8 are valid. The bracket must
    // stand right before a dot and three letters; a name ending in ".flac" is left alone.
    if (n <= 9 || s[n - 5] != u')')
        return;
    // The two positions allow for one or two digits. In "Song(2).mp3" n is 11 and open is 4, so
    // three characters are removed, leaving "Song.mp3".
    for (const qsizetype open : {n - 7, n - 8}) {
        if (s[open] != u'(')
            continue;
        bool digits = true;
        for (qsizetype i = open + 1; i < n - 5; ++i)
            digits = digits && IsDigitChar(s[i]);
        if (digits) {
            s.remove(open, n - 4 - open);
            return;
        }
    }
}

// Takes the first run of digits that stands between separators (or blanks) out of the name,
// before its extension; a number from 1 to kMaxTrackInName becomes the track number.
void TakeTrackNumberRun(QString& s, const QString& separators, int& trackNumber)
{
    const QString blankAndSeparators = separators + u' ';
    auto isSeparator = [&](QChar c) { return blankAndSeparators.contains(c); };
    // The last four characters count as the extension, which keeps the 3 of ".mp3" from being
    // taken for a number.
    const qsizetype scanned = std::max<qsizetype>(0, s.size() - 4);
    qsizetype i = 0;
    while (i < scanned) {
        // A run must begin the name or follow a separator or blank, so the 2 of "U2" is passed
        // over.
        if (!IsDigitChar(s[i]) || (i > 0 && !isSeparator(s[i - 1]))) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < scanned && IsDigitChar(s[end]))
            ++end;
        // A run that touches other text, as in "7th", is no track number; the search goes on
        // behind it.
        if (end < scanned && !isSeparator(s[end])) {
            i = end;
            continue;
        }
        // The run leaves the name even when its number is out of range: "1999 - Song.mp3" becomes
        // "Song.mp3" and trackNumber stays as it was.
        const int number = TextToIntDef(s.mid(i, end - i), 0, false);
        if (number >= 1 && number <= kMaxTrackInName)
            trackNumber = number;
        // The separator in front of the run is kept, so the parts around it still split. With "-"
        // as separator, "Artist-07-Title.mp3" becomes "Artist- Title.mp3" with track 7.
        QString rebuilt = i > 0 ? s.left(i) + u' ' : QString();
        if (end < scanned) {
            qsizetype rest = end;
            while (rest < s.size() && isSeparator(s[rest]))
                ++rest;
            rebuilt += s.mid(rest);
        }
        s = rebuilt;
        return;
    }
}

// The name up to its last dot, unless a backslash, "/" or ":" comes after that dot (file names
// read from other systems may hold any of them).
QString BeforeLastDot(const QString& s)
{
    for (qsizetype i = s.size() - 1; i >= 0; --i) {
        if (s[i] == u'.')
            return s.left(i);
        if (s[i] == u'\\' || s[i] == u'/' || s[i] == u':')
            break;
    }
    return s;
}

// The parts between separators, leading blanks dropped; parts that are a bare "mp3", "wma" or
// "ogg" (an extension written into the name) are left out.
QStringList SplitAtSeparators(const QString& text, const QString& separators)
{
    auto isSeparator = [&](QChar c) { return separators.contains(c); };
    QStringList found;
    qsizetype end = text.size();
    for (;;) {
        // Skipping blanks and separators together means repeated separators give no empty parts:
        // "A - - B" splits into "A" and "B".
        while (end > 0 && (text[end - 1] == u' ' || isSeparator(text[end - 1])))
            --end;
        if (end <= 0)
            break;
        qsizetype start = end;
        while (start > 0 && !isSeparator(text[start - 1]))
            --start;
        qsizetype first = start;
        while (first < end && text[first] == u' ')
            ++first;
        // Only a part that is nothing but the extension is left out; "mp3 mix" stays. The scan
        // runs from the end, so prepend restores the order of the name.
        const QString part = text.mid(first, end - first);
        if (part.compare(QLatin1String("mp3"), Qt::CaseInsensitive) != 0
            && part.compare(QLatin1String("wma"), Qt::CaseInsensitive) != 0
            && part.compare(QLatin1String("ogg"), Qt::CaseInsensitive) != 0)
            found.prepend(part);
        end = start;
    }
    return found;
}

// The last part made of digits only that is a track number from 1 to kMaxTrackInName is taken
// out of the list as the track number.
void TakeTrackNumberPart(QStringList& found, int& trackNumber)
{
    for (qsizetype i = found.size() - 1; i >= 0; --i) {
        const QString& part = found[i];
        bool digits = !part.isEmpty();
        for (QChar c : part)
            digits = digits && IsDigitChar(c);
        const int number = digits ? TextToIntDef(part, 0, false) : 0;
        if (number >= 1 && number <= kMaxTrackInName) {
            trackNumber = number;
            // part refers to an element of found and must not be used after this removal, hence
            // the immediate return.
            found.removeAt(i);
            return;
        }
    }
}

}  // namespace

// Appends to parts without clearing it. trackNumber is input as well: when it is not 0 on entry,
// both number searches are skipped and digits stay in the name. A name too short to split leaves
// Valid untouched.
void TMP3Tag::SplitFileName(const QString& separators, QStringList& parts, bool underscoreAsBlank,
                            int& trackNumber)
{
    QString s = FileName();
    if (s.size() < 6)
        return;
    // The copy marker must go first, because it is found by its distance from the end, and taking
    // out a number that touches the extension drops the extension too.
    RemoveCopyMarker(s);
    if (trackNumber == 0)
        TakeTrackNumberRun(s, separators, trackNumber);
    // Nothing may be left once the number is out: "07.mp3" gives track 7 and an empty text, so no
    // parts are added.
    if (s.size() <= 4)
        return;

    QString text = BeforeLastDot(s);
    // Done before splitting, so with this flag an underscore never separates parts, even when it
    // is among the separators.
    if (underscoreAsBlank)
        text.replace(u'_', u' ');
    QStringList found = SplitAtSeparators(text, separators);
    // A second chance when the first run was out of range: in "1999 - Song - 05.mp3" the run 1999
    // is removed, and then the part "05" gives track 5.
    if (trackNumber == 0)
        TakeTrackNumberPart(found, trackNumber);
    for (QString& part : found) {
        // Brackets, dots and semicolons go only after splitting: the part "Live [2001]" becomes
        // "Live 2001". A part emptied this way still keeps its place in the list.
        for (const char16_t c : {u'[', u']', u'(', u')', u'.', u';'})
            part.remove(QChar(c));
        part.replace(u'_', u' ');
        part.replace(u'\t', u' ');
        parts.append(CleanTagText(part));
    }
    Valid = true;
}

// Splits the file name and assigns the parts by position, then fills a title that is still blank
// from the whole name, and a blank album from the folders above the file.
void TMP3Tag::FillFromFileName(bool setTrack, bool setTitle, bool setAlbum, bool setArtist)
{
    if (!setTrack && !setTitle && !setAlbum && !setArtist)
        return;
    QStringList parts;
    int track = 0;
    // track starts at 0, so a number is taken out of the name even when setTrack is false, and
    // does not end up in the title.
    SplitFileName(QStringLiteral("#-"), parts, true, track);
    if (setTrack && track != 0)
        SetTrackNumber(track);

    QString artistPart;
    QString albumPart;
    QString titlePart;
    // One part is the title, two are artist and title, three are artist, album and title. Parts
    // beyond the third are not used.
    if (parts.size() == 1) {
        titlePart = parts[0];
    } else if (parts.size() == 2) {
        artistPart = parts[0];
        titlePart = parts[1];
    } else if (parts.size() >= 3) {
        artistPart = parts[0];
        albumPart = parts[1];
        titlePart = parts[2];
    }
    if (setTitle && !parts.isEmpty())
        SetTitle(titlePart);
    if (setAlbum && parts.size() >= 3)
        SetAlbum(albumPart);
    if (setArtist && parts.size() >= 2)
        SetArtist(artistPart);
    // Catches names that gave no parts: "07.mp3" yields only a track number, so a blank title
    // becomes "07".
    if (setTitle && IsBlankText(Title()))
        SetTitle(WithoutExtension(FileName()));

    if (setArtist && IsBlankText(Album()) && PathDepth(FullPath()) > 2) {
        const QString folder = FolderNameAsFileName(ParentFolderName(FullPath(), 1));
        if (folder.contains(u'-')) {
            QString first;
            QString second;
            SplitInTwoW(folder, u"-", first, second);
            // An artist already present, for instance from the file name, wins over the folder's;
            // the album was found blank above, so it is simply set.
            if (IsBlankText(Artist()))
                SetArtist(first);
            SetAlbum(second);
        } else {
            // Without a dash the parent folder is read as the album and the folder above it as the
            // artist.
            if (IsBlankText(Artist()))
                SetArtist(FolderNameAsFileName(ParentFolderName(FullPath(), 2)));
            SetAlbum(folder);
        }
        // Splitting a folder such as "Artist - Album" at the dash can leave blanks beside it,
        // which are removed here.
        SetArtist(Artist().trimmed());
        SetAlbum(Album().trimmed());
    }
}
