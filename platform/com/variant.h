#pragma once

#include "platform/com/unknown.h"

#include <cstdint>

// VARIANT: a tagged value as late-bound callers pass it to IDispatch::Invoke. The layer knows
// the empty and null values, the numeric types, Booleans, BSTR texts and interface pointers.
// A VARIANT owns its BSTR and holds a reference on its interface; VariantClear releases them.
namespace com {

using VARTYPE = std::uint16_t;
using VARIANT_BOOL = std::int16_t;
constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

enum VARENUM : VARTYPE {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_UNKNOWN = 13,
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_I8 = 20,
    VT_UI8 = 21,
    VT_INT = 22,
    VT_UINT = 23,
};

struct VARIANT {
    VARTYPE vt;
    std::uint16_t wReserved1;
    std::uint16_t wReserved2;
    std::uint16_t wReserved3;
    union {
        std::int8_t cVal;
        std::uint8_t bVal;
        std::int16_t iVal;
        std::uint16_t uiVal;
        std::int32_t lVal;
        std::uint32_t ulVal;
        std::int64_t llVal;
        std::uint64_t ullVal;
        std::int32_t intVal;
        std::uint32_t uintVal;
        float fltVal;
        double dblVal;
        VARIANT_BOOL boolVal;
        HRESULT scode;
        BSTR bstrVal;
        IUnknown* punkVal;
        IDispatch* pdispVal;
    };
};

struct DISPPARAMS {
    VARIANT* rgvarg;  // the arguments, the last one first
    DISPID* rgdispidNamedArgs;  // the positions of the first cNamedArgs entries of rgvarg
    UINT cArgs;
    UINT cNamedArgs;
};

struct EXCEPINFO {
    WORD wCode;
    WORD wReserved;
    BSTR bstrSource;
    BSTR bstrDescription;
    BSTR bstrHelpFile;
    std::uint32_t dwHelpContext;
    void* pvReserved;
    void* pfnDeferredFillIn;
    HRESULT scode;
};

void VariantInit(VARIANT* value);
// Frees what the value owns and makes it VT_EMPTY.
HRESULT VariantClear(VARIANT* value);
// A deep copy (a new BSTR, one more reference on an interface).
HRESULT VariantCopy(VARIANT* dest, const VARIANT* source);
// Converts source to type vt into dest (which may be source itself). Supported targets:
// VT_I4 (numbers rounded half to even, texts read as decimal numbers, Booleans as -1/0,
// VT_EMPTY as 0) and VT_BSTR (numbers as decimal text, Booleans as "True"/"False", VT_EMPTY
// as ""). DISP_E_TYPEMISMATCH for a value that cannot be converted, DISP_E_OVERFLOW for a
// number out of range, DISP_E_BADVARTYPE for other target types.
HRESULT VariantChangeType(VARIANT* dest, const VARIANT* source, std::uint16_t flags, VARTYPE vt);

}  // namespace com
