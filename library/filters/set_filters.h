#pragma once

#include "library/model/filter_in_exclude.h"

#include <memory>

class TCompilation;
class TSongListIterator;

// A set of songs (the renderers' excluded, hidden and selected songs) mirrored in a
// compilation's song list, so the selection can be listed and played.
class TFilterInExcludeSongs : public TFilterInExclude {
public:
    TFilterInExcludeSongs(bool exclude, bool enabled);
    ~TFilterInExcludeSongs() override;

    // From the iterator's first song, one pass (the walk ends at the end or when it comes back
    // to the first song): false at the first song not in the set; true otherwise.
    bool ContainsAll(TSongListIterator& songs);
    // The same walk adding each absent song (one Changed when any was added); how many.
    int AddAll(TSongListIterator& songs);
    // The same walk removing each present song (one Changed when any was removed); how many.
    int RemoveAll(TSongListIterator& songs);

    std::unique_ptr<TCompilation> Mirror;

protected:
    void ItemAdded(TModelItem* item) override;
    void ItemRemoved(TModelItem* item) override;
    void ItemsCleared() override;
};

// A set of albums (a song stands for its album) mirrored in a compilation's album list. Its
// text form carries the album keys of the set; reading it back finds the albums in the library.
class TFilterSelectedAlbums : public TFilterInExclude {
public:
    TFilterSelectedAlbums(bool exclude, bool enabled);
    ~TFilterSelectedAlbums() override;

    // A song is tested by its album: accepted when the set holds it, or when it does not and the
    // filter excludes.
    bool Accept(TModelItem* item) override;
    void SaveToText(QString& text) const override;
    void LoadFromText(const QString& text, QString& rest) override;

    std::unique_ptr<TCompilation> Mirror;

protected:
    // A song adds its album; other items than albums and songs are ignored.
    void ItemAdded(TModelItem* item) override;
    void ItemRemoved(TModelItem* item) override;
    void ItemsCleared() override;
};
