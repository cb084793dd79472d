#pragma once

#include <QString>

#include <cstdint>

// BSTR: a UTF-16 text with its byte length in the 32 bits in front of the first character and
// a terminating zero, handed around as the pointer to its first character. A null BSTR is the
// empty text. Whoever receives a BSTR from an [out] parameter frees it with SysFreeString.
namespace com {

using OLECHAR = char16_t;
using BSTR = OLECHAR*;

// A new BSTR of the zero-terminated text (nullptr for a null text); nullptr when out of memory.
BSTR SysAllocString(const OLECHAR* text);
// A new BSTR of length characters copied from text (left undefined when text is null).
BSTR SysAllocStringLen(const OLECHAR* text, std::uint32_t length);
void SysFreeString(BSTR text);
// The length in characters (0 for nullptr).
std::uint32_t SysStringLen(BSTR text);

// Conversions to and from QString.
BSTR SysAllocQString(const QString& text);
QString QStringFromBSTR(BSTR text);

}  // namespace com
