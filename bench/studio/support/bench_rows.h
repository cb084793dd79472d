#pragma once

// What the studio's row benchmarks share: a file list in memory, row events that do nothing,
// and the folder of 1,000 MP3 files of 1 MB that bench/tags/make_mp3_folder.py makes.

#include "studio/rows/studio_rows.h"

#include <QStringList>

#include <memory>
#include <vector>

class TBenchRowList final : public TRowListView {
public:
    int Count() const override { return static_cast<int>(Rows.size()); }
    TFileRow& Row(int index) const override { return *Rows[static_cast<size_t>(index)]; }
    bool IsSelected(int) const override { return false; }
    int SelectedCount() const override { return 0; }
    int FocusedIndex() const override { return -1; }

    std::vector<std::unique_ptr<TFileRow>> Rows;
};

class TNoRowEvents final : public TRowEvents {
public:
    void RepaintRow(int) override {}
    void ShowFocusedFields() override {}
    void AddJumpArtist(const QString&) override {}
    void AddJumpAlbum(const QString&) override {}
    void RepaintLookupTracks() override {}
};

// The script's 1,000 files (in its artist and album folders), sorted: made once per process in
// a temporary folder, or the folder ZV_BENCH_MP3_FOLDER names. Empty when the script failed.
// Benchmarks that change files work on copies.
QStringList BenchMp3Files();
