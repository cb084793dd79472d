/*
 * Keeps one set in two containers, a vector for the order and a hash set for fast lookup, which
 * insert and erase change together. Changes run the subclass hook before Changed, so an OnChange
 * handler finds a subclass's mirror already up to date.
 */
#include "library/model/filter_in_exclude.h"

#include "library/model/album_list.h"
#include "library/model/album_list_iterator.h"

#include <algorithm>

TFilterInExclude::TFilterInExclude(bool exclude, bool enabled) : TFilter(enabled), Exclude(exclude)
{}

bool TFilterInExclude::Accept(TModelItem* item)
{
    if (!TFilter::Accept(item))
        return false;
    if (!Enabled)
        return true;
    const bool member = ContainsObject(item);
    return Exclude ? !member : member;
}

// Does not check for duplicates: the caller must know the item is absent, or the vector would hold
// it twice.
void TFilterInExclude::insert(TModelItem* item)
{
    order_.push_back(item);
    members_.insert(item);
}

void TFilterInExclude::erase(TModelItem* item)
{
    members_.erase(item);
    // The item must be present, since erasing end() is undefined; Remove checks that first.
    order_.erase(std::find(order_.begin(), order_.end(), item));
}

bool TFilterInExclude::Add(TModelItem* item)
{
    if (ContainsObject(item))
        return false;
    insert(item);
    ItemAdded(item);
    Changed();
    return true;
}

bool TFilterInExclude::Remove(TModelItem* item)
{
    if (!ContainsObject(item))
        return false;
    erase(item);
    ItemRemoved(item);
    Changed();
    return true;
}

bool TFilterInExclude::Toggle(TModelItem* item)
{
    if (Remove(item))
        return false;
    Add(item);
    return true;
}

bool TFilterInExclude::AddAlbums(const TAlbumList& albums)
{
    bool added = false;
    for (int i = 0; i < albums.Count(); ++i) {
        TModelItem* album = albums.Get(i);
        // Null entries are skipped, and an album listed twice is added once because the first
        // insertion is already visible here.
        if (album && !ContainsObject(album)) {
            insert(album);
            ItemAdded(album);
            added = true;
        }
    }
    if (added)
        Changed();
    return added;
}

int TFilterInExclude::AddSet(const std::vector<TModelItem*>& items)
{
    int added = 0;
    // Each added item sends its own Changed, unlike AddAlbums.
    for (TModelItem* item : items)
        added += Add(item) ? 1 : 0;
    return added;
}

bool TFilterInExclude::Clear()
{
    if (order_.empty())
        return false;
    order_.clear();
    members_.clear();
    ItemsCleared();
    Changed();
    return true;
}

bool TFilterInExclude::ContainsObject(const TModelItem* item) const
{
    return members_.count(item) != 0;
}

bool TFilterInExclude::ContainsAnyFrom(TAlbumListIterator& iterator) const
{
    if (order_.empty())
        return false;
    const int start = iterator.Index;
    while (iterator.IsValid()) {
        if (ContainsObject(iterator.Current()))
            return true;
        const int before = iterator.Index;
        iterator.Next(1);
        // Stops when the iterator no longer moves or has wrapped round: from index 2 of 4 it
        // visits 2, 3, 0, 1 and ends on returning to 2.
        if (iterator.Index == before || iterator.Index == start)
            return false;
    }
    return false;
}

void TFilterInExclude::CopyItemsTo(TFilterInExclude& other) const
{
    other.order_ = order_;
    other.members_ = members_;
}

void TFilterInExclude::AssignItems(const std::vector<TModelItem*>& items)
{
    // `items` must not be this filter's own GetItems(), which Clear would empty before the loop
    // reads it. A Changed sent by Clear arrives while the set is still empty.
    Clear();
    for (TModelItem* item : items) {
        if (!ContainsObject(item)) {
            insert(item);
            ItemAdded(item);
        }
    }
}

void TFilterInExclude::ItemAdded(TModelItem*)
{}

void TFilterInExclude::ItemRemoved(TModelItem*)
{}

void TFilterInExclude::ItemsCleared()
{}
