/*
 * Checks the COM layer from its value types up to class creation: GUID text, counted strings,
 * VARIANT conversion, then the errors of the runtime calls. Strings a test allocates are its own
 * to free, by SysFreeString or by VariantClear on the VARIANT that holds them. The creation test
 * writes its own entries to the registry and moves from an unknown class to a missing library to
 * one that is no server, so its steps depend on their order.
 */
#include "platform/com/com_runtime.h"
#include "platform/com/variant.h"
#include "platform/registry/registry.h"

#include <QtGlobal>

#include <gtest/gtest.h>

using namespace com;

TEST(ComGuid, FormatsAndParsesTheRegistrySpelling)
{
    // Lower-case digits are accepted, while formatting writes capitals. Data4 keeps the last
    // sixteen digits in written order: 0xA9 opens the fourth group and 0xB7 ends the fifth.
    const GUID guid = MakeGUID("{0afc4538-4d99-4915-a976-8ad51f4d4eb7}");
    EXPECT_EQ(guid.Data1, 0x0AFC4538u);
    EXPECT_EQ(guid.Data2, 0x4D99u);
    EXPECT_EQ(guid.Data4[0], 0xA9u);
    EXPECT_EQ(guid.Data4[7], 0xB7u);
    EXPECT_EQ(StringFromGUID(guid), QStringLiteral("{0AFC4538-4D99-4915-A976-8AD51F4D4EB7}"));
    EXPECT_EQ(StringFromGUID(IID_IDispatch), QStringLiteral("{00020400-0000-0000-C000-000000000046}"));
    // In order: empty, no braces, one digit short, a digit that is not hexadecimal, a wrong
    // separator, and the right length with the last hyphen one place late.
    for (const char* bad :
         {"", "0AFC4538-4D99-4915-A976-8AD51F4D4EB7", "{0AFC4538-4D99-4915-A976-8AD51F4D4EB}",
          "{0AFC4538-4D99-4915-A976-8AD51F4D4EBG}", "{0AFC4538+4D99-4915-A976-8AD51F4D4EB7}",
          "{0AFC4538-4D99-4915-A9768-AD51F4D4EB7}"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(GUIDFromString(QString::fromLatin1(bad)));
    }
}

TEST(ComBstr, KeepsLengthAndEmbeddedZeros)
{
    // The length has to be passed: a scan for the terminator would stop at the embedded zero and
    // give 1 instead of 3.
    const char16_t text[] = u"a\0b";
    BSTR b = SysAllocStringLen(text, 3);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(SysStringLen(b), 3u);
    EXPECT_EQ(b[3], 0);
    EXPECT_EQ(QStringFromBSTR(b), QStringView(text, 3).toString());
    SysFreeString(b);
    BSTR z = SysAllocString(u"Grüße");
    EXPECT_EQ(SysStringLen(z), 5u);
    EXPECT_EQ(QStringFromBSTR(z), QStringLiteral("Grüße"));
    SysFreeString(z);
    // A null BSTR counts as an empty string, so callers may measure, convert and free it without a
    // check.
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_EQ(QStringFromBSTR(nullptr), QString());
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    SysFreeString(nullptr);
}

namespace {

// The caller must then fill the union member that matches vt; VT_NULL and VT_EMPTY need none.
VARIANT make(VARTYPE vt)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = vt;
    return v;
}

}  // namespace

