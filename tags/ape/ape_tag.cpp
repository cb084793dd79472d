/*
 * Finds an APE tag by its footer at the end of a file, steps back over the item area and turns
 * each item into a name and text pair. Both read calls start from an empty object, and the
 * path-based one only opens the file and hands the stream on. The footer's size fixes where the
 * items begin, and its count is only an upper limit. Damage further in ends the walk but keeps the
 * items already read. Lookups then search that list in file order.
 */
#include "tags/ape/ape_tag.h"

#include "tags/toolkit/byte_cursor.h"
#include "tags/toolkit/byte_stream.h"
#include "tags/toolkit/byte_window.h"

#include <algorithm>
#include <cstring>


namespace {

constexpr int64_t kFooterSize = 32;
constexpr int64_t kId3v1Size = 128;
constexpr int64_t kLargeValue = 250;  // values from here on are kept untrimmed
constexpr int64_t kValueLimit = 4 * 1024 * 1024;
constexpr int64_t kApeReadChunk = 64 * 1024;
// The smallest item: value length, flags and the key's zero byte.
constexpr int64_t kSmallestItem = 9;
// Far more items than any tagger writes; a footer claiming more is not believed beyond this.
constexpr int64_t kMaxItems = 4096;

QString TrimmedKey(const unsigned char* p, int64_t n)
{
    return QString::fromLatin1(reinterpret_cast<const char*>(p), static_cast<qsizetype>(n)).trimmed();
}

}  // namespace

TAPETag::TAPETag()
{
    Clear();
}

void TAPETag::Clear()
{
    Fields.clear();
    Exists = false;
    Version = 0;
    Size = 0;
}

bool TAPETag::ReadFromFile(const QString& fileName)
{
    Clear();
    TFileByteStream stream;
    if (!stream.Open(fileName))
        return false;
    return ReadFromHandle(stream);
}

bool TAPETag::ReadFromHandle(TByteStream& stream)
{
    Clear();
    const int64_t fileSize = stream.Size();
    int64_t id3v1Length = 0;
    char tag[3];
    // An ID3v1 record fills the last 128 bytes, so the APE footer ends where that record starts.
    if (fileSize >= kId3v1Size + 1 && stream.ReadExact(fileSize - kId3v1Size, tag, 3)
        && std::memcmp(tag, "TAG", 3) == 0)
        id3v1Length = kId3v1Size;
    const int64_t footerPos = fileSize - id3v1Length - kFooterSize;
    unsigned char footer[kFooterSize];
    if (footerPos <= 0 || !stream.ReadExact(footerPos, footer, kFooterSize))
        return false;
    ByteCursor in(footer, size_t(kFooterSize));
    if (std::memcmp(in.Take(8), "APETAGEX", 8) != 0)
        return true;

    // Set before the size check, so a tag with an impossible size still counts as existing, with
    // its claimed size and no items.
    Exists = true;
    Version = in.U32LE();
    Size = in.U32LE();
    const uint32_t claimedCount = in.U32LE();
    const int64_t itemsStart = fileSize - id3v1Length - int64_t(Size);
    if (Size < kFooterSize || itemsStart < 0)
        return true;  // the footer claims more than the file holds
    // The claimed count is bounded by what the tag's size can hold.
    const int64_t count
        = std::min({int64_t(claimedCount), (int64_t(Size) - kFooterSize) / kSmallestItem, kMaxItems});

    // The window ends at the footer, so neither a key search nor a value can run into it. With
    // 1000 bytes, no ID3v1 and Size 132, items span 868 to 968 and at most 100 / 9 = 11 are tried.
    TByteWindow items(stream, itemsStart, footerPos, kApeReadChunk);
    int64_t pos = itemsStart;
    for (int64_t i = 0; i < count; ++i) {
        const unsigned char* head = items.Get(pos, 8);
        if (!head)
            break;
        const int64_t valueLength = ByteCursor(head, 4).U32LE();
        // The key runs to its zero byte, which must lie inside the items.
        int64_t keyEnd = pos + 8;
        int64_t keyLength = -1;
        while (keyEnd < items.End()) {
            const int64_t chunk = std::min<int64_t>(256, items.End() - keyEnd);
            const unsigned char* p = items.Get(keyEnd, chunk);
            if (!p)
                break;
            const void* zero = std::memchr(p, 0, static_cast<size_t>(chunk));
            if (zero) {
                // For an item at 100 the search starts at 108; a zero byte at 113 gives length 5,
                // and the value starts at 114.
                keyLength = keyEnd - (pos + 8) + (static_cast<const unsigned char*>(zero) - p);
                break;
            }
            keyEnd += chunk;
        }
        if (keyLength < 0)
            break;
        const unsigned char* key = items.Get(pos + 8, keyLength);
        if (!key)
            break;
        const QString name = TrimmedKey(key, keyLength);
        const int64_t valuePos = pos + 8 + keyLength + 1;
        if (valueLength > items.End() - valuePos)
            break;  // the value claims more than the tag holds

        AField field;
        field.Name = name;
        // Only the first 4 MiB of a longer value are kept, while the step to the next item uses
        // the full length.
        const int64_t readLength = std::min(valueLength, kValueLimit);
        const unsigned char* value = items.Get(valuePos, readLength);
        if (!value)
            break;
        if (valueLength >= kLargeValue) {
            const void* zero = std::memchr(value, 0, static_cast<size_t>(readLength));
            const int64_t n = zero ? static_cast<const unsigned char*>(zero) - value : readLength;
            field.Value = QString::fromUtf8(reinterpret_cast<const char*>(value), static_cast<qsizetype>(n));
        } else {
            // Short values are trimmed of blanks and zero bytes at both ends.
            int64_t b = 0;
            int64_t e = readLength;
            while (b < e && (value[b] == ' ' || value[b] == 0))
                ++b;
            while (e > b && (value[e - 1] == ' ' || value[e - 1] == 0))
                --e;
            // Text after an inner zero byte is dropped: "Rock", zero, "Pop" gives "Rock". Trimming
            // came first, so a blank just before that zero stays.
            const void* zero = std::memchr(value + b, 0, static_cast<size_t>(e - b));
            if (zero)
                e = static_cast<const unsigned char*>(zero) - value;
            field.Value
                = QString::fromUtf8(reinterpret_cast<const char*>(value + b), static_cast<qsizetype>(e - b));
        }
        Fields.push_back(std::move(field));
        pos = valuePos + valueLength;
    }
    return true;
}

QString TAPETag::GetValue(const QString& name) const
{
    // Duplicates stay in the list, but only the first is found here. An empty result can also mean
    // an item with an empty value.
    for (const AField& field : Fields)
        if (field.Name.compare(name, Qt::CaseInsensitive) == 0)
            return field.Value;
    return {};
}
