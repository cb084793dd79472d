/*
 * Converts text between UTF-16 and 8-bit code pages, classifies characters, and turns numbers into
 * display texts and back. The Windows-1252 side rests on kHigh1252: decoding indexes it, encoding
 * searches it and the character-type table is computed from it, so the three agree. Numbers are
 * read by two routines: ReadInteger refuses a text that is not wholly a number or does not fit,
 * while ReadDecimalField takes the digits it finds and wraps. The public readers choose one of
 * them and what to return on failure. The only data kept and changed between calls is
 * SharedNumberText's block cache.
 */
#include "foundation/text/formatting.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <limits>
#include <mutex>

namespace {

// Bytes 0x80..0x9F of Windows-1252; the undefined ones keep their C1 control, as the system
// conversion decodes them.
constexpr std::array<char16_t, 32> kHigh1252 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

// Outside 0x80..0x9F a Windows-1252 byte equals its Unicode value, so only 32 positions need the
// table: 0x80 gives U+20AC, while 0xE9 stays U+00E9.
constexpr char16_t Char1252(unsigned byte)
{
    return byte >= 0x80 && byte <= 0x9F ? kHigh1252[byte - 0x80] : static_cast<char16_t>(byte);
}

// Tests the byte where it equals its character, and the decoded character for 0x80..0x9F. Flags
// combine: a tab gets C1_CNTRL, C1_SPACE and C1_BLANK together.
constexpr std::uint16_t TypeOf1252(unsigned b)
{
    const char16_t c = Char1252(b);
    // 0xD7 is the multiplication sign in the middle of the capitals, so the range has to skip it.
    const bool upper = (b >= 'A' && b <= 'Z') || c == 0x0160 || c == 0x0152 || c == 0x017D || c == 0x0178
        || (b >= 0xC0 && b <= 0xDE && b != 0xD7);
    // 0xF7 is the division sign. Some characters counted as lower case here, such as 0xAA, 0xB5
    // and 0xDF, have no capital in UpperCase1252.
    const bool lower = (b >= 'a' && b <= 'z') || c == 0x0192 || c == 0x0161 || c == 0x0153 || c == 0x017E
        || b == 0xAA || b == 0xB5 || b == 0xBA || (b >= 0xDF && b != 0xF7);
    const bool digit = b >= '0' && b <= '9';
    // Only the undefined bytes still decode to 0x80..0x9F, so 0x81 is a control while 0x85, which
    // decodes to U+2026, becomes punctuation.
    const bool control = b < 0x20 || b == 0x7F || (c >= 0x80 && c <= 0x9F);
    const bool blank = b == '\t' || b == ' ' || b == 0xA0;
    const bool space = (b >= 0x09 && b <= 0x0D) || b == ' ' || b == 0xA0;
    std::uint16_t t = 0;
    if (upper)
        t |= C1_UPPER | C1_ALPHA;
    if (lower)
        t |= C1_LOWER | C1_ALPHA;
    if (digit)
        t |= C1_DIGIT | C1_XDIGIT;
    if ((b >= 'A' && b <= 'F') || (b >= 'a' && b <= 'f'))
        t |= C1_XDIGIT;
    if (control)
        t |= C1_CNTRL;
    if (space)
        t |= C1_SPACE;
    if (blank)
        t |= C1_BLANK;
    // Punctuation is whatever no other class claimed, so symbols such as 0x80 and the superscript
    // two 0xB2 land here.
    if (!upper && !lower && !digit && !control && !space)
        t |= C1_PUNCT;
    return t;
}

constexpr std::array<std::uint16_t, 256> BuildCharTypeTable()
{
    std::array<std::uint16_t, 256> table {};
    for (unsigned b = 0; b < 256; ++b)
        table[b] = TypeOf1252(b);
    return table;
}

int ByteLength(const char* buffer, int length)
{
    if (!buffer)
        return 0;
    return length < 0 ? static_cast<int>(std::strlen(buffer)) : length;
}

// Leading blanks, a sign, "$" for hexadecimal, then digits to the end. False for anything
// else or for a value that does not fit `bits` (hexadecimal may use all bits, as the
// system's reader lets "$FFFFFFFF" be -1).
bool ReadInteger(QStringView text, int bits, std::int64_t& value)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    const bool hex = i < n && text[i] == u'$';
    if (hex)
        ++i;
    // Refuses an empty text, and also a sign or "$" with no digit after it.
    if (i == n)
        return false;
    std::uint64_t magnitude = 0;
    // Shifting a 64-bit value by 64 is undefined, so the 64-bit limit cannot come from the shift.
    const std::uint64_t limit
        = bits == 64 ? std::numeric_limits<std::uint64_t>::max() : (std::uint64_t {1} << bits) - 1;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        unsigned digit;
        if (c >= u'0' && c <= u'9') {
            digit = c - u'0';
        } else if (hex && c >= u'a' && c <= u'f') {
            digit = c - u'a' + 10;
        } else if (hex && c >= u'A' && c <= u'F') {
            digit = c - u'A' + 10;
        } else {
            return false;
        }
        const unsigned base = hex ? 16 : 10;
        // Tested before multiplying, so magnitude never wraps. With 32 bits and decimal
        // 4294967295, the last step compares 429496729 with (4294967295 - 5) / 10 = 429496729 and
        // passes; a last digit of 6 lowers the bound to 429496728 and is refused.
        if (magnitude > (limit - digit) / base)
            return false;
        magnitude = magnitude * base + digit;
    }
    if (hex) {
        // Hexadecimal fills the whole word: the top bit is the sign.
        std::int64_t v = bits == 64 ? static_cast<std::int64_t>(magnitude)
                                    : static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude));
        // The sign applies after the word has been read as signed, so "-$FFFFFFFF" in 32 bits is
        // -(-1) = 1.
        value = negative ? static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(v)) : v;
        return true;
    }
    // Decimal digits must fit the signed range: in 32 bits, 2147483648 passes only with a minus
    // sign.
    const std::uint64_t maxPositive = (std::uint64_t {1} << (bits - 1)) - 1;
    if (magnitude > maxPositive + (negative ? 1 : 0))
        return false;
    // Negation is done unsigned because the magnitude of the lowest value has no positive signed
    // counterpart.
    value = negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
    return true;
}

