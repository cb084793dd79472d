/*
 * Keeps an array of pointers to heap-allocated items and builds every list operation on it. The
 * first count_ slots are in use and the slots behind them stay null. New texts pass through Add,
 * which appends, or asks Find for the place when the list is sorted, and then hands over to
 * InsertItem, the step that creates the item. Find, Add and Sort share compare_, so a sorted list
 * must stay ordered by that function for bisection to work. File, comma and line loading clear the
 * list and feed pieces to Add, so sorting and duplicate rules apply there too.
 */
#include "foundation/text/string_list.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

// The value is signed, so an object number with its top bit set sorts before zero.
std::intptr_t ObjectValue(void* object)
{
    return reinterpret_cast<std::intptr_t>(object);
}

}  // namespace

// The message is stored as UTF-8, which is what Message() decodes again.
EStringListError::EStringListError(const QString& message) : std::runtime_error(message.toStdString())
{}

// compare_ must never be null, because Find and Sort call it without a test.
TXStringList::TXStringList() : compare_(&LocaleCompareText)
{}

TXStringList::~TXStringList()
{
    // Inside a destructor the virtual call runs this class's Clear, even for a derived list.
    Clear();
}

// `last` is inclusive: callers pass count_ - 1 for an existing item and count_ for an insertion
// point. On an empty list count_ - 1 is -1, so every index is refused.
void TXStringList::CheckIndex(int index, int last) const
{
    if (index < 0 || index > last) {
        throw EStringListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    }
}

// Grows in steps that widen with the size, to keep reallocations rare: starting empty, the
// capacity runs 0, 4, 8, 12, 28, 44, 60, 76, 95, the last step being a quarter of 76.
void TXStringList::Grow()
{
    const int capacity = Capacity();
    int delta = 4;
    if (capacity > 64) {
        delta = capacity / 4;
    } else if (capacity > 8) {
        delta = 16;
    }
    SetCapacity(capacity + delta);
}

void TXStringList::SetCapacity(int capacity)
{
    // Taking the larger of the two keeps live items from being cut off without being freed: with
    // 10 items, a request for 3 gives 10. Added slots start as null.
    items_.resize(static_cast<std::size_t>(std::max(capacity, count_)), nullptr);
}

// Expects an index in 0..count_ that the caller has already checked or computed.
void TXStringList::InsertItem(int index, const QString& text)
{
    if (count_ == Capacity())
        Grow();
    // The item is built before any slot moves, so a failed allocation leaves the items as they
    // were. The slot address is read after Grow, since resizing can move the array.
    auto item = std::make_unique<Item>(Item {text, nullptr});
    Item** slots = items_.data();
    std::memmove(slots + index + 1, slots + index, static_cast<std::size_t>(count_ - index) * sizeof(Item*));
    // The pointer that stood here now also stands one slot higher, so overwriting it loses
    // nothing.
    slots[index] = item.release();
    ++count_;
}

int TXStringList::Add(const QString& text)
{
    // An unsorted list keeps this value and appends. In a sorted list Find replaces it with the
    // equal item or the insertion point. Duplicates are looked at only when sorted, and dupAccept
    // falls through to the insertion.
    int index = count_;
    if (sorted_) {
        if (Find(text, index)) {
            if (duplicates_ == TDuplicates::dupIgnore)
                return index;
            if (duplicates_ == TDuplicates::dupError) {
                throw EStringListError(QStringLiteral("String list does not allow duplicates"));
            }
        }
    }
    InsertItem(index, text);
    return index;
}

// When a sorted list ignores a duplicate, Add returns the existing index, so the object of that
// existing item is replaced.
int TXStringList::AddObject(const QString& text, void* object)
{
    const int index = Add(text);
    PutObject(index, object);
    return index;
}

void TXStringList::AddStrings(const TXStringList& other)
{
    // The count is taken once, so that a list added to itself doubles instead of growing forever.
    const int count = other.Count();
    for (int i = 0; i < count; ++i)
        AddObject(other.Get(i), other.GetObject(i));
}

