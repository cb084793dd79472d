#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// Class, interface and library identifiers.
namespace com {

struct GUID {
    std::uint32_t Data1 = 0;
    std::uint16_t Data2 = 0;
    std::uint16_t Data3 = 0;
    std::uint8_t Data4[8] = {};

    friend bool operator==(const GUID&, const GUID&) = default;
};
using IID = GUID;
using CLSID = GUID;

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper case, the registry's spelling.
QString StringFromGUID(const GUID& guid);
// Parses that form (either case, braces required); nullopt for anything else.
std::optional<GUID> GUIDFromString(const QString& text);

// The identifier of a text known to be well-formed (the constants of a module).
GUID MakeGUID(const char* text);

inline bool IsEqualGUID(const GUID& a, const GUID& b)
{
    return a == b;
}

extern const IID IID_NULL;
extern const IID IID_IUnknown;
extern const IID IID_IClassFactory;
extern const IID IID_IDispatch;
extern const IID IID_ISupportErrorInfo;

}  // namespace com