// Accumulates in an unsigned value so that a long run of digits wraps instead of overflowing a
// signed type. "-12ab" gives -12, and "+5" gives 0 because a plus sign is not a digit.
template <typename Char>
std::int64_t ReadDecimalField(const Char* p, const Char* end)
{
    bool negative = false;
    if (p != end && *p == Char('-')) {
        negative = true;
        ++p;
    }
    std::uint64_t value = 0;
    for (; p != end && *p >= Char('0') && *p <= Char('9'); ++p)
        value = value * 10 + (*p - Char('0'));
    return static_cast<std::int64_t>(negative ? 0 - value : value);
}

QString DecimalText(const QLocale& locale, double value)
{
    return locale.toString(value, 'f', 2);
}

}  // namespace

// The initializer is a constant expression, so the table is ready before any dynamic
// initialization runs.
const std::array<std::uint16_t, 256> gCharTypeTable = BuildCharTypeTable();

QChar Windows1252ToChar(unsigned char byte)
{
    return QChar(Char1252(byte));
}

// The reverse of Char1252. The search also finds the undefined bytes, so U+0081 gives 0x81, but
// U+0080 gives -1 because position 0x80 holds the euro sign.
int CharToWindows1252(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (unsigned i = 0; i < kHigh1252.size(); ++i) {
        if (kHigh1252[i] == u)
            return static_cast<int>(0x80 + i);
    }
    return -1;
}

