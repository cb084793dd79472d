/*
 * Allocates each text as one block of byte count, characters and terminating zero, and hands out a
 * pointer past the count. Freeing and measuring step back over that prefix, so they work only on
 * pointers made here.
 */
#include "platform/com/bstr.h"

#include <cstdlib>
#include <cstring>

namespace com {

namespace {

constexpr std::size_t kPrefix = sizeof(std::uint32_t);

// The largest length whose byte count still fits the 32-bit prefix.
constexpr std::uint32_t kMaxLength = (0xFFFFFFFFu - 2) / 2;

}  // namespace

BSTR SysAllocStringLen(const OLECHAR* text, std::uint32_t length)
{
    if (length > kMaxLength)
        return nullptr;
    // At the largest length, 2147483646, this is 4294967292 and does not wrap.
    const std::uint32_t bytes = length * 2;
    auto* block = static_cast<char*>(std::malloc(kPrefix + bytes + 2));
    if (!block)
        return nullptr;
    std::memcpy(block, &bytes, kPrefix);
    auto* chars = reinterpret_cast<OLECHAR*>(block + kPrefix);
    if (text)
        std::memcpy(chars, text, bytes);
    else
        std::memset(chars, 0, bytes);
    // The terminator is not counted in the prefix.
    chars[length] = 0;
    return chars;
}

BSTR SysAllocString(const OLECHAR* text)
{
    if (!text)
        return nullptr;
    std::uint32_t length = 0;
    while (text[length])
        ++length;
    return SysAllocStringLen(text, length);
}

void SysFreeString(BSTR text)
{
    if (text)
        std::free(reinterpret_cast<char*>(text) - kPrefix);
}

std::uint32_t SysStringLen(BSTR text)
{
    if (!text)
        return 0;
    std::uint32_t bytes = 0;
    // Read from the prefix, so zeros inside the text do not end it.
    std::memcpy(&bytes, reinterpret_cast<const char*>(text) - kPrefix, kPrefix);
    return bytes / 2;
}

BSTR SysAllocQString(const QString& text)
{
    // An empty QString gives an allocated BSTR of length 0, so nullptr here means failure.
    return SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.utf16()), std::uint32_t(text.size()));
}

QString QStringFromBSTR(BSTR text)
{
    return QString(reinterpret_cast<const QChar*>(text), qsizetype(SysStringLen(text)));
}

}  // namespace com
