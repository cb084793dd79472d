#pragma once

// The common root of the objects the model's lists, iterators and filters hold: songs, albums
// and compilations. Lists and filters handle items through this type and find out what an item
// is with dynamic_cast, as the model's callers ask "is this a song or an album?".
class TModelItem {
public:
    TModelItem() = default;
    TModelItem(const TModelItem&) = delete;
    TModelItem& operator=(const TModelItem&) = delete;
    virtual ~TModelItem() = default;
};
