#pragma once

#include <QString>
#include <QStringList>

// The names that decide which files the system takes: the picture and audio extensions it
// knows (without dot, in this order), the mask of web links, and the user's list of music
// names to pass over. Any thread.
extern const QStringList gImageExtensions;  // jpg jpeg bmp png gif tif tiff
extern const QStringList gAudioExtensions;  // mp3 ogg wma flac aac m4a wav
extern const QString gUrlMask;  // "*.url"

// Names of music files never read (theater: the lines of "FileFilter.txt", filled in at start
// before any reading thread runs, read-only afterwards).
extern QStringList gFileFilterList;
