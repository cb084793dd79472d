/*
 * Treats a path as text cut at "/" and answers questions about it without changing the caller's
 * copy. A few primitives carry the rest: inFolder decides containment at component borders,
 * ParentFolderStep drives the walks towards the root, and JoinPath puts parts together. Input is
 * taken as written, so "." and ".." count as ordinary components until CanonicalizePathW resolves
 * them. SameVolumeW and GetShortFileName are the ones that ask the file system, after
 * EncodeFileNameBytes has turned the text into bytes.
 */
#include "foundation/files/wide_paths.h"
#include "platform/files/file_name_bytes.h"

#include "foundation/text/text_utils.h"


#include <sys/stat.h>

namespace {

constexpr QChar kSep = QLatin1Char('/');

// Every result lies between 0 and the text's size, so callers can slice with it and index the
// character before it once they know it is above 0. Zero stays zero and means an empty text.
qsizetype effectiveLength(const QString& text, qsizetype length)
{
    return (length < 0 || length > text.size()) ? text.size() : length;
}

// The folder without its final separator, the root "/" kept as it is.
QStringView withoutTrailingSep(QStringView folder)
{
    // One separator goes at most: "/a//" becomes "/a/". The size test keeps "/" from becoming
    // empty, which IsDirectChild would refuse as a folder.
    if (folder.size() > 1 && folder.endsWith(kSep))
        folder.chop(1);
    return folder;
}

// A text prefix is not enough: "/a/b" also starts "/a/bc". The character after the prefix must be
// a separator, so "/a/b/c" passes and "/a/bc" fails on its "c". Nothing is resolved here; a path
// with ".." needs CanonicalizePathW first.
bool inFolder(QStringView folder, QStringView path)
{
    if (folder.isEmpty() || path.isEmpty())
        return false;
    folder = withoutTrailingSep(folder);
    // The root keeps its separator, so the border test below would look for a second "/" and
    // refuse "/a".
    if (folder == QStringView(u"/"))
        return path.startsWith(kSep);
    if (!path.startsWith(folder))
        return false;
    // The size comparison comes first because a path equal to the folder has no character at that
    // index.
    return path.size() == folder.size() || path[folder.size()] == kSep;
}

// The nearest existing entry at or above the path, for volume queries.
bool statNearest(const QString& path, struct stat& st)
{
    QString p = path;
    while (!p.isEmpty()) {
        // Any failure of stat moves the search one level up, not only a missing entry.
        if (::stat(EncodeFileNameBytes(p).constData(), &st) == 0)
            return true;
        const QString parent = ParentFolderStep(p);
        // ParentFolderStep gives an empty text for "//a" as well as for the root. The root is
        // tried in the first case; for "/" itself the text becomes empty and the loop ends.
        p = parent.isEmpty() && p.startsWith(kSep) && p != QStringLiteral("/") ? QStringLiteral("/") : parent;
    }
    // A relative path with no existing part, such as "x/y", ends here: it would be resolved from
    // the current folder.
    return ::stat(".", &st) == 0;
}

}  // namespace

// The "\" after the last mask matters too: MatchesPatternList searches for "*.ext\", and the
// closing "\" stops a shorter extension such as "jp" from matching "*.jpg\". These texts are
// filled during static initialisation, so static initialisers in other files must not count on
// them.
const QString gImagePatterns = QStringLiteral("*.jpg\\*.jpeg\\*.bmp\\*.png\\*.gif\\");
const QString gAudioPatterns = QStringLiteral("*.mp3\\*.wma\\*.ogg\\*.flac\\*.aac\\*.m4a\\*.wav\\");
const QStringList gImageMasks = {QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"), QStringLiteral("*.bmp"),
                                 QStringLiteral("*.png"), QStringLiteral("*.gif")};

