#pragma once

#include <QList>

#include <memory>
#include <mutex>

// A list of untyped items with a lock of its own, used as a worker's queue. Every operation
// takes the lock, which is re-entrant, so a caller may also hold it around several
// operations (Lock ... Unlock). The list never owns its items.
class TkxList {
public:
    TkxList() = default;
    TkxList(const TkxList&) = delete;
    TkxList& operator=(const TkxList&) = delete;

    TkxList& Lock();
    void Unlock();

    int Count();
    // Index must lie within the list.
    void* GetItem(int Index);
    void SetItem(int Index, void* Item);
    int AddItem(void* Item);
    void InsertItem(int Index, void* Item);
    // Removes the first occurrence; its former index, -1 when absent.
    int RemoveItem(void* Item);
    void* DeleteItem(int Index);
    void ClearItems();
    // A new list with the same items (owned by the caller). The caller holds this list's lock.
    std::unique_ptr<TkxList> CloneList();

private:
    std::recursive_mutex mutex_;
    QList<void*> items_;
};