void TXStringList::AddStrings(const QStringList& texts)
{
    for (const QString& text : texts)
        Add(text);
}

void TXStringList::Insert(int index, const QString& text)
{
    if (sorted_)
        throw EStringListError(QStringLiteral("Operation not allowed on sorted string list"));
    CheckIndex(index, count_);
    InsertItem(index, text);
}

void TXStringList::Delete(int index)
{
    CheckIndex(index, count_ - 1);
    Item** slots = items_.data();
    delete slots[index];
    // Closes the gap by moving pointers only. With 5 items and index 1, the three slots 2..4 move
    // to 1..3, and slot 4 is then set to null so that no item is held twice.
    std::memmove(slots + index, slots + index + 1,
                 static_cast<std::size_t>(count_ - index - 1) * sizeof(Item*));
    --count_;
    slots[count_] = nullptr;
}

void TXStringList::Clear()
{
    for (int i = 0; i < count_; ++i)
        delete items_[static_cast<std::size_t>(i)];
    // Drops the capacity to 0 as well, so the next insertion starts growing from 4 slots again.
    items_.clear();
    items_.shrink_to_fit();
    count_ = 0;
}

void TXStringList::Exchange(int index1, int index2)
{
    CheckIndex(index1, count_ - 1);
    CheckIndex(index2, count_ - 1);
    std::swap(items_[static_cast<std::size_t>(index1)], items_[static_cast<std::size_t>(index2)]);
}

QChar* TXStringList::GetPChar(int index)
{
    // The non-const data() call below gives this item its own copy of the characters if they were
    // shared, so a caller's writes do not reach other strings.
    QString& text = ItemAt(index).text;
    if (text.isEmpty()) {
        // Set again on each call, because an earlier caller may have written through the pointer.
        empty_ = QChar(u'\0');
        return &empty_;
    }
    return text.data();
}

void TXStringList::Put(int index, const QString& text)
{
    if (sorted_)
        throw EStringListError(QStringLiteral("Operation not allowed on sorted string list"));
    CheckIndex(index, count_ - 1);
    ItemAt(index).text = text;
}

void* TXStringList::GetObject(int index) const
{
    CheckIndex(index, count_ - 1);
    return ItemAt(index).object;
}

void TXStringList::PutObject(int index, void* object)
{
    CheckIndex(index, count_ - 1);
    ItemAt(index).object = object;
}

// Bisection that closes in on the first item not less than `text`. Without a match, `index` ends
// at the first greater item, or at count_ when there is none. The result means something only if
// the items are ordered by compare_.
bool TXStringList::Find(const QString& text, int& index) const
{
    bool found = false;
    int low = 0;
    int high = count_ - 1;
    while (low <= high) {
        const int mid = (low + high) / 2;
        const int c = compare_(ItemAt(mid).text, text);
        if (c < 0) {
            low = mid + 1;
        } else {
            high = mid - 1;
            if (c == 0) {
                found = true;
                // With dupAccept the search goes on to the left after a match: for a, b, b, c and
                // the text b, it hits 1, then tests 0, and ends with index 1. Otherwise low = mid
                // puts low above high, which ends the loop at the match.
                if (duplicates_ != TDuplicates::dupAccept)
                    low = mid;
            }
        }
    }
    index = low;
    return found;
}

int TXStringList::IndexOf(const QString& text) const
{
    if (sorted_) {
        int index = -1;
        return Find(text, index) ? index : -1;
    }
    for (int i = 0; i < count_; ++i) {
        if (LocaleCompareText(ItemAt(i).text, text) == 0)
            return i;
    }
    return -1;
}

int TXStringList::IndexOfObject(void* object) const
{
    for (int i = 0; i < count_; ++i) {
        if (ItemAt(i).object == object)
            return i;
    }
    return -1;
}

void TXStringList::SetSorted(bool sorted)
{
    // Sort has to run before the flag is set, since it returns at once on a sorted list. Passing
    // null keeps the current compare function. Switching the flag off moves nothing.
    if (sorted && !sorted_)
        Sort(nullptr);
    sorted_ = sorted;
}