QChar UpperCase1252(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'a' && u <= u'z')
        return QChar(char16_t(u - 0x20));
    if (u < 0x80)
        return c;
    // Capitals lie 0x20 below their small letters here. 0xF7 is excluded since it would turn into
    // the multiplication sign, and 0xFF is handled below because its capital is U+0178.
    if (u >= 0xE0 && u <= 0xFE && u != 0xF7)
        return QChar(char16_t(u - 0x20));
    switch (u) {
    case 0x0161:
        return QChar(char16_t(0x0160));
    case 0x0153:
        return QChar(char16_t(0x0152));
    case 0x017E:
        return QChar(char16_t(0x017D));
    case 0x00FF:
        return QChar(char16_t(0x0178));
    default:
        return c;
    }
}

QString CodePageToWide(const char* buffer, int length, unsigned codePage)
{
    const int n = ByteLength(buffer, length);
    if (n <= 0)
        return {};
    switch (codePage) {
    case CP_ACP:
    case CP_UTF8:
        return QString::fromUtf8(buffer, n);
    case CP_LATIN1:
        return QString::fromLatin1(buffer, n);
    default: {
        // One byte makes exactly one UTF-16 unit, so the text can be sized up front and left
        // uninitialized; the loop fills every unit.
        QString text(n, Qt::Uninitialized);
        QChar* out = text.data();
        for (int i = 0; i < n; ++i)
            out[i] = QChar(Char1252(static_cast<unsigned char>(buffer[i])));
        return text;
    }
    }
}

// Passes the explicit size, so zero bytes inside the array are decoded rather than ending the
// text.
QString CodePageToWide(const QByteArray& bytes, unsigned codePage)
{
    return CodePageToWide(bytes.constData(), static_cast<int>(bytes.size()), codePage);
}

QString AnsiToWide(const char* buffer, int length)
{
    return CodePageToWide(buffer, length, CP_ACP);
}

QString AnsiToWide(const QByteArray& bytes)
{
    return CodePageToWide(bytes, CP_ACP);
}

// The single-byte pages work unit by unit, so a surrogate pair becomes two question marks.
QByteArray WideToCodePage(QStringView text, unsigned codePage)
{
    switch (codePage) {
    case CP_ACP:
    case CP_UTF8:
        return text.toUtf8();
    default: {
        QByteArray bytes(text.size(), Qt::Uninitialized);
        for (qsizetype i = 0; i < text.size(); ++i) {
            const int b = codePage == CP_LATIN1 ? (text[i].unicode() <= 0xFF ? text[i].unicode() : -1)
                                                : CharToWindows1252(text[i]);
            bytes[i] = static_cast<char>(b < 0 ? '?' : b);
        }
        return bytes;
    }
    }
}

bool NeedsUnicode(QStringView text)
{
    return CodePageToWide(WideToCodePage(text, CP_ACP), CP_ACP) != text;
}

// Works on its own copy of the format and resumes after each inserted number: "%d of %d" with 3
// and 12 gives "3 of 12". Counts without a placeholder are dropped.
QString FormatCounts(QString format, std::initializer_list<int> counts)
{
    qsizetype from = 0;
    for (int count : counts) {
        const qsizetype at = format.indexOf(QLatin1String("%d"), from);
        if (at < 0)
            break;
        const QString number = QString::number(count);
        format.replace(at, 2, number);
        from = at + number.size();
    }
    return format;
}

