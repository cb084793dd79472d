/*
 * Guards a QList of raw pointers with a recursive mutex. Each operation locks for itself, and a
 * thread that already holds Lock can still call it, so a look at Count and the DeleteItem that
 * relies on it can be one step. Each Lock needs its own Unlock on the same thread. Removing or
 * clearing items only drops pointers.
 */
#include "foundation/threads/locked_list.h"

TkxList& TkxList::Lock()
{
    mutex_.lock();
    return *this;
}

void TkxList::Unlock()
{
    mutex_.unlock();
}

int TkxList::Count()
{
    std::lock_guard lock(mutex_);
    return static_cast<int>(items_.size());
}

void* TkxList::GetItem(int Index)
{
    std::lock_guard lock(mutex_);
    return items_.at(Index);
}

void TkxList::SetItem(int Index, void* Item)
{
    std::lock_guard lock(mutex_);
    items_[Index] = Item;
}

int TkxList::AddItem(void* Item)
{
    std::lock_guard lock(mutex_);
    items_.append(Item);
    return static_cast<int>(items_.size() - 1);
}

void TkxList::InsertItem(int Index, void* Item)
{
    std::lock_guard lock(mutex_);
    items_.insert(Index, Item);
}

int TkxList::RemoveItem(void* Item)
{
    std::lock_guard lock(mutex_);
    const qsizetype index = items_.indexOf(Item);
    if (index >= 0)
        items_.removeAt(index);
    return static_cast<int>(index);
}

void* TkxList::DeleteItem(int Index)
{
    std::lock_guard lock(mutex_);
    return items_.takeAt(Index);
}

void TkxList::ClearItems()
{
    std::lock_guard lock(mutex_);
    items_.clear();
}

std::unique_ptr<TkxList> TkxList::CloneList()
{
    std::lock_guard lock(mutex_);
    auto copy = std::make_unique<TkxList>();
    // The copy has a separate, unlocked mutex; later changes to either list leave the other alone.
    copy->items_ = items_;
    return copy;
}
