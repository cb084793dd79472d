#pragma once

// TXStringList: the program's own string list. An ordered list of texts, each with an optional
// object reference, that
// - carries its own recursive lock, which users of a list shared between threads take with
//   Lock()/Unlock() (or a TXStringListLocker) around every group of operations, including any
//   Count/Get loop; the operations themselves take no lock;
// - orders and finds items with a replaceable compare function (initially the user locale's
//   case-insensitive comparison);
// - can be sorted by its objects' values;
// - loads and saves text files (UTF-8, lines ended by CR LF when saved).
//
// The list owns its texts, never its objects: Delete, Clear and the destructor leave the objects
// alone; callers that store objects free them first. Objects are opaque pointers; callers that
// store numbers in them cast (SortByObject compares them as signed integers).
//
// Refused operations (bad index, Put/Insert on a sorted list, a duplicate with dupError) throw
// EStringListError and leave the list unchanged. File errors throw EStringListError too.

#include "foundation/text/text_utils.h"

#include <QString>
#include <QStringList>

#include <mutex>
#include <stdexcept>
#include <vector>

class EStringListError : public std::runtime_error {
public:
    explicit EStringListError(const QString& message);
    QString Message() const { return QString::fromUtf8(what()); }
};

enum class TDuplicates { dupIgnore, dupAccept, dupError };

class TXStringList {
public:
    TXStringList();
    virtual ~TXStringList();
    TXStringList(const TXStringList&) = delete;
    TXStringList& operator=(const TXStringList&) = delete;

    // The list's recursive lock (may be taken again by the thread that holds it).
    void Lock() const { mutex_.lock(); }
    void Unlock() const { mutex_.unlock(); }

    // Appends (unsorted) or inserts at the sorted position; with Sorted, a text already present
    // returns the existing index (dupIgnore), throws (dupError) or is inserted before the first
    // equal item (dupAccept).
    virtual int Add(const QString& text);
    // Add followed by PutObject on the index Add returned.
    virtual int AddObject(const QString& text, void* object);
    void AddStrings(const TXStringList& other);
    void AddStrings(const QStringList& texts);
    // Inserts at 0..Count (refused on a sorted list).
    virtual void Insert(int index, const QString& text);
    virtual void Delete(int index);
    virtual void Clear();
    virtual void Exchange(int index1, int index2);

    // Get requires 0 <= index < Count and does not check it.
    QString Get(int index) const { return ItemAt(index).text; }
    QString operator[](int index) const { return Get(index); }
    // Pointer to the item's zero-terminated characters (to the list's empty text for an empty
    // item; never null). The caller may change the characters, not their number. Valid until that
    // item changes or the list changes size. Requires a valid index.
    QChar* GetPChar(int index);
    // Replaces the item's text (refused on a sorted list).
    virtual void Put(int index, const QString& text);
    void* GetObject(int index) const;
    void PutObject(int index, void* object);

    int Count() const { return count_; }
    int Capacity() const { return static_cast<int>(items_.size()); }
    // Resizes the item array to exactly `capacity` (not below Count).
    void SetCapacity(int capacity);
    // Change notifications do not exist; kept for callers of the list interface.
    void BeginUpdate() {}
    void EndUpdate() {}

    // Sorted: Find; unsorted: a linear search with the user locale's case-insensitive
    // comparison, whatever the compare function. -1 when absent.
    virtual int IndexOf(const QString& text) const;
    int IndexOfObject(void* object) const;
    // Bisection with the compare function; `index` is the equal item (with dupAccept the first of
    // them) or the insertion point.
    virtual bool Find(const QString& text, int& index) const;

    bool Sorted() const { return sorted_; }
    void SetSorted(bool sorted);
    TDuplicates Duplicates() const { return duplicates_; }
    void SetDuplicates(TDuplicates duplicates) { duplicates_ = duplicates; }
    CompareFunc Compare() const { return compare_; }

    // Sorts by text (not stable). Does nothing when Sorted or Count < 2 (a given compare function
    // is then not taken over either); otherwise a non-null `compare` first becomes the list's
    // compare function.
    virtual void Sort(CompareFunc compare = nullptr);
    // Sorts by the objects' values as signed integers; leaves Sorted as it is.
    virtual void SortByObject(bool descending);

    // The lines of the file (CR, LF or CR LF end a line; a zero byte ends the text), replacing
    // the items. Throws EStringListError when the file cannot be read.
    void LoadFromFileW(const QString& fileName);
    // Every item followed by CR LF, in UTF-8; creates or truncates the file. Throws
    // EStringListError when the file cannot be written.
    void SaveToFileW(const QString& fileName) const;

    // All items, each followed by a line end (LF); SetText replaces the items by the lines of a
    // text.
    QString Text() const;
    void SetText(QStringView text);
    // The items separated by commas, an item in double quotes (a quote inside it doubled) when
    // it is empty or holds a blank, a control character, a comma or a double quote.
    // SetCommaText replaces the items by those of such a text; outside quotes a blank also ends
    // an item, as the settings written by the Windows program expect.
    QString CommaText() const;
    void SetCommaText(QStringView text);

    // name=value access.
    QString Names(int index) const;
    QString ValueFromIndex(int index) const;
    int IndexOfName(const QString& name) const;
    QString Values(const QString& name) const;
    void SetValues(const QString& name, const QString& value);

    QStringList ToStringList() const;

private:
    struct Item {
        QString text;
        void* object = nullptr;
    };

    Item& ItemAt(int index) const { return *items_[static_cast<std::size_t>(index)]; }
    void CheckIndex(int index, int last) const;
    void InsertItem(int index, const QString& text);
    void Grow();
    template <typename Less>
    void QuickSort(int left, int right, Less less);

    QChar empty_ = QChar(u'\0');
    mutable std::recursive_mutex mutex_;
    // items_.size() is the capacity; the first count_ slots own their item, the rest are null.
    // Items sit behind pointers so that inserting and deleting move 8-byte slots as one block.
    std::vector<Item*> items_;
    int count_ = 0;
    bool sorted_ = false;
    TDuplicates duplicates_ = TDuplicates::dupIgnore;
    CompareFunc compare_;
};

// Takes a list's lock for a scope.
class TXStringListLocker {
public:
    explicit TXStringListLocker(const TXStringList& list) : list_(list) { list_.Lock(); }
    ~TXStringListLocker() { list_.Unlock(); }
    TXStringListLocker(const TXStringListLocker&) = delete;
    TXStringListLocker& operator=(const TXStringListLocker&) = delete;

private:
    const TXStringList& list_;
};

// Writes the texts as UTF-8 lines ended by CR LF; true when the file exists afterwards, false on
// any error.
bool SaveWideStringsToFile(const QStringList& texts, const QString& fileName);