QString FormatByteSize(bool decimals, int limit, std::int64_t size)
{
    struct Unit {
        std::int64_t bytes;
        const char* name;
    };
    constexpr std::int64_t kKB = 1024, kMB = kKB * 1024, kGB = kMB * 1024, kTB = kGB * 1024;
    Unit unit {kKB, "KB"};
    // A unit is used once the size reaches 2048 of the next smaller one: 2047 KB stays in KB, and
    // 2048 KB becomes 2 MB.
    if (size / kGB >= 2048) {
        unit = {kTB, "TB"};
    } else if (size / kMB >= 2048) {
        unit = {kGB, "GB"};
    } else if (size / kKB >= 2048) {
        unit = {kMB, "MB"};
    }
    const std::int64_t n = size / unit.bytes;
    const double x = static_cast<double>(size) / static_cast<double>(unit.bytes);
    bool withDecimals;
    if (limit != 0) {
        // Compares the truncated count, so with a limit of 10 a size of 10.9 MB still gets
        // decimals. `decimals` has no effect on this branch.
        withDecimals = n <= limit;
    } else {
        withDecimals = decimals && unit.bytes != kKB;
    }
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // Without decimals the count is cut, not rounded: 47.9 MB shows as "47 MB", and anything under
    // 1024 bytes as "0 KB".
    const QString number = withDecimals ? DecimalText(locale, x) : QString::number(n);
    return number + u' ' + QLatin1StringView(unit.name);
}

// 3725 seconds split into 1, 2 and 5, giving "1:02:05"; without hours the minutes run on, giving
// "62:05". Seconds that are not shown are dropped, not rounded.
QString FormatDuration(int seconds, bool withHours, bool withSeconds, bool withUnit)
{
    const int s = seconds % 60;
    int m = seconds / 60;
    int h = 0;
    if (withHours) {
        h = m / 60;
        m = m % 60;
    }
    auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QChar(u'0')); };
    QString text;
    const bool showHours = h > 0 && withHours;
    if (withSeconds) {
        text = showHours ? QString::number(h) + u':' + two(m) + u':' + two(s)
                         : QString::number(m) + u':' + two(s);
    } else {
        text = showHours ? QString::number(h) + u':' + two(m) : QString::number(m);
    }
    if (withUnit) {
        if (h >= 1) {
            text += u'h';
        } else if (m >= 1) {
            text += u'm';
        } else if (withSeconds && s > 0) {
            text += u's';
        } else {
            // Replaces the whole text, so 45 seconds with a unit but without seconds shows "0",
            // and so does a zero duration that would otherwise read "0:00".
            text = QStringLiteral("0");
        }
    }
    return text;
}

QString SharedNumberText(std::int64_t number)
{
    // Made a block at a time, as a number of the block is first asked for: a tool that reads one
    // file makes a few texts, not two thousand, and a scan still shares them all. The blocks are
    // kept to the process's end and never destroyed, so that an exit touches none of them.
    constexpr int kBlockSize = 64;
    constexpr int kBlocks = 32;
    using Block = std::array<QString, kBlockSize>;
    static std::array<std::atomic<const Block*>, kBlocks> blocks {};
    static std::mutex making;
    if (number < 0 || number >= kBlockSize * kBlocks)
        return QString::number(number);
    // Rounds down to the block's first number: 130 gives 128, which is slot 2, and the text sits
    // at index 2.
    const int first = int(number) / kBlockSize * kBlockSize;
    std::atomic<const Block*>& slot = blocks[size_t(first / kBlockSize)];
    // The acquire pairs with the release store below: a thread that sees the pointer also sees the
    // finished strings, without taking the mutex.
    const Block* block = slot.load(std::memory_order_acquire);
    if (block == nullptr) {
        std::lock_guard<std::mutex> lock(making);
        // Looks again under the mutex, since another thread may have made the block in the
        // meantime; without this a second block would replace the first.
        block = slot.load(std::memory_order_relaxed);
        if (block == nullptr) {
            auto* made = new Block;
            for (int i = 0; i < kBlockSize; ++i)
                (*made)[size_t(i)] = QString::number(first + i);
            slot.store(made, std::memory_order_release);
            block = made;
        }
    }
    return (*block)[size_t(number - first)];
}

// The test is on the value, not the digit count, so -12 becomes "0-12".
QString IntToStrPad2(int value)
{
    return value < 10 ? u'0' + QString::number(value) : QString::number(value);
}