// The quick sort the list has always used: callers see its order of equal items.
template <typename Less>
void TXStringList::QuickSort(int left, int right, Less compareToPivot)
{
    // Each round partitions left..right, recurses into the left part and loops on with the right
    // part. Callers pass at least two items.
    int i;
    do {
        i = left;
        int j = right;
        const Item pivot = ItemAt((left + right) / 2);
        do {
            // Both scans stop at items equal to the pivot, so in the first pass the pivot's own
            // slot keeps them inside the range.
            while (compareToPivot(ItemAt(i), pivot) < 0)
                ++i;
            while (compareToPivot(ItemAt(j), pivot) > 0)
                --j;
            if (i <= j) {
                // Only the pointers change places, so each text stays with its object.
                std::swap(items_[static_cast<std::size_t>(i)], items_[static_cast<std::size_t>(j)]);
                ++i;
                --j;
            }
        } while (i <= j);
        if (left < j)
            QuickSort(left, j, compareToPivot);
        left = i;
    } while (i < right);
}

void TXStringList::Sort(CompareFunc compare)
{
    if (sorted_ || count_ < 2)
        return;
    if (compare)
        compare_ = compare;
    // The function is kept in compare_, so later Find and Add calls use the same order as this
    // sort.
    const CompareFunc f = compare_;
    QuickSort(0, count_ - 1, [f](const Item& a, const Item& b) { return f(a.text, b.text); });
}

void TXStringList::SortByObject(bool descending)
{
    if (count_ < 2)
        return;
    QuickSort(0, count_ - 1, [descending](const Item& a, const Item& b) {
        const std::intptr_t x = ObjectValue(a.object);
        const std::intptr_t y = ObjectValue(b.object);
        // Compared rather than subtracted, because the difference of two far-apart values could
        // overflow.
        const int c = x < y ? -1 : (x > y ? 1 : 0);
        return descending ? -c : c;
    });
}

void TXStringList::LoadFromFileW(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        throw EStringListError(QStringLiteral("Cannot open file %1").arg(fileName));
    }
    // The whole file is read before Clear, so a failed open or read leaves the old items in place.
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        throw EStringListError(QStringLiteral("Cannot read file %1").arg(fileName));
    }
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    Clear();
    const QString text = QString::fromUtf8(bytes);
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n') {
            ++i;
            continue;
        }
        // For "a", CR LF, LF, "b" this adds "a" and then an empty text, and the code after the
        // loop adds "b".
        Add(text.sliced(start, i - start));
        ++i;
        if (c == u'\r' && i < text.size() && text[i] == u'\n')
            ++i;
        start = i;
    }
    // A text that closes with a line end leaves nothing here, so no extra empty item appears.
    if (start < text.size())
        Add(text.sliced(start));
}

void TXStringList::SaveToFileW(const QString& fileName) const
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        throw EStringListError(QStringLiteral("Cannot create file %1").arg(fileName));
    }
    QByteArray bytes;
    for (int i = 0; i < count_; ++i) {
        bytes += ItemAt(i).text.toUtf8();
        bytes += "\r\n";
    }
    // The flush pushes buffered bytes out now, so a write error shows up here and not unnoticed
    // when the file closes.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        throw EStringListError(QStringLiteral("Cannot write file %1").arg(fileName));
    }
}

QString TXStringList::Text() const
{
    QString text;
    for (int i = 0; i < count_; ++i) {
        text += ItemAt(i).text;
        text += u'\n';
    }
    return text;
}

QString TXStringList::CommaText() const
{
    QString text;
    for (int i = 0; i < count_; ++i) {
        const QString& item = ItemAt(i).text;
        if (i > 0)
            text += u',';
        // An empty item has to be quoted, or a list holding one empty text would look like an
        // empty list. The items `a b`, an empty one and `c"d` give `"a b","","c""d"`.
        const bool quote = item.isEmpty() || std::any_of(item.begin(), item.end(), [](QChar c) {
                               return c.unicode() <= u' ' || c == u',' || c == u'"';
                           });
        if (!quote) {
            text += item;
            continue;
        }
        text += u'"';
        for (const QChar c : item) {
            if (c == u'"')
                text += u'"';
            text += c;
        }
        text += u'"';
    }
    return text;
}

