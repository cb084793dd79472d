#pragma once

#include <QString>

// The program's log "Logfile.txt". It exists only in theater mode: start-up opens it, and
// every LogLine outside that mode (no log open) formats nothing and writes nothing.
// All operations may be called from any thread; whole lines are never interleaved.

// Opens (appending, creating the file when missing) the log file; false when it cannot be
// opened, in which case logging stays silent.
bool OpenLog(const QString& fileName);

// Writes the header a run starts with, as plain lines: the date and time, "ver " + version,
// the program folder, the memory status and the free space of the log's disk.
void WriteLogHeader(const QString& version, const QString& appDir);

// Writes and closes the log; later LogLine calls write nothing.
void CloseLog();

// True while a log file is open.
bool IsLogOpen();

// Appends "hh:mm:ss:mmm Text" (local time). Before it, a line holding one blank marks a
// pause when more than 5,000 ms have passed since the previous such marker (the first
// line of a run always gets one).
void LogLine(const QString& text);

// LogLine("ERROR: " + text).
void LogError(const QString& text);

// LogLine("Warning: " + text).
void LogWarning(const QString& text);
