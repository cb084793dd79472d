#pragma once

#include "studio/rows/file_row.h"
#include "studio/rows/row_services.h"

#include <QString>

#include <memory>
#include <utility>
#include <vector>

// A file list in memory for the lookup's tests: rows with a tag of a given duration and the
// columns as a tag would fill them.

struct TLookupRowData {
    TLookupRowData(QString title, int duration, QString artist = {}, QString album = {}, QString track = {})
        : Title(std::move(title)), Duration(duration), Artist(std::move(artist)), Album(std::move(album)),
          Track(std::move(track))
    {}
    QString Title;
    int Duration = 0;  // seconds
    QString Artist;
    QString Album;
    QString Track;  // the track column
};

class TLookupRows final : public TRowListView {
public:
    int Count() const override { return static_cast<int>(rows_.size()); }
    TFileRow& Row(int index) const override { return *rows_.at(static_cast<size_t>(index)); }
    bool IsSelected(int) const override { return false; }
    int SelectedCount() const override { return 0; }
    int FocusedIndex() const override { return rows_.empty() ? -1 : 0; }

    // A row named "/music/<n>.mp3" (n counts from 1) whose tag holds the same values.
    TFileRow& Add(const TLookupRowData& data);
    // Rows of 200 s titled "Song 1", "Song 2", ...
    void AddNumbered(int count, const QString& artist, const QString& album);

private:
    std::vector<std::unique_ptr<TFileRow>> rows_;
};
