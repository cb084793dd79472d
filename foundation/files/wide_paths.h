#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// Path and file-name texts: joining and splitting, parents and names, extensions, the
// pattern lists that say which files are music or pictures, comparisons, safe and short
// names. Paths are native: "/" is the only separator (a "\" or ":" is an ordinary character
// of a name), there are no drive letters, and a separator inserted is "/". Paths are
// compared exactly, since two names that differ in case are two files here.
//
// All functions are pure text operations, safe on any thread, unless a comment says they
// ask the file system.

// ---- pattern lists ----------------------------------------------------------------------
// A pattern list is one text of masks "*.ext" each followed by "\", in lower case.

// "*.jpg\*.jpeg\*.bmp\*.png\*.gif\"
extern const QString gImagePatterns;
// "*.mp3\*.wma\*.ogg\*.flac\*.aac\*.m4a\*.wav\"
extern const QString gAudioPatterns;
// The five picture masks "*.jpg", "*.jpeg", "*.bmp", "*.png", "*.gif".
extern const QStringList gImageMasks;

// True when the name's extension (lowered) is in the list. "", "*" and "*.*" match every
// non-empty name; names of three characters or fewer match no other list. The list lookup
// is a plain text search for "*.ext\" ("*.ext" in a list without "\"), or ".ext" ending the
// list, so "x.mp" matches the single mask "*.mp3".
bool MatchesPatternList(const QString& name, const QString& patterns);
bool IsImageFile(const QString& name);
bool IsAudioFile(const QString& name);
bool ListHasImageFile(const QStringList& names);
bool ListHasAudioFile(const QStringList& names);
// True when "*." + extension is one of gImageMasks, ignoring case.
bool IsImageExtension(const QString& extension);

// ---- joining and taking apart -----------------------------------------------------------

// folder + "/" + name, with exactly one separator between them when either carries one
// ("/a/" + "/b" gives "/a/b"); an empty part gives the other.
QString JoinPath(const QString& folder, const QString& name);
// JoinPath, then IncludeTrailingSlashW when `trailing` is set.
QString JoinPathSlash(const QString& folder, const QString& name, bool trailing);
// Splits at the last separator: folder before it (empty when it is the first character),
// name after it. Without a separator both parts are empty.
void SplitPath(const QString& path, QString& folder, QString& name);
// The part before the last separator ("/a/b/" loses only its final "/"); empty for texts
// shorter than two characters or without a separator.
QString RemoveLastPathPart(const QString& path);
// RemoveLastPathPart applied `levels` times.
QString StripPathLevels(const QString& path, int levels);
// Ignores the last character, then the part before the last separator; empty when that
// separator is the first character or there is none ("/d1/d2/" gives "/d1").
QString ExtractFolderW(const QString& path);
// The part before the last separator; the root "/" for a top-level entry ("/a" gives "/"), as
// a drive's root is the folder of its top-level entries. Empty for the root itself, when there
// is no separator, or when the path starts with "//" and that is its last separator.
QString ParentFolderStep(const QString& path);
// ParentFolderStep `levels` times; with `trailing`, a non-empty result gets a final "/" unless
// it ends in one (the root stays "/").
QString GetParentFolder(const QString& path, int levels, bool trailing);
// The name of the folder `levels` levels up.
QString ParentFolderName(const QString& path, int levels);
// The names of the last `count` folders of the path's folder, each followed by "/"
// ("/a/b/c/x.mp3" with 2 gives "b/c/"); fewer when the root comes first.
QString TrailingFolders(const QString& path, int count);
// Appends "/" unless the path ends in one; an empty path stays empty.
QString IncludeTrailingSlashW(const QString& path);
// Removes one final "/".
QString ExcludeTrailingSlashW(const QString& path);
// The part after the last separator; the whole path without one; empty when it ends in one.
QString ExtractFileNameW(const QString& path);
// The same as ExtractFileNameW here (there is no second kind of separator).
QString ExtractNameW(const QString& path);
// The part before the last separator, keeping that separator only for the root or a doubled
// separator ("/a/b.txt" gives "/a", "/b.txt" gives "/"); empty without a separator.
QString ExtractFileDirW(const QString& path);
// The name without its folder and without the text from its last "." on.
QString ExtractBaseNameW(const QString& path);
// The text after the last "." of the last component ("." included when `withDot`);
// `defaultExt` when the path is shorter than two characters or that component has no ".".
QString ExtractFileExtW(const QString& path, const QString& defaultExt = QString(), bool withDot = false);
// ".ext" when the last "." of the path comes after its last separator; else empty.
QString ExtractExtWithDot(const QString& path);
// Replaces the extension of the last component (or appends one); a missing leading "." of
// `extension` is added; an empty extension leaves the path unchanged.
QString ChangeFileExtW(const QString& path, const QString& extension);
// Like ChangeFileExtW, but the last "." anywhere in the text counts, and a name ending in
// "." gets the extension appended after that dot.
QString ChangeExtW(const QString& name, const QString& extension);
// "X:" for a text of the Windows form "X:..." (such as a path read from a foreign playlist);
// native paths have no drive and give an empty text.
QString ExtractDriveW(const QString& path);
// Number of components: 0 for "", 1 for texts under three characters, else the
// ParentFolderStep steps that reach "" (the root counts: "/a/b" has 3).
int PathDepth(const QString& path);
// Occurrences of `character` among the first `count` characters.
int CountChar(QStringView text, qsizetype count, QChar character);
// When the path is `oldRoot` or lies below it: the same path below `newRoot`; else unchanged.
QString RebasePath(const QString& path, const QString& oldRoot, const QString& newRoot);
// The first `levels` components of `path` below `base` joined by "/" (1 gives the folder
// directly below base); empty when base is not a folder above path or there are fewer.
QString FolderBelow(const QString& base, const QString& path, int levels);
// Paths of depth 5 or more become the first three components (the root is the first of an
// absolute path) + "/.../" + the last one: "/a/b/c/d/e.mp3" gives "/a/b/.../e.mp3".
QString ShortenPathForDisplay(const QString& path);
// JoinPath of the shortened folder part and the file name.
QString ShortenPathW(const QString& path);
// Makes a name usable as a file name: the double quote and * : < > ? | become blanks, and so
// do "\" and "/" unless `allowPath` is set, in which case "\" becomes "/" (both separated
// folders in names that travel between systems). Names longer than one character lose
// leading and trailing blanks; "./" becomes "/"; with paths allowed one final "." is dropped.
// A "." or ".." component never survives (it is removed), so a name taken from a tag cannot
// climb out of the folder it is joined to.
QString MakeValidFileName(const QString& name, bool allowPath);
// True when `path`, with its "." and ".." parts resolved as text, is `folder` or lies below
// it. Used on every path built from outside text (tags, patterns) before it is written.
bool PathStaysInFolder(const QString& folder, const QString& path);

