/*
 * Holds raw item pointers in a vector and moves the change stamp after each edit made here. Reads
 * through Get and the edits Delete, Move and Insert tolerate bad indexes, while Put does not. The
 * two cached iterators come from the virtual CreateIterator, so a subclass decides their kind, and
 * are repositioned at each request.
 */
#include "library/model/x_list.h"

#include "library/model/list_iterator.h"

#include <algorithm>
#include <atomic>

namespace {

// Lists are made on the scanning threads too.
std::atomic<std::uint64_t> gListSerial {0};

}  // namespace

// The first list starts at stamp 4294967296, the second at 8589934592. Relaxed order is enough
// because only distinct serials matter.
TXList::TXList() : stamp_((gListSerial.fetch_add(1, std::memory_order_relaxed) + 1) << 32)
{}

TXList::~TXList() = default;

std::unique_ptr<TListIterator> TXList::CreateIterator()
{
    return std::make_unique<TListIterator>(this, nullptr);
}

TListIterator* TXList::GetFirstIterator()
{
    if (!firstIterator_)
        firstIterator_ = CreateIterator();
    firstIterator_->First();
    return firstIterator_.get();
}

TListIterator* TXList::GetLastIterator()
{
    if (!lastIterator_)
        lastIterator_ = CreateIterator();
    lastIterator_->Last();
    return lastIterator_.get();
}

TModelItem* TXList::Get(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return items_[static_cast<std::size_t>(index)];
}

void TXList::Put(int index, TModelItem* item)
{
    // An index out of range throws here, before the stamp moves.
    items_.at(static_cast<std::size_t>(index)) = item;
    Touch();
}

int TXList::Add(TModelItem* item)
{
    items_.push_back(item);
    Touch();
    return Count() - 1;
}

void TXList::Insert(int index, TModelItem* item)
{
    index = std::clamp(index, 0, Count());
    items_.insert(items_.begin() + index, item);
    Touch();
}

void TXList::Delete(int index)
{
    if (index < 0 || index >= Count())
        return;
    items_.erase(items_.begin() + index);
    Touch();
}

int TXList::Remove(const TModelItem* item)
{
    const int index = IndexOf(item);
    if (index >= 0)
        Delete(index);
    return index;
}

int TXList::IndexOf(const TModelItem* item) const
{
    const auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void TXList::Move(int from, int to)
{
    if (from < 0 || from >= Count() || to < 0 || to >= Count() || from == to)
        return;
    TModelItem* item = items_[static_cast<std::size_t>(from)];
    items_.erase(items_.begin() + from);
    // `to` counts after the removal: moving 0 to 2 in A B C D gives B C A D.
    items_.insert(items_.begin() + to, item);
    Touch();
}

void TXList::Clear()
{
    items_.clear();
    Touch();
}

void TXList::FreeAll()
{
    std::vector<TModelItem*> items;
    // The list is already empty when the item destructors run.
    items.swap(items_);
    Touch();
    for (TModelItem* item : items)
        delete item;
}