TEST(ComVariant, ConvertsToLong)
{
    struct Case {
        const char* what;
        VARIANT value;
        HRESULT hr;
        std::int32_t expected;
    };
    VARIANT i2 = make(VT_I2);
    i2.iVal = -12;
    VARIANT ui1 = make(VT_UI1);
    ui1.bVal = 250;
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, where rounding up would give 3
    // and 4.
    VARIANT r8 = make(VT_R8);
    r8.dblVal = 2.5;
    VARIANT r8b = make(VT_R8);
    r8b.dblVal = 3.5;
    VARIANT big = make(VT_R8);
    big.dblVal = 3e9;
    // 2147483648 is one above the largest long. Its bits would fit but read as negative, so it
    // must overflow.
    VARIANT ui4 = make(VT_UI4);
    ui4.ulVal = 0x80000000u;
    VARIANT i8 = make(VT_I8);
    i8.llVal = -2147483648LL;
    VARIANT yes = make(VT_BOOL);
    // VARIANT_TRUE is -1, and the conversion keeps that value instead of making it 1.
    yes.boolVal = VARIANT_TRUE;
    VARIANT null = make(VT_NULL);
    VARIANT empty = make(VT_EMPTY);
    const Case cases[] = {
        {"I2", i2, S_OK, -12},
        {"UI1", ui1, S_OK, 250},
        {"R8 2.5", r8, S_OK, 2},
        {"R8 3.5", r8b, S_OK, 4},
        {"R8 3e9", big, DISP_E_OVERFLOW, 0},
        {"UI4 2^31", ui4, DISP_E_OVERFLOW, 0},
        {"I8 min", i8, S_OK, std::int32_t(0x80000000u)},
        {"BOOL", yes, S_OK, -1},
        {"NULL", null, DISP_E_TYPEMISMATCH, 0},
        {"EMPTY", empty, S_OK, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VARIANT out;
        VariantInit(&out);
        EXPECT_EQ(VariantChangeType(&out, &c.value, 0, VT_I4), c.hr);
        if (c.hr == S_OK) {
            EXPECT_EQ(out.vt, VT_I4);
            EXPECT_EQ(out.lVal, c.expected);
        } else {
            // A failed conversion must leave the destination empty, so that clearing it later
            // frees nothing.
            EXPECT_EQ(out.vt, VT_EMPTY);
        }
    }
    // Blanks around a number are ignored, but trailing letters spoil the whole text. Empty text is
    // a type mismatch, unlike VT_EMPTY, which converts to 0.
    const struct {
        const char16_t* text;
        HRESULT hr;
        std::int32_t expected;
    } texts[] = {{u"42", S_OK, 42},
                 {u" -7 ", S_OK, -7},
                 {u"1.5", S_OK, 2},
                 {u"three", DISP_E_TYPEMISMATCH, 0},
                 {u"", DISP_E_TYPEMISMATCH, 0},
                 {u"99999999999", DISP_E_OVERFLOW, 0},
                 {u"12abc", DISP_E_TYPEMISMATCH, 0}};
    for (const auto& t : texts) {
        SCOPED_TRACE(QString::fromUtf16(t.text).toStdString());
        VARIANT v = make(VT_BSTR);
        v.bstrVal = SysAllocString(t.text);
        EXPECT_EQ(VariantChangeType(&v, &v, 0, VT_I4), t.hr);  // in place
        if (t.hr == S_OK) {
            EXPECT_EQ(v.lVal, t.expected);
        }
        VariantClear(&v);
    }
}

TEST(ComVariant, ConvertsToText)
{
    VARIANT number = make(VT_I4);
    number.lVal = -3;
    VARIANT out;
    VariantInit(&out);
    ASSERT_EQ(VariantChangeType(&out, &number, 0, VT_BSTR), S_OK);
    EXPECT_EQ(out.vt, VT_BSTR);
    EXPECT_EQ(QStringFromBSTR(out.bstrVal), QStringLiteral("-3"));
    VARIANT copy;
    VariantInit(&copy);
    ASSERT_EQ(VariantCopy(&copy, &out), S_OK);
    // The copy owns a string of its own; with a shared pointer the two clears below would free it
    // twice.
    EXPECT_NE(copy.bstrVal, out.bstrVal);
    EXPECT_EQ(QStringFromBSTR(copy.bstrVal), QStringLiteral("-3"));
    VariantClear(&out);
    VariantClear(&copy);
    EXPECT_EQ(copy.vt, VT_EMPTY);
    VARIANT empty = make(VT_EMPTY);
    ASSERT_EQ(VariantChangeType(&out, &empty, 0, VT_BSTR), S_OK);
    EXPECT_EQ(SysStringLen(out.bstrVal), 0u);
    VariantClear(&out);
    EXPECT_EQ(VariantChangeType(&out, &number, 0, VT_DISPATCH), DISP_E_BADVARTYPE);
}

TEST(ComRuntime, CreationFailsWithTheRegistrysErrors)
{
    const CLSID clsid = MakeGUID("{11111111-2222-3333-4444-555555555555}");
    // A non-null start value shows that the failing call itself resets the pointer.
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(object, nullptr);
    CLSID found = IID_IDispatch;
    EXPECT_EQ(CLSIDFromProgID(QStringLiteral("No.Such.Class"), &found), CO_E_CLASSSTRING);
    EXPECT_EQ(found, IID_NULL);

    registry::TRegistry reg;
    reg.SetRootKey(registry::HKEY_CLASSES_ROOT);
    const QString key
        = QStringLiteral("\\CLSID\\") + StringFromGUID(clsid) + QStringLiteral("\\InprocServer32");
    ASSERT_TRUE(reg.OpenKey(key, true));
    // The empty name addresses the key's default value, which is where the library path is looked
    // up.
    ASSERT_TRUE(reg.WriteString(QString(), QStringLiteral("/nonexistent/libNothing.so")));
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object), E_MODNOTFOUND);
    // A library that is no server.
    const QString qtCore = ModuleFileName(reinterpret_cast<const void*>(&qVersion));
    ASSERT_FALSE(qtCore.isEmpty());
    ASSERT_TRUE(reg.WriteString(QString(), qtCore));
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object), CO_E_ERRORINDLL);

    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Bad.ProgID\\CLSID"), true));
    ASSERT_TRUE(reg.WriteString(QString(), QStringLiteral("not a guid")));
    EXPECT_EQ(CLSIDFromProgID(QStringLiteral("Bad.ProgID"), &found), CO_E_CLASSSTRING);
    // The class is still registered with the unusable library, so E_POINTER shows that the null
    // result pointer is reported ahead of that error.
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, nullptr), E_POINTER);
}

TEST(ComRuntime, InitialisationCountsPerThread)
{
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    // S_FALSE is a success and counts too, hence two calls to CoUninitialize; the S_OK after them
    // shows that the count is back at zero.
    EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
    CoUninitialize();
    CoUninitialize();
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    CoUninitialize();
}
