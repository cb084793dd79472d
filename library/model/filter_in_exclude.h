#pragma once

#include "library/model/filter.h"

#include <unordered_set>
#include <vector>

class TAlbumList;
class TAlbumListIterator;

// A filter over a set of objects that the user builds: in exclude mode it rejects the set's
// members, in include mode it accepts only them (an empty include set rejects everything).
// The set is ordered by insertion and looked up by identity; it does not own its members.
// Subclasses mirror the set elsewhere through the three hooks, which do nothing here.
class TFilterInExclude : public TFilter {
public:
    TFilterInExclude(bool exclude, bool enabled);

    bool Accept(TModelItem* item) override;

    // False when present; else adds, ItemAdded, Changed, true.
    bool Add(TModelItem* item);
    // False when absent; else removes, ItemRemoved, Changed, true.
    bool Remove(TModelItem* item);
    // Removes a present item (answer false) or adds an absent one (answer true), with the hook
    // and Changed.
    bool Toggle(TModelItem* item);
    // Adds every album of the list not yet present (ItemAdded each), one Changed when any was.
    bool AddAlbums(const TAlbumList& albums);
    // Add for each member of the other set; the number added.
    int AddSet(const std::vector<TModelItem*>& items);
    // False when empty; else empties the set, ItemsCleared, Changed, true.
    bool Clear();
    bool ContainsObject(const TModelItem* item) const;
    // Walks the album iterator forward from where it is (one pass at most) and answers true at
    // the first album in the set; false for an empty set or when the iterator runs out.
    bool ContainsAnyFrom(TAlbumListIterator& iterator) const;
    bool IsEmpty() const { return order_.empty(); }
    int GetCount() const { return static_cast<int>(order_.size()); }
    // The members in the order they were added.
    const std::vector<TModelItem*>& GetItems() const { return order_; }
    // Other's set becomes a copy of this one (Other's hooks are not called).
    void CopyItemsTo(TFilterInExclude& other) const;
    // Clear, then adds every member of the container with ItemAdded for each (no Changed).
    void AssignItems(const std::vector<TModelItem*>& items);

    bool Exclude = false;

protected:
    virtual void ItemAdded(TModelItem* item);
    virtual void ItemRemoved(TModelItem* item);
    virtual void ItemsCleared();

private:
    void insert(TModelItem* item);
    void erase(TModelItem* item);

    std::vector<TModelItem*> order_;
    std::unordered_set<const TModelItem*> members_;
};