bool MatchesPatternList(const QString& name, const QString& patterns)
{
    if (name.isEmpty())
        return false;
    if (patterns.isEmpty() || patterns == QStringLiteral("*") || patterns == QStringLiteral("*.*"))
        return true;
    if (name.size() <= 3)
        return false;
    // Only the name is lowered. A list with upper-case masks would not match, which is why lists
    // are kept in lower case.
    const QString ext = ExtractFileExtW(name).toLower();
    if (ext.isEmpty())
        return false;
    // "Song.MP3" gives "mp3" and, for a list, the mask "*.mp3\". A single mask has no "\" to find,
    // so it is searched for without one.
    const bool listed = patterns.contains(QLatin1Char('\\'));
    const QString mask = QStringLiteral("*.") + ext + (listed ? QStringLiteral("\\") : QString());
    if (patterns.contains(mask))
        return true;
    // This catches a last mask that lacks its "\": in "*.jpg\*.png" the text ".png" is found at 7,
    // and 7 + 4 is the list's size of 11. Only the first occurrence is looked at.
    const QString dotted = QLatin1Char('.') + ext;
    const qsizetype at = patterns.indexOf(dotted);
    return at >= 0 && at + dotted.size() == patterns.size();
}

bool IsImageFile(const QString& name)
{
    return MatchesPatternList(name, gImagePatterns);
}

bool IsAudioFile(const QString& name)
{
    return MatchesPatternList(name, gAudioPatterns);
}

bool ListHasImageFile(const QStringList& names)
{
    for (const QString& name : names) {
        if (IsImageFile(name))
            return true;
    }
    return false;
}

bool ListHasAudioFile(const QStringList& names)
{
    for (const QString& name : names) {
        if (IsAudioFile(name))
            return true;
    }
    return false;
}

