/*
 * Implements text-keyed maps over std::map, ordered by a compare function fixed at construction,
 * plus those compare functions and a key hash. Names that compare as equal share one entry, which
 * keeps the spelling it was first stored with. The object map and the text map guard their keyed
 * reads and writes with ScopedLock. The line map stores its data in the inherited string list and
 * keeps only line numbers in its index, so each change to the lines has to keep those numbers
 * right.
 */
#include "foundation/text/string_maps.h"

int CompareNames(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseSensitive);
}

int CompareNamesNoCase(QStringView a, QStringView b)
{
    return CompareTextAscii(a, b);
}

int CompareTextProc(QStringView a, QStringView b)
{
    return CompareTextAscii(a, b);
}

// A plain sum, so the order of characters does not matter: "A1" and "1A" both give 18 + 2 = 20.
// Characters below "/" count as negative, so a single space gives -15.
std::int32_t StringKeyHash(QStringView key)
{
    std::uint32_t sum = 0;  // wraps as the signed 32-bit sum does
    const qsizetype n = std::min<qsizetype>(key.size(), 24);
    for (qsizetype i = 0; i < n && !key[i].isNull(); ++i)
        sum += static_cast<std::uint32_t>(key[i].unicode()) - 47u;
    return static_cast<std::int32_t>(sum);
}

namespace {

// Holds a TThreadLock for a scope, released also when an error is raised.
class ScopedLock {
public:
    explicit ScopedLock(TThreadLock& lock) : lock_(lock) { lock_.Lock(); }
    ~ScopedLock() { lock_.Unlock(); }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

private:
    TThreadLock& lock_;
};

}  // namespace

namespace string_maps_detail {

ObjectMap::ObjectMap(CompareFunc compare) : index_(KeyLess {compare})
{}

int ObjectMap::Add(const QString& name, void* object)
{
    if (name.isEmpty())
        return -1;
    ScopedLock lock(*this);
    index_.insert_or_assign(name, object);
    // Storing a name again replaces its index entry but still appends here, so this list can be
    // longer than the index. The returned position shifts down once an earlier object is removed.
    objects_.append(object);
    return static_cast<int>(objects_.size() - 1);
}

void* ObjectMap::Find(const QString& name)
{
    ScopedLock lock(*this);
    const auto it = index_.find(name);
    // Null also comes back for a name that was stored with a null object.
    return it == index_.end() ? nullptr : it->second;
}

bool ObjectMap::Remove(const QString& name, void*& removed)
{
    if (name.isEmpty())
        return false;
    ScopedLock lock(*this);
    const auto it = index_.find(name);
    if (it == index_.end())
        return false;
    // The object is read before the erase, which invalidates the iterator. On a false return
    // `removed` is left untouched.
    removed = it->second;
    objects_.removeOne(removed);
    index_.erase(it);
    return true;
}

QList<void*> ObjectMap::CopyObjects()
{
    ScopedLock lock(*this);
    // The copy is made before the lock is released, so later changes to the map do not show in it.
    return objects_;
}

}  // namespace string_maps_detail

TSimpleMapOfStrings::TSimpleMapOfStrings(CompareFunc compare) : index_(string_maps_detail::KeyLess {compare})
{}

bool TSimpleMapOfStrings::SetValue(const QString& key, const QString& value)
{
    if (key.isEmpty())
        return false;
    ScopedLock lock(*this);
    index_.insert_or_assign(key, value);
    return true;
}

QString TSimpleMapOfStrings::GetValue(const QString& key)
{
    ScopedLock lock(*this);
    const auto it = index_.find(key);
    return it == index_.end() ? QString() : it->second;
}

void TSimpleMapOfStrings::Clear()
{
    index_.clear();
}

int TSimpleMapOfStrings::AddAll(const TSimpleMapOfStrings& other)
{
    int pairs = 0;
    for (const auto& [key, value] : other.index_) {
        // SetValue takes the lock for each pair separately, so other threads can get in between
        // two pairs. The count includes pairs that replaced a value.
        SetValue(key, value);
        ++pairs;
    }
    return pairs;
}

// The lists are appended to, not cleared, so a key and its value share a position only if both
// lists had the same length before.
int TSimpleMapOfStrings::GetPairs(QStringList& keys, QStringList& values)
{
    ScopedLock lock(*this);
    for (const auto& [key, value] : index_) {
        keys.append(key);
        values.append(value);
    }
    return static_cast<int>(index_.size());
}

// The base list starts unsorted and must stay so: sorting would move lines away from their indexed
// numbers, and Put refuses a sorted list.
TSimplePCharMap::TSimplePCharMap(CompareFunc compare, QChar separator)
    : separator_(separator), index_(string_maps_detail::KeyLess {compare})
{}

int TSimplePCharMap::IndexOf(const QString& name) const
{
    if (name.isEmpty())
        return -1;
    const auto it = index_.find(name);
    return it == index_.end() ? -1 : it->second;
}

const QChar* TSimplePCharMap::GetValue(const QString& name)
{
    const int line = IndexOf(name);
    if (line < 0)
        return nullptr;
    const QChar* p = GetPChar(line);
    // For the line "size=10" with the separator "=", this stops at "=" and the result points at
    // "10". The terminating zero ends the walk when there is no separator.
    while (!p->isNull() && *p != separator_)
        ++p;
    return p->isNull() ? p : p + 1;
}

bool TSimplePCharMap::SetValue(const QString& name, const QString& value)
{
    if (name.isEmpty() || value.isEmpty())
        return false;
    const QString line = name + separator_ + value;
    const int index = IndexOf(name);
    if (index < 0) {
        // Add appends and returns the new line's number, which goes straight into the index.
        index_.emplace(name, TXStringList::Add(line));
        return true;
    }
    // The whole line is compared, so a name given in another spelling rewrites the line even if
    // the value is the same.
    if (Get(index) == line)
        return false;
    Put(index, line);
    return true;
}

// The value part is only tested for being empty. A name already indexed is pointed at the new
// line, and its earlier line stays in the list.
void TSimplePCharMap::SetIndex(int line, const QString& name, QStringView valuePart)
{
    if (line == -1 || name.isEmpty() || valuePart.isEmpty())
        return;
    const auto [it, inserted] = index_.try_emplace(name, line);
    if (!inserted)
        it->second = line;
}

bool TSimplePCharMap::Remove(const QString& name)
{
    const auto it = name.isEmpty() ? index_.end() : index_.find(name);
    if (it == index_.end())
        return false;
    // The line is emptied rather than deleted, so the numbers of the lines behind it stay valid.
    Put(it->second, QString());
    index_.erase(it);
    return true;
}

void TSimplePCharMap::Clear()
{
    // Index and lines have to go together, or old names would point at lines that no longer exist.
    index_.clear();
    TXStringList::Clear();
}

// The inherited AddStrings for another TXStringList calls this for each item, so it adds nothing
// to this map.
int TSimplePCharMap::AddObject(const QString&, void*)
{
    return -1;
}

void TSimplePCharMap::Delete(int index)
{
    // Comes first because it throws on a bad index, before the numbering is touched.
    TXStringList::Delete(index);
    for (auto it = index_.begin(); it != index_.end();) {
        if (it->second == index) {
            it = index_.erase(it);
            continue;
        }
        if (it->second > index)
            --it->second;
        ++it;
    }
}
