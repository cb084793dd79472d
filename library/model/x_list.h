#pragma once

#include "library/model/list_sort.h"
#include "library/model/model_item.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

class TListIterator;

// The base of the model's lists (songs, albums, artist groups): an ordered list of item
// pointers that it does not own (FreeAll frees them on request), with two iterators of the
// list's own kind (CreateIterator), made on first use and freed with the list.
//
// Every change of the entries (added, put, inserted, deleted, moved, cleared, sorted) moves the
// list's change stamp, so a reader that built something from the list can tell whether it must
// build again without walking the list.
//
// Lists take no locks: one thread fills a list, then the window thread alone uses it.
class TXList {
public:
    TXList();
    TXList(const TXList&) = delete;
    TXList& operator=(const TXList&) = delete;
    virtual ~TXList();

    // A new iterator over this list, owned by the caller. Subclasses give their own kind.
    virtual std::unique_ptr<TListIterator> CreateIterator();
    // The list's own first/last iterator moved to the first/last item.
    TListIterator* GetFirstIterator();
    TListIterator* GetLastIterator();

    int Count() const { return static_cast<int>(items_.size()); }
    // The item at `index`; null out of range.
    TModelItem* Get(int index) const;
    // Replaces the item at a valid index.
    void Put(int index, TModelItem* item);
    // Appends; the new index.
    int Add(TModelItem* item);
    // Makes room for `count` entries in all, so that adding that many allocates once.
    void Reserve(int count) { items_.reserve(size_t(std::max(count, 0))); }
    // Inserts at 0..Count (clamped).
    void Insert(int index, TModelItem* item);
    // Deletes the entry at a valid index (the item is not freed).
    void Delete(int index);
    // Deletes the first entry of the item; its former index or -1.
    int Remove(const TModelItem* item);
    int IndexOf(const TModelItem* item) const;
    // Moves the entry at `from` to `to` (both valid).
    void Move(int from, int to);
    void Clear();
    // Frees every non-null item, then clears.
    void FreeAll();

    // Sorts with the bounds-safe quicksort; compare(a, b) answers negative, zero or positive.
    template <typename Compare>
    void SortItems(const Compare& compare)
    {
        BoundsSafeQuickSort(items_, compare);
        Touch();
    }

    // Moves with every change of the entries, and with Touch. Stamps of two lists differ (each
    // list starts in a range of 2^32 stamps of its own), so a new list at a freed list's
    // address is not taken for it.
    std::uint64_t ChangeStamp() const { return stamp_; }
    // Moves the stamp: for changes made to items_ directly.
    void Touch() { ++stamp_; }

protected:
    std::vector<TModelItem*> items_;

private:
    std::unique_ptr<TListIterator> firstIterator_;
    std::unique_ptr<TListIterator> lastIterator_;
    std::uint64_t stamp_;
};
