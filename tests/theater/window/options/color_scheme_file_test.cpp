/*
 * Checks how a scheme travels between text and colours. A line of numbers separated by bars
 * becomes a flat array of values, two for each element, and missing values are filled in from
 * built-in or derived colours. The file tests send the same array through the disk, and some tests
 * turn it into fill and text pairs to compare whole elements. Parsing gives an optional, so the
 * tests assert that it holds a value before they read it. The name tests at the end need no files
 * and work on plain lists.
 */
#include "theater/window/options/color_scheme_file.h"

#include "drawing/colors.h"
#include "tests/support/build_paths.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// Scheme values and ".mtc" files: short, long and broken lines, the defaults a missing value
// takes, a round trip through a file, the shipped standard schemes, and the name rules.

namespace {

// "0|1|2|...|" with the values start, start + 1, ... (count of them).
QByteArray numberedLine(int count, int start)
{
    QByteArray line;
    for (int i = 0; i < count; ++i)
        line += QByteArray::number(start + i) + '|';
    return line;
}

// The array holds each element's fill first and its text straight after it: element 3 has its fill
// at index 6 and its text at index 7.
int at(const TSchemeValues& values, int element, bool fill)
{
    return values[static_cast<std::size_t>(2 * element + (fill ? 0 : 1))];
}

// Forty values cover exactly twenty elements, so everything checked in the table below has to come
// from the parser's own defaults.
TEST(SchemeFile, FortyValuesTakeTheDerivedAndBuiltInColoursForTheLastEightElements)
{
    // Elements 0 to 19 set by hand; the derived defaults of 20 to 27 are computed from them.
    TSchemeValues given {};
    // The remainder varies the grey and the added index keeps all forty values different, so a
    // swapped or shifted value shows: index 9 gives 0x202020 + 9 = 0x202029.
    for (int i = 0; i < 40; ++i)
        given[static_cast<std::size_t>(i)] = 0x101010 * (i % 8 + 1) + i;
    QByteArray line;
    for (int i = 0; i < 40; ++i)
        line += QByteArray::number(given[static_cast<std::size_t>(i)]) + '|';

    // The carriage return must not count as a forty-first piece. A piece that is no number reads 0
    // and would take the place of a default.
    const auto read = ParseSchemeText(line + "\r\n");
    ASSERT_TRUE(read.has_value());
    const TSchemeValues& v = *read;
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(v[static_cast<std::size_t>(i)], given[static_cast<std::size_t>(i)]) << i;

    // Expected colours are computed from the values handed in, not from the parsed result, so a
    // parsing error cannot confirm itself.
    const auto color = [&](int element, bool fill) { return vcl::TColor(at(given, element, fill)); };
    struct Case {
        int element;
        bool fill;
        int expected;
    };
    const Case cases[] = {
        {clrNavBarScrollControl, true, int(DarkenColor(color(clrPreviewBands, true), 40, true))},
        {clrNavBarScrollControl, false, at(given, clrPreviewBands, false)},
        {clrAlbumBrowserScrollControls, true, at(given, clrAlbumBrowser, false)},
        {clrAlbumBrowserScrollControls, false, 0xF0F0F0},
        {clrPlaylistFocusFrame, true, int(LightenColor(color(clrMain, true), 30, true))},
        {clrPlaylistFocusFrame, false, 0x161616},
        {clrAlbumBrowserMirrorFont, true, 0x040404},
        {clrAlbumBrowserMirrorFont, false, int(LightenColor(color(clrAlbumBrowser, true), 50, true))},
        {clrStatusMessages, true, at(given, clrTopMenuBar, true)},
        {clrStatusMessages, false, at(given, clrTopMenuBar, false)},
        {clrHistory, true, at(given, clrMain, true)},
        {clrHistory, false, int(DarkenColor(color(clrMain, true), 70, true))},
        {clrArtistInfo, true, at(given, clrFrames, true)},
        {clrArtistInfo, false, 0xC0C0C0},
        {clrABAlbumLabel, true, at(given, clrPreviewBands, true)},
        {clrABAlbumLabel, false, at(given, clrPreviewBands, false)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(at(v, c.element, c.fill), c.expected) << c.element << (c.fill ? " fill" : " text");
}

TEST(SchemeFile, AnEmptyLineIsTheBuiltInSchemeWithItsDerivedColours)
{
    // With no value at all, a derived colour follows the built-in colour it is derived from
    // rather than its own built-in colour.
    const auto read = ParseSchemeText("\n");
    ASSERT_TRUE(read.has_value());
    const TColorElements elements = ElementsOfScheme(*read);
    struct Case {
        TColorElement element;
        TColorPair expected;
    };
    // Derived colours move each channel by the same amount. The scroll control's fill is the
    // preview bands' 0x8A7566 less 40 (0x28) in each channel, 0x624D3E; the focus frame's is the
    // main 0xB5B9BA plus 30 (0x1E), 0xD3D7D8.
    const Case cases[] = {
        {clrMain, {0xB5B9BA, 0x4A4A4A}},
        {clrPreviewBands, {0x8A7566, 0xFBFBFB}},
        {clrNavBarScrollControl, {0x624D3E, 0xFBFBFB}},
        {clrAlbumBrowserScrollControls, {0x161616, 0xF0F0F0}},
        {clrPlaylistFocusFrame, {0xD3D7D8, 0x161616}},
        {clrAlbumBrowserMirrorFont, {0x040404, 0xE4D6C7}},
        {clrStatusMessages, {0xB5B9BA, 0x323232}},
        {clrHistory, {0xB5B9BA, 0x6F7374}},
        {clrArtistInfo, {0x60605F, 0xC0C0C0}},
        {clrABAlbumLabel, {0x8A7566, 0xFBFBFB}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(elements[c.element], c.expected) << ColorElementInfos()[c.element].Key;
}

TEST(SchemeFile, LinesThatAreNotPlainNumbers)
{
    struct Case {
        const char* name;
        QByteArray text;
        int index;
        int expected;
    };
    // A piece that is present but unreadable gives 0, while a value that is absent gives the
    // default. In the case with two lines, index 1 therefore expects the built-in 0x4A4A4A and not
    // the 2 of the second line.
    const Case cases[] = {
        {"a word reads 0", "1|red|3|", 1, 0},
        {"the value after it still counts", "1|red|3|", 2, 3},
        {"negative and system colours", "-2147483634|5|", 0, -2147483634},
        {"blanks around a value", " 7 |8|", 0, 7},
        {"no bar after the last value", "1|2", 1, 2},
        {"value 56 of 60 is kept", numberedLine(60, 100), 55, 155},
        {"only the first line counts", "1|\n2|3|", 1, int(0x4A4A4A)},
        {"an empty piece between bars reads 0", "1||3|", 1, 0},
    };
    for (const Case& c : cases) {
        const auto read = ParseSchemeText(c.text);
        ASSERT_TRUE(read.has_value()) << c.name;
        EXPECT_EQ((*read)[static_cast<std::size_t>(c.index)], c.expected) << c.name;
    }
    // Text with no characters has no line at all and is refused, unlike a lone line break, which
    // counts as an empty line and gives the defaults.
    EXPECT_FALSE(ParseSchemeText("").has_value());
}

TEST(SchemeFile, ASavedSchemeReadsBackTheSame)
{
    QTemporaryDir dir;
    TSchemeValues values {};
    // Every third value is negative, so the sign has to survive the file too: index 0 gives -11
    // and index 3 gives -(3 * 0x030507 + 11) = -593696.
    for (int i = 0; i < kSchemeValueCount; ++i)
        values[static_cast<std::size_t>(i)] = (i % 3 == 0 ? -1 : 1) * (i * 0x030507 + 11);
    values[7] = int(0x8000000F);  // a system-colour code
    const QString path = dir.filePath(QStringLiteral("Mine.mtc"));
    ASSERT_TRUE(WriteSchemeFile(path, values));
    const auto read = ReadSchemeFile(path);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, values);
    // The raw file is counted because reading fills gaps with defaults. One bar for each value
    // means that the last value is closed by a bar as well.
    EXPECT_EQ(zv::test::readFile(path).count('|'), kSchemeValueCount);
    // Saving must leave nothing but the scheme in the folder, such as a helper file under another
    // name.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList {QStringLiteral("Mine.mtc")});
}

TEST(SchemeFile, FilesThatCannotBeSchemes)
{
    QTemporaryDir dir;
    EXPECT_FALSE(ReadSchemeFile(dir.filePath(QStringLiteral("missing.mtc"))).has_value());
    zv::test::writeAll(dir.filePath(QStringLiteral("empty.mtc")), {});
    EXPECT_FALSE(ReadSchemeFile(dir.filePath(QStringLiteral("empty.mtc"))).has_value());

    // Ten megabytes of noise without a line break: a scheme of whatever numbers it holds.
    QByteArray noise(10 * 1024 * 1024, '\0');
    // The fixed seed gives the same bytes on every run. The unsigned arithmetic wraps by
    // definition, and the top byte is used because the low bits of such a generator repeat after
    // short periods.
    quint32 seed = 12345;
    for (char& c : noise) {
        seed = seed * 1103515245u + 12345u;
        c = char(seed >> 24);
        // Line breaks become bars so that the whole buffer stays a single first line; otherwise
        // the parser could stop early and the size would not be tested.
        if (c == '\n')
            c = '|';
    }
    zv::test::writeAll(dir.filePath(QStringLiteral("noise.mtc")), noise);
    EXPECT_TRUE(ReadSchemeFile(dir.filePath(QStringLiteral("noise.mtc"))).has_value());
}

TEST(SchemeFile, TheStandardSchemesShipWithEveryValue)
{
    const QString folder = zv::test::sourcePath("resources/graphics/Colors");
    const QStringList names
        = {QStringLiteral("Mirror"),    QStringLiteral("Candy-Store"), QStringLiteral("Jungle"),
           QStringLiteral("Classic"),   QStringLiteral("Lilac Times"), QStringLiteral("Ocean Twilight"),
           QStringLiteral("Snow White")};
    // Equal counts, together with the reading of each name below, tie the list to the folder: a
    // scheme added to only one of them fails here.
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*.mtc")}, QDir::Files).size(), names.size());
    for (const QString& name : names) {
        const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".mtc");
        EXPECT_TRUE(IsStandardSchemeName(name)) << name.toStdString();
        // A short file would still read successfully with defaults in the gaps, so completeness
        // has to be checked on the raw bytes.
        EXPECT_EQ(zv::test::readFile(path).count('|'), kSchemeValueCount) << name.toStdString();
        const auto values = ReadSchemeFile(path);
        ASSERT_TRUE(values.has_value()) << name.toStdString();
        // A main colour that differs from the built-in one shows that the file's own values
        // arrived and not just the defaults.
        EXPECT_NE(ElementsOfScheme(*values)[clrMain], DefaultColorElements()[clrMain]) << name.toStdString();
    }
}

TEST(SchemeNames, WhatANameMayBe)
{
    const QStringList names = {QStringLiteral("Default"), QStringLiteral("Custom"), QStringLiteral("Mirror"),
                               QStringLiteral("Dusk")};
    struct Case {
        const char* name;
        int self;
        TSchemeNameCheck expected;
    };
    // The number is the position of the scheme being renamed, or -1 for a new one. Position 3 is
    // "Dusk", so "DUSK" may replace it, but "mirror" still collides with position 2.
    const Case cases[] = {
        {"Evening", -1, TSchemeNameCheck::Ok},
        {"", -1, TSchemeNameCheck::Empty},
        {"../x", -1, TSchemeNameCheck::BadCharacter},
        {"a/b", -1, TSchemeNameCheck::BadCharacter},
        {".hidden", -1, TSchemeNameCheck::BadCharacter},
        {"dusk", -1, TSchemeNameCheck::Taken},
        {"DUSK", 3, TSchemeNameCheck::Ok},  // its own name in another case
        {"mirror", 3, TSchemeNameCheck::Taken},
        {"Dusk.", -1, TSchemeNameCheck::Ok},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckSchemeName(QString::fromUtf8(c.name), names, c.self), c.expected) << c.name;

    EXPECT_TRUE(IsStandardSchemeName(QStringLiteral("ocean twilight")));
    EXPECT_FALSE(IsStandardSchemeName(QStringLiteral("Custom")));
}

TEST(SchemeNames, ACopyTakesTheFirstUnusedNumber)
{
    const QString custom = QStringLiteral("Custom");
    struct Case {
        QStringList names;
        const char* expected;
    };
    // Counting starts at 1 and fills gaps, so "Custom2" is found between 1 and 3. The last case
    // shows that used numbers are matched without regard to case, and that a number is added even
    // though plain "Custom" is free.
    const Case cases[] = {
        {{QStringLiteral("Default"), QStringLiteral("Custom")}, "Custom1"},
        {{QStringLiteral("Custom"), QStringLiteral("Custom1"), QStringLiteral("Custom3")}, "Custom2"},
        {{QStringLiteral("custom1"), QStringLiteral("CUSTOM2")}, "Custom3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CopySchemeName(custom, c.names), QString::fromLatin1(c.expected));
}

}  // namespace
