#pragma once

// Small maps with text keys, ordered by a compare function their creator passes:
// - TSimpleStringMap<T>: name -> shared object, for several threads (every operation takes the
//   map's TThreadLock lock and releases it before returning); the map never owns the objects
//   (Remove frees one only when asked);
// - TSimpleMapOfStrings: text -> text, for several threads (a TThreadLock as well; Clear and
//   AddAll take no lock);
// - TSimplePCharMap: a TXStringList of lines "name<separator>value" with an index from name to
//   line number; no lock of its own (its single user may take the inherited Lock()).
// Also the compare functions for them and StringKeyHash for hash maps with text keys.

#include "foundation/text/string_list.h"
#include "foundation/text/text_utils.h"
#include "foundation/text/thread_lock.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <map>

// Code-unit comparison of two names (case-sensitive).
int CompareNames(QStringView a, QStringView b);
// The same with the ASCII letters a..z read as A..Z.
int CompareNamesNoCase(QStringView a, QStringView b);
// The ASCII case-insensitive comparison of two texts.
int CompareTextProc(QStringView a, QStringView b);

// Sum of (unit - 47) over the key's first 24 units (up to a zero unit), as a signed 32-bit
// integer: "0" gives 1, "/" gives 0. Keys of the program's hash maps are ASCII, where units and
// bytes are the same.
std::int32_t StringKeyHash(QStringView key);

// Hash functor for standard hash containers with QString keys.
struct StringKeyHasher {
    std::size_t operator()(QStringView key) const
    {
        return static_cast<std::size_t>(static_cast<std::uint32_t>(StringKeyHash(key)));
    }
};

namespace string_maps_detail {

struct KeyLess {
    CompareFunc compare;
    bool operator()(const QString& a, const QString& b) const { return compare(a, b) < 0; }
};

// The untyped core of TSimpleStringMap; use the template below. Every operation takes the
// TThreadLock lock, which callers may also take around a group of calls.
class ObjectMap : public TThreadLock {
public:
    explicit ObjectMap(CompareFunc compare);

    int Add(const QString& name, void* object);
    void* Find(const QString& name);
    // Takes the entry out; `removed` gets its object. False for an empty or absent name.
    bool Remove(const QString& name, void*& removed);
    QList<void*> CopyObjects();

private:
    std::map<QString, void*, KeyLess> index_;
    QList<void*> objects_;
};

}  // namespace string_maps_detail

template <typename T>
class TSimpleStringMap : private string_maps_detail::ObjectMap {
public:
    explicit TSimpleStringMap(CompareFunc compare) : ObjectMap(compare) {}

    using TThreadLock::Lock;
    using TThreadLock::Unlock;

    // -1 for an empty name (nothing stored); otherwise maps the name to the object (a name
    // already present keeps its spelling and points at the new object) and appends the object to
    // the object list; returns its position there. The map does not take ownership.
    int Add(const QString& name, T* object) { return ObjectMap::Add(name, object); }
    // The object stored under the name, or null. The map does not protect it after the call.
    T* Find(const QString& name) { return static_cast<T*>(ObjectMap::Find(name)); }
    // Removes the entry and the first occurrence of its object from the object list, deleting the
    // object when `freeObject` is set. False for an empty or absent name.
    bool Remove(const QString& name, bool freeObject)
    {
        void* object = nullptr;
        if (!ObjectMap::Remove(name, object))
            return false;
        if (freeObject)
            delete static_cast<T*>(object);
        return true;
    }
    // The objects in the order they were added (the caller owns the list, not the objects).
    QList<T*> CopyObjects()
    {
        QList<T*> objects;
        for (void* object : ObjectMap::CopyObjects())
            objects.append(static_cast<T*>(object));
        return objects;
    }
};

class TSimpleMapOfStrings : public TThreadLock {
public:
    explicit TSimpleMapOfStrings(CompareFunc compare);

    // False for an empty key; otherwise stores (or replaces) the value.
    bool SetValue(const QString& key, const QString& value);
    bool Add(const QString& key, const QString& value) { return SetValue(key, value); }
    // The stored value, or an empty text.
    QString GetValue(const QString& key);
    // Removes all pairs; takes no lock (the caller makes sure nobody else uses the map).
    void Clear();
    // SetValue of every pair of `other` in its key order; `other` is read without its lock.
    int AddAll(const TSimpleMapOfStrings& other);
    // Appends every key and value, in key order; returns the number of pairs.
    int GetPairs(QStringList& keys, QStringList& values);

private:
    std::map<QString, QString, string_maps_detail::KeyLess> index_;
};

class TSimplePCharMap : public TXStringList {
public:
    TSimplePCharMap(CompareFunc compare, QChar separator);

    // Line number of the name; -1 when absent or empty.
    int IndexOf(const QString& name) const override;
    // The characters of the name's line behind its first separator (the line's end when it has
    // none); null when the name is absent or empty. Valid until that line or the list changes.
    const QChar* GetValue(const QString& name);
    // False when the name or value is empty. Appends "name<sep>value" for a new name (true);
    // rewrites an existing name's line when it differs, case-sensitively (true), else false.
    bool SetValue(const QString& name, const QString& value);
    // Indexes an already loaded line: maps the name to the line number (ignored for line -1 or
    // an empty name or value part; a name present keeps its spelling).
    void SetIndex(int line, const QString& name, QStringView valuePart);
    // Empties the name's line (the line stays) and drops the name; false when absent.
    bool Remove(const QString& name);

    void Clear() override;
    // Lines are only added through SetValue.
    int AddObject(const QString& text, void* object) override;
    // Deletes the line and renumbers the index.
    void Delete(int index) override;

private:
    QChar separator_;
    std::map<QString, int, string_maps_detail::KeyLess> index_;
};
