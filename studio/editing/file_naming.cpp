/*
 * Turns a row's tag values and the rename options into a new file name, with a subfolder in front
 * when files are moved. RowValuesToTag copies the row's columns into a tag, NewFileName expands
 * the patterns from it and then replaces, cuts, checks and cases the result, and TPatternNamer
 * stores that in the row with a mark telling whether the name differs. RenamePreviewFor prepares
 * the pieces for display from the same patterns. The pattern strings themselves can be assembled
 * from option boxes, and the last two functions judge and abbreviate a new base folder.
 */
#include "studio/editing/file_naming.h"

#include "foundation/files/wide_paths.h"
#include "platform/files/file_name_bytes.h"
#include "studio/rows/file_row.h"
#include "tags/facade/mp3_tag.h"

#include <QFileInfo>
#include <QStorageInfo>

#include <sys/stat.h>

namespace file_naming_detail {

constexpr int kMaxTitleLength = 60;
constexpr int kMaxComponentLength = 90;
constexpr int kShortPrefixLength = 15;

// A value put into a name loses whatever could split it into path components.
QString WithoutSeparators(QString value)
{
    // A value such as "AC/DC" becomes "ACDC", so that its slash is not taken for one the pattern
    // itself puts between folder levels.
    value.remove(u'/');
    value.remove(u'\\');
    value.remove(QChar(u'\0'));
    return value;
}

// The one way into the tag's formatter for both patterns: folderMode is false for the file name
// and true for the subfolder. The text comes back through the last argument.
QString Expand(const TMP3Tag& values, const QString& pattern, bool folderMode, const TRenameOptions& options)
{
    QString result;
    values.FormatFileName(pattern, options.CutWholeWords, options.MaxArtist, options.MaxAlbum, folderMode,
                          false, kMaxTitleLength, kMaxComponentLength, false, false, false, QString(),
                          result);
    return result;
}

// Cut to at most `length` characters; with wholeWords before the last blank, comma, full stop
// or hyphen that leaves at least three characters.
QString CutToLength(const QString& name, int length, bool wholeWords)
{
    // A length of zero or less means no cut at all: MaxTotal 3 arrives here as -1 and leaves the
    // name whole.
    if (length <= 0 || name.size() <= length)
        return name;
    qsizetype cut = length;
    if (wholeWords) {
        // Walks back from the last character that would fit. "Blue Moon Song" with length 12 meets
        // the blank at index 9 and becomes "Blue Moon". When no such character is found, cut stays
        // at length and the word is split.
        for (qsizetype pos = length; pos >= 3; --pos) {
            const QChar c = name[pos - 1];
            if (c == u' ' || c == u',' || c == u'.' || c == u'-') {
                cut = pos - 1;
                break;
            }
        }
    }
    QString out = name.left(cut);
    // The cut can fall just behind a blank, which would then stand before the extension.
    while (!out.isEmpty() && out.back() == u' ')
        out.chop(1);
    return out;
}

QString ApplyCase(const QString& text, TNameCase nameCase)
{
    switch (nameCase) {
    case TNameCase::Lower:
        return text.toLower();
    case TNameCase::Upper:
        return text.toUpper();
    case TNameCase::Keep:
        break;
    }
    return text;
}

// Every component a real name below the folder: not empty, not "." nor "..".
bool StaysBelowFolder(const QString& relative)
{
    if (relative.isEmpty())
        return false;
    // The split keeps empty parts, so a leading, trailing or doubled slash ("/a", "a/", "a//b") is
    // refused by the same test as an empty name.
    const QStringList parts = relative.split(u'/');
    for (const QString& part : parts) {
        if (part.isEmpty() || part == u"." || part == u"..")
            return false;
    }
    return true;
}

QString PatternBoxPlaceholder(QChar code)
{
    return QStringLiteral("%") + code;
}

}  // namespace file_naming_detail

using namespace file_naming_detail;

std::vector<TPatternBox> DefaultRenameBoxes()
{
    return {{u'A', 1}, {u'Y', 0}, {u'B', 1}, {u'T', 1}, {u'S', 1}};
}

std::vector<TPatternBox> DefaultMoveBoxes()
{
    return {{u'G', 0}, {u'A', 1}, {u'Y', 1}, {u'B', 2}};
}

