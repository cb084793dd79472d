#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

// The foundation helpers the tag library calls, reached through this one file. Each forwards to
// (or, while that unit has not landed on this branch yet, stands in for) the foundation's own
// helper of the same name, so that switching to it is a change of one line here.
// All functions may be called from any thread.
namespace tagbridge {

// Windows-1252 bytes (ID3v1, Lyrics3, ID3v2 encoding 0, APE values taken as ANSI) as text;
// foundation: CodePageToWide(bytes, length, 1252).
QString Windows1252ToWide(const char* data, qsizetype length);
// The reverse, for writers; characters outside Windows-1252 become "?".
// foundation: WideToCodePage(text, 1252).
QByteArray WideToWindows1252(const QString& text);

// The text read as an integer; `def` for an empty or non-numeric text, and with `zeroIsDefault`
// also for "0" and "00"; a leading blank is allowed. foundation: TextToIntDef.
int TextToIntDef(const QString& text, int def, bool zeroIsDefault);

// The first two non-empty parts of `text` cut at `separator`; false when there are fewer than
// two. foundation: SplitInTwoW.
bool SplitInTwoW(const QString& text, QChar separator, QString& first, QString& second);

// Paths (native, "/" separated; "\" is accepted as a separator too).
QString ExtractFileNameW(const QString& path);   // last component
QString ExtractFileExtW(const QString& path);    // extension with its dot, "" when none
QString ParentFolderName(const QString& path, int levels);  // name of the folder `levels` up
int PathDepth(const QString& path);              // number of components
QString JoinPath(const QString& folder, const QString& name);
bool IsSystemFolderPath(const QString& path);
// `path` moved from under `oldRoot` to under `newRoot`; unchanged when it does not lie inside.
QString RebasePath(const QString& path, const QString& oldRoot, const QString& newRoot);

// Size and times of one file (foundation: GetFileFindData); times are FILETIME values (100 ns
// since 1601-01-01). False when the path is not an existing file.
bool GetFileFindData(const QString& path, int64_t& size, uint64_t& creationTime, uint64_t& lastWriteTime);

// Moves a file without ever overwriting: when `target` exists, "name (2).ext", "name (3).ext"...
// are tried. `finalPath` is where the file went. foundation: ShellMoveFile (rename on collision).
bool MoveFileNoReplace(const QString& source, const QString& target, QString& finalPath);

// File names (components joined with "/"): foundation CleanFileNameW, CleanPathW, MakeValidFileName.
QString CleanFileNameW(const QString& text, int maxLength, bool atWordBreak);
QString CleanPathW(const QString& path, int lastComponents, int maxLength, bool atWordBreak);
QString MakeValidFileName(const QString& name, bool allowPath);

// The seven audio extensions without dots, in type order (foundation global gAudioExtensions).
const QStringList& AudioExtensions();

// Lower-case name fragments of files that are never read (foundation global gFileFilterList,
// loaded from "FileFilter.txt" at start-up). Returned by reference so start-up and tests can
// fill it; read without a lock, so it is filled before the first tag read.
QStringList& FileFilterList();

}  // namespace tagbridge