bool IsImageExtension(const QString& extension)
{
    // The extension comes without its dot: ".jpg" would build "*..jpg" and match nothing. Whole
    // masks are compared, so "jp" fails as well.
    const QString mask = QStringLiteral("*.") + extension;
    for (const QString& m : gImageMasks) {
        if (mask.compare(m, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString JoinPath(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return name;
    if (name.isEmpty())
        return folder;
    const bool folderSep = folder.endsWith(kSep);
    const bool nameSep = name.startsWith(kSep);
    // When exactly one side carries a separator, plain joining already gives the single one
    // needed.
    if (folderSep != nameSep)
        return folder + name;
    // Only one of the name's separators is dropped, so "/a/" and "//b" give "/a//b". A leading "/"
    // never makes the name replace the folder.
    if (folderSep)
        return folder + name.mid(1);
    return folder + kSep + name;
}

QString JoinPathSlash(const QString& folder, const QString& name, bool trailing)
{
    const QString joined = JoinPath(folder, name);
    return trailing ? IncludeTrailingSlashW(joined) : joined;
}

void SplitPath(const QString& path, QString& folder, QString& name)
{
    const qsizetype at = path.lastIndexOf(kSep);
    if (at < 0) {
        folder.clear();
        name.clear();
        return;
    }
    // The folder is written before the name is cut, so neither output may be the same object as
    // the path. For "/x" the root is lost: the parts are "" and "x", and JoinPath would not
    // restore the "/".
    folder = at == 0 ? QString() : path.left(at);
    name = path.mid(at + 1);
}

QString RemoveLastPathPart(const QString& path)
{
    if (path.size() < 2)
        return QString();
    const qsizetype at = path.lastIndexOf(kSep);
    return at < 0 ? QString() : path.left(at);
}

QString StripPathLevels(const QString& path, int levels)
{
    QString result = path;
    // Zero or negative levels return the path unchanged. A top-level entry goes straight to an
    // empty text here, where ParentFolderStep would give "/" first.
    for (int i = 0; i < levels && !result.isEmpty(); ++i)
        result = RemoveLastPathPart(result);
    return result;
}

QString ExtractFolderW(const QString& path)
{
    if (path.size() < 2)
        return QString();
    // Starting at the second-last character skips a final separator. The size test above keeps
    // this start from going negative, which Qt would count from the end.
    const qsizetype at = path.lastIndexOf(kSep, path.size() - 2);
    return at <= 0 ? QString() : path.left(at);
}

// The result is always shorter than a non-empty path, and this is what ends the loops that step
// until the text is empty. A final separator costs a step of its own: "/a/" gives "/a", then "/",
// then "".
QString ParentFolderStep(const QString& path)
{
    const qsizetype at = path.lastIndexOf(kSep);
    if (at < 0 || (at == 1 && path.startsWith(kSep)) || path == kSep)
        return QString();
    // The root is the folder of a top-level entry, as a drive's root is on systems with drives.
    if (at == 0)
        return QString(kSep);
    return path.left(at);
}

QString GetParentFolder(const QString& path, int levels, bool trailing)
{
    QString result = path;
    for (int i = 0; i < levels && !result.isEmpty(); ++i)
        result = ParentFolderStep(result);
    return trailing ? IncludeTrailingSlashW(result) : result;
}

QString ParentFolderName(const QString& path, int levels)
{
    return ExtractFileNameW(GetParentFolder(path, levels, false));
}

QString TrailingFolders(const QString& path, int count)
{
    QString result;
    // For "/a/b/c/x.mp3" and 2 the walk starts at "/a/b/c", takes "c/", then puts "b/" in front of
    // it. It goes upwards, hence the prepending.
    QString folder = ParentFolderStep(path);
    for (int i = 0; i < count; ++i) {
        const QString name = ExtractFileNameW(folder);
        // The name is empty at the root and also at a doubled separator, and either one ends the
        // walk.
        if (name.isEmpty())
            break;
        result.prepend(name + kSep);
        folder = ParentFolderStep(folder);
    }
    return result;
}

QString IncludeTrailingSlashW(const QString& path)
{
    if (path.isEmpty() || path.endsWith(kSep))
        return path;
    return path + kSep;
}

QString ExcludeTrailingSlashW(const QString& path)
{
    return path.endsWith(kSep) ? path.left(path.size() - 1) : path;
}

QString ExtractFileNameW(const QString& path)
{
    // Without a separator lastIndexOf gives -1, so the cut starts at 0 and keeps the whole text.
    return path.mid(path.lastIndexOf(kSep) + 1);
}

QString ExtractNameW(const QString& path)
{
    return ExtractFileNameW(path);
}

QString ExtractFileDirW(const QString& path)
{
    const qsizetype at = path.lastIndexOf(kSep);
    if (at < 0)
        return QString();
    if (at == 0 || path[at - 1] == kSep)
        return path.left(at + 1);
    return path.left(at);
}

QString ExtractBaseNameW(const QString& path)
{
    const QString name = ExtractFileNameW(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Only the last extension goes: "a.tar.gz" gives "a.tar". A name whose only dot comes first,
    // such as ".hidden", gives an empty text.
    return dot < 0 ? name : name.left(dot);
}

QString ExtractFileExtW(const QString& path, const QString& defaultExt, bool withDot)
{
    if (path.size() < 2)
        return defaultExt;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // A dot before the last separator belongs to a folder: in "/a.b/c" it is at 2 and the
    // separator at 4, so the default is returned. A name ending in "." does have a dot and gives
    // an empty text, not the default.
    if (dot < 0 || dot < path.lastIndexOf(kSep))
        return defaultExt;
    return path.mid(withDot ? dot : dot + 1);
}

QString ExtractExtWithDot(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot < path.lastIndexOf(kSep))
        return QString();
    return path.mid(dot);
}

QString ChangeFileExtW(const QString& path, const QString& extension)
{
    // An empty extension cannot be used to strip one; ExtractBaseNameW does that for a bare name.
    if (extension.isEmpty())
        return path;
    const QString ext = extension.startsWith(QLatin1Char('.')) ? extension : QLatin1Char('.') + extension;
    if (path.isEmpty())
        return ext;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot < path.lastIndexOf(kSep))
        return path + ext;
    return path.left(dot) + ext;
}

QString ChangeExtW(const QString& name, const QString& extension)
{
    if (extension.isEmpty())
        return name;
    const QString ext = extension.startsWith(QLatin1Char('.')) ? extension : QLatin1Char('.') + extension;
    if (name.isEmpty())
        return ext;
    // Separators are not looked at, so this is for bare names: "/a.b/c" with "mp3" would become
    // "/a.mp3", where ChangeFileExtW gives "/a.b/c.mp3".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot == name.size() - 1)
        return name + ext;
    return name.left(dot) + ext;
}

QString ExtractDriveW(const QString& path)
{
    // Only the colon is checked; the character before it may be anything.
    if (path.size() >= 2 && path[1] == QLatin1Char(':'))
        return path.left(2);
    return QString();
}

int PathDepth(const QString& path)
{
    if (path.isEmpty())
        return 0;
    // The short cut decides for "/a", which gives 1, while "/ab" is counted in steps and gives 2
    // with the root.
    if (path.size() < 3)
        return 1;
    int depth = 0;
    for (QString p = path; !p.isEmpty(); p = ParentFolderStep(p))
        ++depth;
    return depth;
}

int CountChar(QStringView text, qsizetype count, QChar character)
{
    // A negative count is turned into 0 because QStringView::left would take it as the whole text.
    // A count beyond the end is harmless.
    return static_cast<int>(text.left(count < 0 ? 0 : count).count(character));
}

QString RebasePath(const QString& path, const QString& oldRoot, const QString& newRoot)
{
    if (!IsPathInFolder(oldRoot, path))
        return path;
    // The old root is measured without its final separator, so "/m/a/" and "/m/a" both leave "/x"
    // of "/m/a/x". When the path is the old root itself, nothing is left and JoinPath gives the
    // new root alone.
    return JoinPath(newRoot, path.mid(withoutTrailingSep(oldRoot).size()));
}

QString FolderBelow(const QString& base, const QString& path, int levels)
{
    if (levels <= 0 || base.size() >= path.size() || !inFolder(base, path))
        return QString();
    // The entry's own name counts as a component: for "/m" and "/m/a/b/x.mp3" the parts are a, b
    // and x.mp3, so 2 levels give "a/b" and 3 include the file. Skipping empty parts removes the
    // one before the leading separator.
    const QStringList parts = path.mid(withoutTrailingSep(base).size()).split(kSep, Qt::SkipEmptyParts);
    if (parts.size() < levels)
        return QString();
    return parts.mid(0, levels).join(kSep);
}

QString ShortenPathForDisplay(const QString& path)
{
    const int depth = PathDepth(path);
    if (depth < 5)
        return path;
    // "/a/b/c/d/e.mp3" has depth 6, so three steps up leave "/a/b". From depth 5 on, at least one
    // component is left out; below that the dots would hide nothing.
    return GetParentFolder(path, depth - 3, false) + QStringLiteral("/.../") + ExtractFileNameW(path);
}

QString ShortenPathW(const QString& path)
{
    QString folder;
    QString name;
    SplitPath(path, folder, name);
    // The folder is empty for a top-level entry such as "/x" too; joining its parts again would
    // lose the "/".
    if (folder.isEmpty())
        return path;
    return JoinPath(ShortenPathForDisplay(folder), name);
}

QString MakeValidFileName(const QString& name, bool allowPath)
{
    QString result = name;
    for (QChar& ch : result) {
        switch (ch.unicode()) {
        case '"':
        case '*':
        case ':':
        case '<':
        case '>':
        case '?':
        case '|':
            ch = QLatin1Char(' ');
            break;
        case '\\':
            ch = allowPath ? kSep : QLatin1Char(' ');
            break;
        case '/':
            if (!allowPath)
                ch = QLatin1Char(' ');
            break;
        default:
            break;
        }
    }
    // A single character is not trimmed, so ":" ends as one blank, while a longer name made only
    // of such characters ends empty.
    if (result.size() > 1) {
        qsizetype first = 0;
        qsizetype last = result.size();
        while (first < last && result[first] == QLatin1Char(' '))
            ++first;
        while (last > first && result[last - 1] == QLatin1Char(' '))
            --last;
        result = result.mid(first, last - first);
    }
    // "../x" becomes "./x" here, which is why the removal of "." components has to come after this
    // step and not before it.
    result.replace(QStringLiteral("./"), QStringLiteral("/"));
    if (allowPath && result.endsWith(QLatin1Char('.')))
        result.chop(1);
    // Remove "." and ".." components: joined to a folder they would name the folder itself
    // or climb out of it.
    const QStringList parts = result.split(kSep);
    QStringList kept;
    for (const QString& part : parts) {
        if (part != QStringLiteral(".") && part != QStringLiteral(".."))
            kept << part;
    }
    // An empty first part survives the filter, so a leading "/" is kept: "/../x" gives "/x". The
    // result can be empty, as for "..", and callers must be ready for that.
    if (kept.size() != parts.size())
        result = kept.join(kSep);
    return result;
}

bool PathStaysInFolder(const QString& folder, const QString& path)
{
    if (folder.isEmpty())
        return false;
    // Both sides are resolved first because inFolder compares text: "/m/../etc" starts with "/m/"
    // but resolves to "/etc" and is refused. Links are not followed.
    return inFolder(CanonicalizePathW(folder), CanonicalizePathW(path));
}

bool SamePathW(const QString& a, const QString& b, qsizetype lengthA, qsizetype lengthB)
{
    const qsizetype la = effectiveLength(a, lengthA);
    const qsizetype lb = effectiveLength(b, lengthB);
    // With both lengths at least 2, the index of the last character below is in range. The root,
    // being one character, never equals anything here.
    if (std::min(la, lb) < 2 || std::abs(la - lb) > 1)
        return false;
    // The one extra character may only be a separator: "/m/a/" equals "/m/a", but "/m/ab" does
    // not.
    if (la > lb && a[la - 1] != kSep)
        return false;
    if (lb > la && b[lb - 1] != kSep)
        return false;
    const qsizetype common = std::min(la, lb);
    return QStringView(a).left(common) == QStringView(b).left(common);
}

int IndexOfPathW(const QString& path, const QStringList& list, qsizetype length)
{
    for (int i = 0; i < list.size(); ++i) {
        if (SamePathW(path, list[i], length, -1))
            return i;
    }
    return -1;
}

bool SameVolumeW(const QString& a, const QString& b, qsizetype lengthA, qsizetype lengthB)
{
    const qsizetype la = effectiveLength(a, lengthA);
    const qsizetype lb = effectiveLength(b, lengthB);
    if (la < 2 || lb < 2)
        return false;
    struct stat sa {};
    struct stat sb {};
    // Entries that do not exist yet are judged by their nearest existing folder, so a destination
    // can be tested before it is created. stat follows links, so the target's file system counts.
    if (!statNearest(a.left(la), sa) || !statNearest(b.left(lb), sb))
        return false;
    return sa.st_dev == sb.st_dev;
}

bool IsPathInFolder(const QString& folder, const QString& path, qsizetype lengthF, qsizetype lengthP)
{
    return inFolder(QStringView(folder).left(effectiveLength(folder, lengthF)),
                    QStringView(path).left(effectiveLength(path, lengthP)));
}

bool IsPathBelowFolder(const QString& folder, const QString& path, qsizetype lengthF, qsizetype lengthP)
{
    const qsizetype lf = effectiveLength(folder, lengthF);
    const qsizetype lp = effectiveLength(path, lengthP);
    // Only the lengths exclude the folder itself, so "/a/" counts as below "/a", while "/a" is not
    // below "/a/".
    return lp > lf && inFolder(QStringView(folder).left(lf), QStringView(path).left(lp));
}

bool IsDirectChild(const QString& folder, const QString& path)
{
    const QStringView f = withoutTrailingSep(folder);
    if (f.isEmpty() || !path.startsWith(f))
        return false;
    // This is the first character of the child's name. The root's separator is already part of the
    // folder, so the name starts at 1; for "/a" it starts at 3, and "/a/b" passes while "/a/b/"
    // fails on its final separator.
    const qsizetype start = f == QStringView(u"/") ? 1 : f.size() + 1;
    if (f != QStringView(u"/") && (path.size() <= f.size() || path[f.size()] != kSep))
        return false;
    return path.size() > start && path.indexOf(kSep, start) < 0;
}

int CompareFolderLevels(const QString& a, const QString& b, qsizetype lengthA, bool checkPrefix,
                        qsizetype lengthB)
{
    const qsizetype la = effectiveLength(a, lengthA);
    const qsizetype lb = effectiveLength(b, lengthB);
    const qsizetype common = std::min(la, lb);
    // The -1 given here is also the answer when `b` is one level deeper, so a caller cannot tell
    // the two apart by the value. Without the check only the lengths and the separators beyond
    // them decide.
    if (checkPrefix && QStringView(a).left(common) != QStringView(b).left(common))
        return -1;
    if (la == lb)
        return 0;
    // "/a/b/c" against "/a" leaves "/b/c" and gives 2. The count passed on stops at the effective
    // length, since the view runs to the end of the whole text.
    if (la > lb)
        return CountChar(QStringView(a).mid(lb), la - lb, kSep);
    return -CountChar(QStringView(b).mid(la), lb - la, kSep);
}

bool IsSystemFolderPath(const QString& path)
{
    // Called for every file a scan reads, so the components are looked at in place.
    static const QString kRecycler = QStringLiteral("recycler");
    static const QString kVolumeInfo = QStringLiteral("system volume information");
    const QStringView text(path);
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(kSep, start);
        if (end < 0)
            end = text.size();
        const QStringView part = text.mid(start, end - start);
        // Cutting each component to the word's length makes this a test of its beginning. The last
        // component is tested too, so a file name that starts this way also counts.
        if (SameTextAscii(part.left(kRecycler.size()), kRecycler)
            || SameTextAscii(part.left(kVolumeInfo.size()), kVolumeInfo))
            return true;
        start = end + 1;
    }
    return false;
}

bool IsUNCPath(const QString& path)
{
    static const QString kLongUnc = QStringLiteral("\\\\?\\UNC");
    if (!path.startsWith(QStringLiteral("\\\\")))
        return false;
    qsizetype at = 2;
    if (path.startsWith(kLongUnc)) {
        // After the long prefix the machine name is not checked.
        at = path.indexOf(QLatin1Char('\\'), kLongUnc.size() + 1);
        if (at < 0)
            return true;
    } else {
        const qsizetype end = path.indexOf(QLatin1Char('\\'), at);
        const QStringView machine = QStringView(path).mid(at, (end < 0 ? path.size() : end) - at);
        if (machine.isEmpty())
            return false;
        bool allDigits = true;
        for (QChar ch : machine) {
            const bool ok = (ch >= QLatin1Char('a') && ch <= QLatin1Char('z'))
                || (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z'))
                || (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) || ch == QLatin1Char('-')
                || ch == QLatin1Char('_') || ch == QLatin1Char('.');
            if (!ok)
                return false;
            allDigits = allDigits && ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
        }
        // A name of digits alone is refused; one dot, letter or dash among them is enough to clear
        // the flag.
        if (allDigits)
            return false;
        at = end;
        if (at < 0)
            return true;  // no share name
    }
    // The share name runs from after that "\" to the next one.
    const qsizetype shareEnd = path.indexOf(QLatin1Char('\\'), at + 1);
    // An empty share, as in "\\pc\", has nothing to check and passes. Text after the share is not
    // looked at.
    const QStringView share = QStringView(path).mid(at + 1, (shareEnd < 0 ? path.size() : shareEnd) - at - 1);
    static const QString kForbidden = QStringLiteral("<>?/,*+=[]|:;\"'");
    for (QChar ch : share) {
        if (kForbidden.contains(ch))
            return false;
    }
    return true;
}

bool IsAbsolutePathW(const QString& path)
{
    return path.startsWith(kSep);
}

QString ExtractPathRootW(const QString& path)
{
    return IsAbsolutePathW(path) ? QStringLiteral("/") : QString();
}

bool IsRootedPathW(const QString& path)
{
    return IsAbsolutePathW(path);
}

QString RelativePathW(const QString& origin, const QString& destination)
{
    if (destination.isEmpty() || origin == destination)
        return QStringLiteral(".");
    if (origin.isEmpty())
        return destination;
    const bool originRooted = IsRootedPathW(origin);
    const bool destinationRooted = IsRootedPathW(destination);
    if (destinationRooted && !originRooted)
        return destination;
    // No ".." steps can lead from an absolute folder to a relative one, so the destination is
    // taken as lying inside the origin.
    if (originRooted && !destinationRooted)
        return JoinPath(origin, destination);
    const QStringList from = origin.split(kSep, Qt::SkipEmptyParts);
    const QStringList to = destination.split(kSep, Qt::SkipEmptyParts);
    qsizetype common = 0;
    // From "/m/a" to "/m/b/x.mp3" one component is common, which leaves one ".." for "a" and then
    // "b/x.mp3". Components are compared as text, so ".." in either path should be resolved
    // beforehand.
    while (common < from.size() && common < to.size() && from[common] == to[common])
        ++common;
    QStringList parts;
    for (qsizetype i = common; i < from.size(); ++i)
        parts << QStringLiteral("..");
    for (qsizetype i = common; i < to.size(); ++i)
        parts << to[i];
    // Nothing is left when the texts differ only in separators, as "/m/a" and "/m/a/" do.
    return parts.isEmpty() ? QStringLiteral(".") : parts.join(kSep);
}

QString CanonicalizePathW(const QString& path)
{
    const bool absolute = path.startsWith(kSep);
    QStringList parts;
    for (const QString& part : path.split(kSep, Qt::SkipEmptyParts)) {
        if (part == QStringLiteral("."))
            continue;
        if (part == QStringLiteral("..")) {
            // "a/../../b" drops "a" for the first "..", keeps the second and gives "../b". A kept
            // ".." must not be removed by the next one, or "../.." would collapse to nothing. This
            // works on text alone, so a ".." after a link goes to the folder holding the link.
            if (!parts.isEmpty() && parts.last() != QStringLiteral(".."))
                parts.removeLast();
            else if (!absolute)
                parts << part;
            continue;
        }
        parts << part;
    }
    const QString joined = parts.join(kSep);
    if (absolute)
        return kSep + joined;
    return joined.isEmpty() ? QStringLiteral(".") : joined;
}

QString GetShortFileName(const QString& path)
{
    struct stat st {};
    // lstat looks at the link itself, so a link with a missing target still counts as existing.
    if (path.isEmpty() || ::lstat(EncodeFileNameBytes(path).constData(), &st) != 0)
        return QString();
    // A final separator would make the name empty, so it goes first. The root has no name and
    // gives an empty text although it exists.
    return ExtractFileNameW(ExcludeTrailingSlashW(path));
}

QString ExpandLongPath(const QString& path)
{
    return path;
}

QByteArray ToShortAnsiPath(const QString& path)
{
    // The array owns the bytes: a library given its pointer needs the array kept alive for as long
    // as it reads them.
    return EncodeFileNameBytes(path);
}