QString BuildFileNamePattern(const std::vector<TPatternBox>& boxes, const QString& separator)
{
    QStringList parts;
    for (const TPatternBox& box : boxes) {
        // A grayed box (state 2) counts like an unchecked one here; only the subfolder pattern
        // gives that state a meaning.
        if (box.State == 1)
            parts.append(PatternBoxPlaceholder(box.Code));
    }
    return parts.join(separator);
}

// The default move boxes with all three values present and " - " as dirSeparator give "%A", then
// "%A/%Y", then "%A/%Y - %B". With an empty year the second step is skipped and the result is "%A
// - %B".
QString BuildSubfolderPattern(const std::vector<TPatternBox>& boxes, const QString& dirSeparator,
                              const QString& artist, const QString& album, const QString& year)
{
    QString pattern;
    for (const TPatternBox& box : boxes) {
        if (box.State == 0)
            continue;
        const QString placeholder = PatternBoxPlaceholder(box.Code);
        // Genre is taken without looking for a value, and the assignment drops what earlier boxes
        // added. The box order therefore matters: G before A gives "%G/%A" when both are checked,
        // A before G gives just "%G".
        if (box.Code == u'G') {
            pattern = placeholder;
            continue;
        }
        // Codes other than G, A and B are tested against the year, so the boxes passed in should
        // be those of the move set.
        const QString& value = box.Code == u'A' ? artist : box.Code == u'B' ? album : year;
        if (value.isEmpty())
            continue;
        // The first element gets no separator whatever its state, which keeps the pattern from
        // starting with a slash.
        if (pattern.isEmpty())
            pattern = placeholder;
        else
            pattern += (box.State == 1 ? QStringLiteral("/") : dirSeparator) + placeholder;
    }
    return pattern;
}

QString InvalidFileNameChars()
{
    return QStringLiteral("/\\:*?\"<>|");
}

QString InvalidCharTitle()
{
    return QStringLiteral("Invalid character provided");
}

QString InvalidCharText()
{
    return QStringLiteral("Filenames cannot contain any of these characters: ") + InvalidFileNameChars();
}

bool RemoveInvalidFileNameChars(QString& text)
{
    const QString invalid = InvalidFileNameChars();
    const qsizetype before = text.size();
    // Removal can only shorten the text, so comparing the sizes is enough to tell whether
    // something was found.
    text.removeIf([&invalid](QChar c) { return invalid.contains(c); });
    return text.size() != before;
}

QString ApplyReplacementPairs(const QString& name, const TRenameOptions& options)
{
    QString out = name;
    // The second pair works on the output of the first: with "a" to "b" and then "b" to "c", the
    // name "ab" becomes "bb" and finally "cc".
    for (const auto& [chars, with] : {std::pair(&options.Replace1, &options.ReplaceWith1),
                                      std::pair(&options.Replace2, &options.ReplaceWith2)}) {
        if (chars->isEmpty())
            continue;
        // A replacement that slipped past the edit's check still cannot add a separator.
        QString safeWith = *with;
        RemoveInvalidFileNameChars(safeWith);
        // Built as a separate string so that inserted text is not searched again by the same pair:
        // "_" replaced with "__" turns "a_b" into "a__b" and stops there.
        QString replaced;
        replaced.reserve(out.size());
        for (const QChar c : std::as_const(out)) {
            if (chars->contains(c))
                replaced += safeWith;
            else
                replaced += c;
        }
        out = replaced;
    }
    return out;
}

QString NewFileName(const TMP3Tag& values, const TRenameOptions& options)
{
    QString name = ApplyReplacementPairs(Expand(values, options.FileFormat, false, options), options);
    // Four characters are held back, the length of an extension such as ".mp3": MaxTotal 64 leaves
    // 60 for the stem. The cut comes before the subfolder is added, so the folder part does not
    // count towards the limit.
    if (options.MaxTotal > 0)
        name = CutToLength(name, options.MaxTotal - 4, options.CutWholeWords);
    if (options.MoveFiles) {
        const QString folder = Expand(values, options.SubfolderFormat, true, options);
        if (!folder.isEmpty())
            name = folder + u'/' + name;
    }
    // Must run before the base prefix is added. That prefix may start with a slash or contain
    // "..", and a name carrying it would be refused.
    if (!StaysBelowFolder(name))
        return {};
    // Only a name that has a subfolder gets the prefix; when the folder pattern expands to
    // nothing, the name stays bare.
    if (options.MoveFiles && !options.BasePrefix.isEmpty() && name.contains(u'/'))
        name = options.BasePrefix + name;
    name = ApplyCase(name, options.NameCase);
    // Added after the case change and the cut, so neither of them touches the extension.
    const QString ext = ExtractExtWithDot(values.FileName());
    return ext.isEmpty() ? name : name + ext;
}