void TXStringList::SetCommaText(QStringView text)
{
    Clear();
    // False past the end of the text, so the skipping loops need no bounds test of their own.
    const auto isBlank = [&](qsizetype at) { return at < text.size() && text[at].unicode() <= u' '; };
    qsizetype at = 0;
    while (isBlank(at))
        ++at;
    // One item per round: `a b, "c,d"` gives a, b and c,d, while `a,,b` gives an empty item in the
    // middle. A comma at the very end adds no item.
    while (at < text.size()) {
        QString item;
        if (text[at] == u'"') {
            for (++at; at < text.size(); ++at) {
                if (text[at] == u'"') {
                    if (at + 1 < text.size() && text[at + 1] == u'"')
                        ++at;
                    else
                        break;
                }
                item += text[at];
            }
            // Without a closing quote the item runs to the end and this steps one past it, which
            // the later tests on the size allow for.
            ++at;  // the closing quote
        } else {
            while (at < text.size() && text[at] != u',' && !isBlank(at))
                item += text[at++];
        }
        Add(item);
        while (isBlank(at))
            ++at;
        if (at < text.size() && text[at] == u',') {
            ++at;
            while (isBlank(at))
                ++at;
        }
    }
}

void TXStringList::SetText(QStringView text)
{
    Clear();
    QStringList lines;
    AddTextLines(text, lines);
    AddStrings(lines);
}

// Splits at the first equals sign, as ValueFromIndex does: "a=b=c" has the name "a" and the value
// "b=c". The index must be valid, as it is not checked here.
QString TXStringList::Names(int index) const
{
    const QString& text = ItemAt(index).text;
    const qsizetype at = text.indexOf(u'=');
    return at < 0 ? QString() : text.left(at);
}

QString TXStringList::ValueFromIndex(int index) const
{
    const QString& text = ItemAt(index).text;
    const qsizetype at = text.indexOf(u'=');
    return at < 0 ? QString() : text.mid(at + 1);
}

// Lines without an equals sign are skipped. Names are compared by locale, whatever compare_ is,
// and the first match wins.
int TXStringList::IndexOfName(const QString& name) const
{
    for (int i = 0; i < count_; ++i) {
        const QString& text = ItemAt(i).text;
        const qsizetype at = text.indexOf(u'=');
        if (at >= 0 && LocaleCompareText(QStringView(text).first(at), name) == 0)
            return i;
    }
    return -1;
}

// An absent name and a name with nothing behind its equals sign both give an empty text.
QString TXStringList::Values(const QString& name) const
{
    const int index = IndexOfName(name);
    return index < 0 ? QString() : ValueFromIndex(index);
}

// An empty value deletes the name's line. Changing an existing name goes through Put, which throws
// on a sorted list; the line takes the caller's spelling of the name and keeps its object.
void TXStringList::SetValues(const QString& name, const QString& value)
{
    const int index = IndexOfName(name);
    if (value.isEmpty()) {
        if (index >= 0)
            Delete(index);
    } else if (index < 0) {
        Add(name + u'=' + value);
    } else {
        Put(index, name + u'=' + value);
    }
}

QStringList TXStringList::ToStringList() const
{
    QStringList list;
    list.reserve(count_);
    for (int i = 0; i < count_; ++i)
        list.append(ItemAt(i).text);
    return list;
}

bool SaveWideStringsToFile(const QStringList& texts, const QString& fileName)
{
    try {
        // A new list is unsorted, so the texts are written in their given order with duplicates
        // kept.
        TXStringList list;
        list.AddStrings(texts);
        list.SaveToFileW(fileName);
        return QFileInfo::exists(fileName);
    } catch (...) {
        return false;
    }
}
