/*
 * Manages what a VARIANT owns and converts its value to a 32-bit integer or a text. The type tag
 * decides which member is valid and whether clearing frees a string or releases an object. Copying
 * and converting build the complete result first and only then clear and overwrite the
 * destination, so a failure leaves the destination as it was.
 */
#include "platform/com/variant.h"

#include <QLocale>

#include <cmath>
#include <limits>
#include <type_traits>

namespace com {

namespace {

HRESULT toLong(double number, std::int32_t* out)
{
    // NaN compares false with both bounds below and would pass the range check.
    if (std::isnan(number))
        return DISP_E_TYPEMISMATCH;
    // Rounding comes before the range check: 2.5 gives 2, 3.5 gives 4, and 2147483647.4 still
    // fits.
    const double rounded = std::nearbyint(number);  // half to even under the default mode
    if (rounded < double(std::numeric_limits<std::int32_t>::min())
        || rounded > double(std::numeric_limits<std::int32_t>::max()))
        return DISP_E_OVERFLOW;
    *out = std::int32_t(rounded);
    return S_OK;
}

template <typename Integer>
HRESULT integerToLong(Integer number, std::int32_t* out)
{
    // Signed and unsigned types are compared in 64 bits of their own kind; mixing them would turn
    // a negative number into a huge one. An unsigned type needs only the upper bound, so
    // 2147483648 overflows.
    if constexpr (std::is_signed_v<Integer>) {
        if (std::int64_t(number) < std::numeric_limits<std::int32_t>::min()
            || std::int64_t(number) > std::numeric_limits<std::int32_t>::max())
            return DISP_E_OVERFLOW;
    } else if (std::uint64_t(number) > std::uint64_t(std::numeric_limits<std::int32_t>::max())) {
        return DISP_E_OVERFLOW;
    }
    *out = std::int32_t(number);
    return S_OK;
}

HRESULT textToLong(BSTR text, std::int32_t* out)
{
    const QString trimmed = QStringFromBSTR(text).trimmed();
    bool ok = false;
    // Whole numbers are tried first and stay exact. Anything else, such as "2.5" or a number too
    // long for 64 bits, goes through double: the first gives 2, the second an overflow. The C
    // locale makes the point the decimal sign whatever the user's settings.
    const qlonglong whole = trimmed.toLongLong(&ok);
    if (ok)
        return integerToLong(whole, out);
    const double number = QLocale::c().toDouble(trimmed, &ok);
    // An empty text fails here too, unlike VT_EMPTY, which converts to 0.
    if (!ok || !std::isfinite(number))
        return DISP_E_TYPEMISMATCH;
    return toLong(number, out);
}

HRESULT changeToLong(const VARIANT& v, std::int32_t* out)
{
    switch (v.vt) {
    case VT_EMPTY:
        *out = 0;
        return S_OK;
    case VT_I1:
        *out = v.cVal;
        return S_OK;
    case VT_UI1:
        *out = v.bVal;
        return S_OK;
    case VT_I2:
        *out = v.iVal;
        return S_OK;
    case VT_UI2:
        *out = v.uiVal;
        return S_OK;
    case VT_I4:
        *out = v.lVal;
        return S_OK;
    case VT_INT:
        *out = v.intVal;
        return S_OK;
    case VT_UI4:
        return integerToLong(v.ulVal, out);
    case VT_UINT:
        return integerToLong(v.uintVal, out);
    case VT_I8:
        return integerToLong(v.llVal, out);
    case VT_UI8:
        return integerToLong(v.ullVal, out);
    case VT_R4:
        return toLong(v.fltVal, out);
    case VT_R8:
        return toLong(v.dblVal, out);
    // True becomes -1, all bits set, as is usual for a VARIANT boolean, and not 1.
    case VT_BOOL:
        *out = v.boolVal ? -1 : 0;
        return S_OK;
    case VT_BSTR:
        return textToLong(v.bstrVal, out);
    default:
        return DISP_E_TYPEMISMATCH;
    }
}

HRESULT changeToText(const VARIANT& v, QString* out)
{
    switch (v.vt) {
    case VT_EMPTY:
        out->clear();
        return S_OK;
    case VT_I1:
        *out = QString::number(v.cVal);
        return S_OK;
    case VT_UI1:
        *out = QString::number(v.bVal);
        return S_OK;
    case VT_I2:
        *out = QString::number(v.iVal);
        return S_OK;
    case VT_UI2:
        *out = QString::number(v.uiVal);
        return S_OK;
    case VT_I4:
        *out = QString::number(v.lVal);
        return S_OK;
    case VT_INT:
        *out = QString::number(v.intVal);
        return S_OK;
    case VT_UI4:
        *out = QString::number(v.ulVal);
        return S_OK;
    case VT_UINT:
        *out = QString::number(v.uintVal);
        return S_OK;
    case VT_I8:
        *out = QString::number(v.llVal);
        return S_OK;
    case VT_UI8:
        *out = QString::number(v.ullVal);
        return S_OK;
    // Seven significant digits for a float and fifteen for a double hide the noise of binary
    // fractions: 0.1f prints as 0.1, not as 0.100000001490116. Larger values switch to an
    // exponent, so 10000000 as a float gives 1e+07.
    case VT_R4:
        *out = QString::number(double(v.fltVal), 'g', 7);
        return S_OK;
    case VT_R8:
        *out = QString::number(v.dblVal, 'g', 15);
        return S_OK;
    // Fixed words, not translated.
    case VT_BOOL:
        *out = v.boolVal ? QStringLiteral("True") : QStringLiteral("False");
        return S_OK;
    case VT_BSTR:
        *out = QStringFromBSTR(v.bstrVal);
        return S_OK;
    default:
        return DISP_E_TYPEMISMATCH;
    }
}

}  // namespace

// Overwrites without freeing, so it is for fresh storage; a value that may own something goes
// through VariantClear.
void VariantInit(VARIANT* value)
{
    value->vt = VT_EMPTY;
    value->wReserved1 = value->wReserved2 = value->wReserved3 = 0;
    value->ullVal = 0;
}

HRESULT VariantClear(VARIANT* value)
{
    if (!value)
        return E_INVALIDARG;
    switch (value->vt) {
    case VT_BSTR:
        SysFreeString(value->bstrVal);
        break;
    case VT_UNKNOWN:
        // A null object pointer is valid and has nothing to release.
        if (value->punkVal)
            value->punkVal->Release();
        break;
    case VT_DISPATCH:
        if (value->pdispVal)
            value->pdispVal->Release();
        break;
    default:
        break;
    }
    // Left as VT_EMPTY, the value can be cleared again without a second release.
    VariantInit(value);
    return S_OK;
}

HRESULT VariantCopy(VARIANT* dest, const VARIANT* source)
{
    if (!dest || !source)
        return E_INVALIDARG;
    // Without this, clearing dest would also destroy the source.
    if (dest == source)
        return S_OK;
    // Starts as a bitwise copy, enough for plain numbers; strings and objects then get their own
    // allocation or reference.
    VARIANT copy = *source;
    if (source->vt == VT_BSTR && source->bstrVal) {
        // Copied by stored length, so zeros inside the text survive. A null string skips this and
        // stays null.
        copy.bstrVal = SysAllocStringLen(source->bstrVal, SysStringLen(source->bstrVal));
        if (!copy.bstrVal)
            return E_OUTOFMEMORY;
    } else if ((source->vt == VT_UNKNOWN || source->vt == VT_DISPATCH) && source->punkVal) {
        // Taken before dest is cleared: if both hold the same object, the release there cannot be
        // its last.
        source->punkVal->AddRef();
    }
    VariantClear(dest);
    *dest = copy;
    return S_OK;
}

// Only VT_I4 and VT_BSTR are possible targets; any other gives DISP_E_BADVARTYPE. A source already
// of the target type takes the same path and yields a new value.
HRESULT VariantChangeType(VARIANT* dest, const VARIANT* source, std::uint16_t /*flags*/, VARTYPE vt)
{
    if (!dest || !source)
        return E_INVALIDARG;
    VARIANT result;
    VariantInit(&result);
    if (vt == VT_I4) {
        std::int32_t number = 0;
        if (const HRESULT hr = changeToLong(*source, &number); FAILED(hr))
            return hr;
        result.vt = VT_I4;
        result.lVal = number;
    } else if (vt == VT_BSTR) {
        QString text;
        if (const HRESULT hr = changeToText(*source, &text); FAILED(hr))
            return hr;
        result.vt = VT_BSTR;
        result.bstrVal = SysAllocQString(text);
        if (!result.bstrVal)
            return E_OUTOFMEMORY;
    } else {
        return DISP_E_BADVARTYPE;
    }
    // The source is no longer needed here, so dest and source may be the same VARIANT.
    VariantClear(dest);
    *dest = result;
    return S_OK;
}

}  // namespace com