TRenamePreview RenamePreviewFor(const TMP3Tag& values, const TRenameOptions& options, bool renameFiles)
{
    TRenamePreview preview;
    const QString ext = ExtractExtWithDot(values.FileName());
    QString name = ApplyCase(
        ApplyReplacementPairs(Expand(values, options.FileFormat, false, options), options), options.NameCase);
    const QString folder
        = ApplyCase(ApplyReplacementPairs(Expand(values, options.SubfolderFormat, true, options), options),
                    options.NameCase);
    // Without renaming, the present name is shown whole, untouched by replacements and case.
    preview.FileNewName = !renameFiles ? values.FileName() : (ext.isEmpty() ? name : name + ext);
    // Filled even when files are not moved; MoveFiles decides only whether the folder enters
    // MovePath.
    preview.SubfolderName = folder;
    preview.MovePath
        = options.MoveFiles && !folder.isEmpty() ? folder + u'/' + preview.FileNewName : preview.FileNewName;
    return preview;
}

void RowValuesToTag(const TFileRow& row, TMP3Tag& values)
{
    values.SetFilePath(row.FullPath);
    values.SetArtist(WithoutSeparators(row.Texts[kColArtist]));
    values.SetAlbum(WithoutSeparators(row.Texts[kColAlbum]));
    values.SetTitle(WithoutSeparators(row.Texts[kColTitle]));
    values.SetYear(WithoutSeparators(row.Texts[kColYear]));
    values.SetComment(row.Texts[kColComment]);
    values.SetGenreText(WithoutSeparators(row.Texts[kColGenre]));
    // A track that is not a plain whole number counts as 0: " 7 " gives 7, "3/12" gives 0.
    bool isNumber = false;
    const int track = row.Texts[kColTrack].trimmed().toInt(&isNumber);
    values.SetTrackNumber(isNumber ? track : 0);
}

bool TPatternNamer::NewNameForRow(TFileRow& row)
{
    const QString current = row.FileName();
    QString name;
    if (row.Tag) {
        TMP3Tag values;
        RowValuesToTag(row, values);
        name = NewFileName(values, options_);
    }
    if (name.isEmpty())
        name = current;
    // With CaseInsensitive set, "song.mp3" against "Song.mp3" is no difference and the mark is
    // cleared, yet the column still takes the new spelling.
    const bool differs = name.size() != current.size()
        || name.compare(current, options_.CaseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive) != 0;
    const uint32_t state = differs ? (row.State | kFileNameBit) : (row.State & ~kFileNameBit);
    // Compared before the two assignments below, which would hide the change. A second call with
    // the same values and options returns false.
    const bool changed = row.Texts[kColFileName] != name || state != row.State;
    row.Texts[kColFileName] = name;
    row.State = state;
    return changed;
}

bool BaseFolderUsable(const QString& baseFolder, const QString& treeRoot, const QString& currentFolder)
{
    if (baseFolder.isEmpty())
        return false;
    struct stat baseStat {};
    struct stat rootStat {};
    if (::stat(EncodeFileNameBytes(baseFolder).constData(), &baseStat) != 0
        || ::stat(EncodeFileNameBytes(treeRoot).constData(), &rootStat) != 0)
        return false;
    // A rename cannot cross file systems, hence the device comparison. stat follows symbolic
    // links, so a link to a folder passes as a folder.
    if (!S_ISDIR(baseStat.st_mode) || baseStat.st_dev != rootStat.st_dev)
        return false;
    return CanonicalFileName(baseFolder) != CanonicalFileName(currentFolder);
}

QString BaseFolderDisplayPrefix(const QString& baseFolder)
{
    // "/home/me/music" has 14 characters and is shown in full as "/home/me/music/".
    if (baseFolder.size() <= kShortPrefixLength)
        return baseFolder.endsWith(u'/') ? baseFolder : baseFolder + u'/';
    QString root = QStorageInfo(baseFolder).rootPath();
    // QStorageInfo may find no mounted volume for the path; the prefix then starts at the root
    // directory.
    if (root.isEmpty())
        root = QStringLiteral("/");
    return JoinPath(root, QStringLiteral("..")) + u'/';
}
