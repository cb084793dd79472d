// File names that are not valid UTF-8 come back from the text form with every byte.
#include "library/monitor/native_names.h"

#include <gtest/gtest.h>

namespace {

// The label becomes part of the test's name, so it has to be unique and made of letters and
// digits.
struct NameCase {
    const char* label;
    QByteArray bytes;
};

class NativeNameRoundTrip : public testing::TestWithParam<NameCase> {};

TEST_P(NativeNameRoundTrip, KeepsEveryByte)
{
    // Compares bytes, not text, since two different byte names could look alike once decoded.
    EXPECT_EQ(EncodeNativeName(DecodeNativeName(GetParam().bytes)), GetParam().bytes);
}

// CutSequence holds the first two of the euro sign's three bytes. Overlong spells "/" in two
// bytes, and EncodedSurrogate is U+D800 written as UTF-8. A strict decoder rejects all three, yet
// their bytes must return.
INSTANTIATE_TEST_SUITE_P(Names, NativeNameRoundTrip,
                         testing::Values(NameCase {"Ascii", QByteArray("song.mp3")},
                                         NameCase {"Utf8", QByteArray("caf\xc3\xa9 \xe2\x82\xac.mp3")},
                                         NameCase {"Latin1Byte", QByteArray("caf\xe9.mp3")},
                                         NameCase {"LoneContinuation", QByteArray("a\x80z")},
                                         NameCase {"CutSequence", QByteArray("end\xe2\x82")},
                                         NameCase {"Overlong", QByteArray("\xc0\xaf.mp3")},
                                         NameCase {"EncodedSurrogate", QByteArray("\xed\xa0\x80x")},
                                         NameCase {"FourByte", QByteArray("\xf0\x9f\x8e\xb5.flac")},
                                         NameCase {"Blanks", QByteArray("  padded  ")}),
                         [](const auto& testInfo) { return std::string(testInfo.param.label); });

TEST(NativeNames, ValidUtf8DecodesToItsCharacters)
{
    EXPECT_EQ(DecodeNativeName(QByteArray("caf\xc3\xa9")), QStringLiteral("caf\u00e9"));
}

TEST(NativeNames, InvalidByteDecodesToItsEscape)
{
    // An invalid byte becomes 0xDC00 plus its value, so 0xE9 gives U+DCE9. Valid UTF-8 cannot
    // produce such a lone surrogate, which keeps the way back unambiguous.
    EXPECT_EQ(DecodeNativeName(QByteArray("a\xe9")), QString::fromUtf16(u"a\xdce9"));
}

}  // namespace
