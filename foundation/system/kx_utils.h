#pragma once

// Small helpers: a random index with extra rounds, resizing lists and freeing the objects they
// hold (the system's lists own their objects, and these helpers are how owners release them),
// the platform's version tests and whole seconds between two date-times.
//
// Plain pointer lists are std::vector<T*>; string lists are TXStringList, whose objects are
// opaque, so the freeing helpers name the objects' type T. Freeing walks from the first item
// to the last; deleting walks from the last down, so indices not yet deleted stay valid.
// RandomIndex is for the main thread; the rest touch only what they are given.

#include "foundation/text/string_list.h"

#include <QString>

#include <vector>

// 0 for n <= 0; otherwise the last of 2 + (tick count mod 5) draws in 0..n-1 from the
// process's generator (seeded from the tick count at first use).
int RandomIndex(int n);

// Grows the list to exactly `count` items by appending (text, object) or shrinks it from the
// end. A null list is left alone. Returns the list.
TXStringList* SetStringsCount(TXStringList* strings, int count, const QString& text, void* object);

// Whole seconds from start to stop (day-based date-times): trunc((stop - start) * 86400 + 0.5).
int DateTimeDiffSeconds(double start, double stop);

// Windows 2000 or later: always true here. Windows XP exactly: never here.
bool IsWin2kOrLater();
bool IsWindowsXP();

template <typename T>
std::vector<T*>* SetListCount(std::vector<T*>* list, int count, T* item)
{
    if (list && count >= 0)
        list->resize(static_cast<std::size_t>(count), item);
    return list;
}

// Inserts every item of source, in source order, at the same index of target (so they end up
// reversed there). Returns the source's count.
template <typename T>
int InsertListItems(std::vector<T>& target, int index, const std::vector<T>& source)
{
    for (const T& item : source)
        target.insert(target.begin() + index, item);
    return static_cast<int>(source.size());
}

template <typename T>
void FreeAndNilObject(T*& object)
{
    delete object;
    object = nullptr;
}

// Items from..to (to = -1: the last); nothing when from > to. With freeObjects their objects
// are freed first; then the items are deleted so that the list keeps `from` items.
template <typename T>
void DeleteWideStringRange(TXStringList*& list, int from, int to, bool freeObjects)
{
    if (!list)
        return;
    if (to == -1)
        to = list->Count() - 1;
    if (from > to || from < 0)
        return;
    if (freeObjects) {
        for (int i = from; i <= to && i < list->Count(); ++i) {
            delete static_cast<T*>(list->GetObject(i));
            list->PutObject(i, nullptr);
        }
    }
    for (int i = list->Count() - 1; i >= from; --i)
        list->Delete(i);
}

// Frees the objects of items from..to (to = -1: the last; nothing when from > to), then cuts
// the list to `from` items; with freeList the list itself is freed afterwards.
template <typename T>
void FreeListRange(std::vector<T*>*& list, int from, int to, bool freeList)
{
    if (!list)
        return;
    if (to == -1)
        to = static_cast<int>(list->size()) - 1;
    if (from > to || from < 0)
        return;
    for (int i = from; i <= to && i < static_cast<int>(list->size()); ++i) {
        delete (*list)[static_cast<std::size_t>(i)];
        (*list)[static_cast<std::size_t>(i)] = nullptr;
    }
    list->resize(static_cast<std::size_t>(from));
    if (freeList)
        FreeAndNilObject(list);
}

// Each step only when asked and only for a present list: free every item's object, clear the
// list, free the list and set the variable to null.
template <typename T>
void FreeStringsObjects(TXStringList*& strings, bool clear, bool freeObjects, bool freeList)
{
    if (strings && freeObjects) {
        for (int i = 0; i < strings->Count(); ++i) {
            delete static_cast<T*>(strings->GetObject(i));
            strings->PutObject(i, nullptr);
        }
    }
    if (strings && clear)
        strings->Clear();
    if (strings && freeList)
        FreeAndNilObject(strings);
}

// The string lists are one type here; kept under its own name for its callers.
template <typename T>
void FreeWideStringsObjects(TXStringList*& list, bool clear, bool freeObjects, bool freeList)
{
    FreeStringsObjects<T>(list, clear, freeObjects, freeList);
}

// The same for a pointer list (note the order of the last two flags).
template <typename T>
void FreeListObjects(std::vector<T*>*& list, bool clear, bool freeList, bool freeObjects)
{
    if (list && freeObjects) {
        for (T*& item : *list)
            FreeAndNilObject(item);
    }
    if (list && clear)
        list->clear();
    if (list && freeList)
        FreeAndNilObject(list);
}

template <typename T>
void FreeAllListItems(std::vector<T*>& list, bool clear)
{
    for (T*& item : list)
        FreeAndNilObject(item);
    if (clear)
        list.clear();
}