// ---- comparisons ------------------------------------------------------------------------
// Lengths of -1 mean the whole text.

// Same path, where one of the two may carry a final "/" more than the other. False when
// the shorter has fewer than 2 characters or the lengths differ by more than 1.
bool SamePathW(const QString& a, const QString& b, qsizetype lengthA = -1, qsizetype lengthB = -1);
// Index of the first entry that is SamePathW with the path (its first `length`
// characters); -1 when none.
int IndexOfPathW(const QString& path, const QStringList& list, qsizetype length = -1);
// True when both paths lie on one file system (the nearest existing folder of each is
// asked). False when either is shorter than 2 characters. Asks the file system.
bool SameVolumeW(const QString& a, const QString& b, qsizetype lengthA = -1, qsizetype lengthB = -1);
// True when the path is the folder itself or lies below it ("/" contains every absolute path).
bool IsPathInFolder(const QString& folder, const QString& path, qsizetype lengthF = -1,
                    qsizetype lengthP = -1);
// The same, only for a path longer than the folder.
bool IsPathBelowFolder(const QString& folder, const QString& path, qsizetype lengthF = -1,
                       qsizetype lengthP = -1);
// True for an entry directly inside the folder (no separator after the folder's part).
bool IsDirectChild(const QString& folder, const QString& path);
// With `checkPrefix` and the common part differing: -1. Equal lengths: 0. Otherwise the
// number of "/" in the longer path beyond the shorter one, negative when `b` is the longer.
int CompareFolderLevels(const QString& a, const QString& b, qsizetype lengthA = -1, bool checkPrefix = false,
                        qsizetype lengthB = -1);
// True for paths inside a recycle-bin or system-volume folder of a Windows-formatted drive
// (a component beginning with "recycler" or "system volume information", ASCII case ignored).
bool IsSystemFolderPath(const QString& path);

// ---- absolute and relative paths (playlist entries) -------------------------------------

// The Windows network form "\\machine\share" (texts from foreign playlists); native paths
// never have it.
bool IsUNCPath(const QString& path);
// True for a path that starts at the root ("/").
bool IsAbsolutePathW(const QString& path);
// "/" for an absolute path; else empty.
QString ExtractPathRootW(const QString& path);
// True when a separator follows the root right away: here the same as IsAbsolutePathW.
bool IsRootedPathW(const QString& path);
// The path that leads from the folder `origin` to `destination` ("/m/a" to "/m/b/x.mp3"
// gives "../b/x.mp3"); "." when they are equal or the destination is empty; the destination
// when the origin is empty, or when only the destination is absolute; an absolute origin
// with a relative destination gives JoinPath(origin, destination).
QString RelativePathW(const QString& origin, const QString& destination);
// Removes "." parts, empty parts and every ".." with the part before it ("/a/./b/../c"
// gives "/a/c"). In a relative path a ".." with nothing (or "..") before it stays; in an
// absolute one it is dropped. An empty relative result is ".".
QString CanonicalizePathW(const QString& path);

// ---- short and long names (ask the file system) -----------------------------------------
// There are no 8.3 alternate names here: every name is its own short and long form.

// The entry's name when it exists; empty when it does not.
QString GetShortFileName(const QString& path);
// The path as it is.
QString ExpandLongPath(const QString& path);
// The path in the system's 8-bit encoding, for libraries that take byte paths.
QByteArray ToShortAnsiPath(const QString& path);