QString RepeatString(const QString& text, int count)
{
    if (count <= 0 || text.isEmpty())
        return {};
    return text.repeated(count);
}

std::int64_t PCharToInt64(QStringView text)
{
    const QChar* p = text.data();
    const QChar* end = p + text.size();
    for (const QChar* z = p; z != end; ++z) {
        if (z->isNull()) {
            end = z;
            break;
        }
    }
    return ReadDecimalField(reinterpret_cast<const char16_t*>(p), reinterpret_cast<const char16_t*>(end));
}

std::int64_t PCharToInt64(const char* text)
{
    if (!text)
        return 0;
    return ReadDecimalField(text, text + std::strlen(text));
}

std::int64_t PCharToInt64(QByteArrayView text)
{
    const char* p = text.data();
    const char* end = p + text.size();
    return ReadDecimalField(p, std::find(p, end, '\0'));
}

// Keeps the low 32 bits, so "4294967297" gives 1.
int PCharToInt(QStringView text)
{
    return static_cast<int>(PCharToInt64(text));
}

int PCharToInt(const char* text)
{
    return static_cast<int>(PCharToInt64(text));
}

int SafeStrToInt(QStringView text)
{
    std::int64_t value = 0;
    return ReadInteger(text, 32, value) ? static_cast<int>(value) : 0;
}

int TextToIntDef(QStringView text, int def, bool zeroIsDefault)
{
    if (text.isEmpty())
        return def;
    // Only these two spellings count as zero; "000" or "+0" is read as a number and returns 0, not
    // `def`.
    if (zeroIsDefault && (text == u"0" || text == u"00"))
        return def;
    std::int64_t value = 0;
    if (!ReadInteger(text, 64, value))
        return def;
    return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

std::int64_t TextToInt64Def(QStringView text, std::int64_t def)
{
    if (text.isEmpty() || text == u"0" || text == u"00")
        return def;
    std::int64_t value = 0;
    return ReadInteger(text, 64, value) ? value : def;
}

// With a comma as separator, "3,,7" stores 3, 0, 7 and returns 3. An empty text still counts as
// one empty piece and stores a 0, unless there is no room for it.
int ParseIntList(QStringView text, std::span<int> values, int highIndex, QChar separator)
{
    const int high = std::min<int>(highIndex, static_cast<int>(values.size()) - 1);
    int stored = 0;
    qsizetype start = 0;
    // The text is read as if the separator were appended to it, so its last piece counts too.
    for (qsizetype i = 0; i <= text.size() && stored <= high; ++i) {
        // The end test must come first, because text[i] is out of range at i == text.size().
        if (i == text.size() || text[i] == separator) {
            values[stored++] = PCharToInt(text.sliced(start, i - start));
            start = i + 1;
        }
    }
    return stored;
}

// The table decides first, and the two sources can differ: the superscript two is punctuation
// there, though Unicode classes it as a number.
bool IsLetterOrDigit(QChar c)
{
    const int b = CharToWindows1252(c);
    if (b >= 0)
        return (gCharTypeTable[static_cast<unsigned>(b)] & (C1_ALPHA | C1_DIGIT)) != 0;
    return c.isLetterOrNumber();
}

std::unique_ptr<char[]> NewPChar(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    auto copy = std::make_unique<char[]>(static_cast<std::size_t>(bytes.size()) + 1);
    // The extra byte is the terminating zero that QByteArray keeps after its data.
    std::memcpy(copy.get(), bytes.constData(), static_cast<std::size_t>(bytes.size()) + 1);
    return copy;
}

int StrLenW(const QChar* text)
{
    if (!text)
        return 0;
    int n = 0;
    while (!text[n].isNull())
        ++n;
    return n;
}

// False means ISO-8859-1 can hold the text. The euro sign gives true although Windows-1252 has a
// byte for it.
bool HasCharAbove255(QStringView text)
{
    for (QChar c : text) {
        if (c.unicode() > 255)
            return true;
    }
    return false;
}
