/*
 * Defines the result codes as signed 32-bit numbers whose top bit marks failure, so that testing a
 * result is a comparison with zero.
 */
#pragma once

#include <cstdint>

// Result codes of the COM layer: negative values are failures, S_OK and S_FALSE successes.
namespace com {

using HRESULT = std::int32_t;

// Lets the codes be written in their usual unsigned hex form. The conversion keeps the bits:
// 0x80004005 becomes -2147467259.
constexpr HRESULT MakeHResult(std::uint32_t code)
{
    return HRESULT(code);
}

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = MakeHResult(0x80004001u);
constexpr HRESULT E_NOINTERFACE = MakeHResult(0x80004002u);
constexpr HRESULT E_POINTER = MakeHResult(0x80004003u);
constexpr HRESULT E_FAIL = MakeHResult(0x80004005u);
constexpr HRESULT E_UNEXPECTED = MakeHResult(0x8000FFFFu);
// Codes beginning with 0x8007 carry a Win32 error number in the low 16 bits: 5 here, and 126
// (0x7E) in E_MODNOTFOUND.
constexpr HRESULT E_ACCESSDENIED = MakeHResult(0x80070005u);
constexpr HRESULT E_OUTOFMEMORY = MakeHResult(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = MakeHResult(0x80070057u);
// The module named by InprocServer32 could not be loaded.
constexpr HRESULT E_MODNOTFOUND = MakeHResult(0x8007007Eu);

constexpr HRESULT CLASS_E_NOAGGREGATION = MakeHResult(0x80040110u);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = MakeHResult(0x80040111u);
constexpr HRESULT REGDB_E_CLASSNOTREG = MakeHResult(0x80040154u);
constexpr HRESULT CO_E_CLASSSTRING = MakeHResult(0x800401F3u);
constexpr HRESULT CO_E_ERRORINDLL = MakeHResult(0x800401F9u);

// The conversions of VARIANT values report their failures with codes of this group, such as
// DISP_E_TYPEMISMATCH and DISP_E_OVERFLOW.
constexpr HRESULT DISP_E_UNKNOWNINTERFACE = MakeHResult(0x80020001u);
constexpr HRESULT DISP_E_MEMBERNOTFOUND = MakeHResult(0x80020003u);
constexpr HRESULT DISP_E_PARAMNOTFOUND = MakeHResult(0x80020004u);
constexpr HRESULT DISP_E_TYPEMISMATCH = MakeHResult(0x80020005u);
constexpr HRESULT DISP_E_UNKNOWNNAME = MakeHResult(0x80020006u);
constexpr HRESULT DISP_E_BADVARTYPE = MakeHResult(0x80020008u);
constexpr HRESULT DISP_E_OVERFLOW = MakeHResult(0x8002000Au);
constexpr HRESULT DISP_E_BADINDEX = MakeHResult(0x8002000Bu);
constexpr HRESULT DISP_E_BADPARAMCOUNT = MakeHResult(0x8002000Eu);
constexpr HRESULT TYPE_E_CANTLOADLIBRARY = MakeHResult(0x80029C4Au);

// True for S_FALSE as well, so it is not the same test as a comparison with S_OK.
constexpr bool SUCCEEDED(HRESULT hr)
{
    return hr >= 0;
}
constexpr bool FAILED(HRESULT hr)
{
    return hr < 0;
}

}  // namespace com
