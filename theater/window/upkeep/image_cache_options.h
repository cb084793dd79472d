#pragma once

// The "Image Cache" options page's figures: how many album covers (pictures of kind 1) the
// album-bitmap store keeps in memory, the bounds of the page's three edits, the automatic
// choice taken from the machine's memory, the manual settings kept in the section
// "ImageCache", and the memory figures the page shows, read from /proc/meminfo. Pure
// functions, apart from the reads and writes of the settings given; window thread.
//
// After ComputeImageCachePage the window sets the store's kind-1 minimum and maximum from the
// page's values, and runs the flush timer (tmImgCacheFlushCheck) as the page says.

#include <QByteArray>

#include <cstdint>

class TkxIniFile;

// Physical memory and virtual memory (physical memory and swap together), in bytes; "free"
// physical memory is what the system could hand out without swapping (MemAvailable).
struct TMemoryFigures {
    std::int64_t PhysicalTotal = 0;
    std::int64_t PhysicalFree = 0;
    std::int64_t VirtualTotal = 0;
    std::int64_t VirtualFree = 0;
};

// The figures of a /proc/meminfo text; values it lacks read 0.
TMemoryFigures ParseMemInfo(const QByteArray& text);
TMemoryFigures ReadMemoryFigures();

// The three edits: spImageCacheMin, spImageCacheMax, the flush box and spImageCacheFlushItTimer.
struct TImageCacheValues {
    int Min = 50;
    int Max = 200;
    bool FlushIt = true;
    int FlushItTimer = 30;  // seconds
    bool operator==(const TImageCacheValues&) const = default;
};

// What the page shows and the store is set to.
struct TImageCachePage {
    TImageCacheValues Values;
    int MinLow = 10, MinHigh = 10000;  // bounds of the minimum edit
    int MaxLow = 100, MaxHigh = 10000;  // bounds of the maximum edit
    std::int64_t MinBytes = 0, MaxBytes = 0;  // the memory the two counts need
    bool FlushNowEnabled = false;  // the minimum is below the pictures now loaded
    bool CountsEditable = false;  // the two counts and the flush box: manual settings only
    bool SecondsEditable = false;  // and the seconds only with flushing on
    int FlushCheckMs = 30'000;  // tmImgCacheFlushCheck, enabled with FlushIt
};

// How many pictures of pictureBytes each fit into bytes, rounded down to a multiple of 50.
int PicturesInMemory(std::int64_t bytes, std::int64_t pictureBytes);

// The page for the machine's memory: automatic settings take a hundredth (at least 10) and a
// tenth (at least 50) of the physical memory's worth of pictures and flush after 30 s; manual
// ones take `manual`. Either is then moved into the edits' bounds: the minimum up to half the
// physical memory's worth (at least 20) and never above the maximum; the maximum from 100 (and
// the minimum) up to half the physical memory's worth (at least 100).
TImageCachePage ComputeImageCachePage(const TMemoryFigures& memory, std::int64_t pictureBytes, bool automatic,
                                      const TImageCacheValues& manual, int loadedCount);

// "1Min", "1Max", "FlushIt" and "FlushItTimer" of the section "ImageCache", each clamped into
// its edit's whole range (10..10000, 100..10000, 5..600); missing values keep what `values`
// holds. Read when the user chooses manual settings.
void LoadImageCacheSettings(TkxIniFile& ini, TImageCacheValues& values);
// Written at close, and only with manual settings, so the automatic mode never overwrites the
// user's own values.
void SaveImageCacheSettings(TkxIniFile& ini, bool automatic, const TImageCacheValues& values);
