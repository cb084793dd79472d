#pragma once

// What the theater window's benchmarks share: the 1920 x 1080 offscreen screen they run on,
// each album folder's own cover colour and the check that the browser row shows it, the
// process's resident memory and the program log's step times.

#include <QRgb>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>

class TFrmImages;

namespace zv::bench {

// Chooses the offscreen platform with one 1920 x 1080 screen; call before the application
// object is made (a static initialiser of the benchmark).
bool UseFullHdOffscreenScreen();

// The album cache of a large library as the window finds it at start: `albums` albums of
// `songsPerAlbum` songs by `artists` artists under `root` (folders that need not exist), `root`
// the one start folder. `adjust` may change the library before it is saved. False when the
// cache could not be saved.
bool WriteLargeAlbumCache(const QString& root, int albums, int songsPerAlbum, int artists,
                          const std::function<void()>& adjust = {});

// The cover colour of an album folder: the same folder always gets the same colour, and
// neighbouring folders far apart ones.
QRgb FolderColor(const QString& folder);

// The browser row is full and the middle of every cover shows its folder's colour: the
// window has painted the albums' pictures, not placeholders.
bool RowShowsFolderColors(TFrmImages& window);

// The processor time of every thread of the process and its minor page faults so far: on a
// machine shared with others, what a step costs whatever the others take.
struct TProcessUsage {
    double CpuMs = 0;
    long PageFaults = 0;
    static TProcessUsage Now();
};

// The process's resident memory, bytes.
std::size_t ResidentBytes();

// The program log's lines from `offset` on, each as "+<ms> <text>" with the milliseconds
// since `startMsOfDay` (the local time of day the timing began); `offset` becomes the log's end.
QStringList LogStepTimes(qint64& offset, int startMsOfDay);
// The log's current end, the offset to read its next lines from.
qint64 LogEnd();

}  // namespace zv::bench
