/*
 * Checks how fonts and window placements are stored as binary records in the registry and read
 * back. TkxIniFile writes and reads them by name, while a plain TRegistry looks at the raw records
 * or plants malformed ones. The calls work in a subkey of their own but must return to the product
 * key, so the tests check CurrentPath after them. A record that is missing or malformed must leave
 * the caller's font or widget as it was.
 */
#include "foundation/system/settings_store.h"

#include <QFont>
#include <QWidget>

#include <gtest/gtest.h>

using namespace registry;

TEST(TkxIniFileFonts, RoundTripUnderObjectStore)
{
    TkxIniFile settings(gRegistryRoot);
    settings.SetSection(QStringLiteral("Theater"));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    font.setWeight(QFont::Bold);
    font.setItalic(true);
    font.setUnderline(true);
    ASSERT_TRUE(settings.WriteFont(QStringLiteral("ListFont"), font));
    // The font went to a subkey, not to the section "Theater", and the write must return to the
    // product key afterwards.
    EXPECT_EQ(settings.CurrentPath(), QStringLiteral("Software\\Kestrune\\Zorvane"));

    TRegistry raw;
    ASSERT_TRUE(raw.OpenKey(QStringLiteral("Software\\Kestrune\\Zorvane\\Object Store"), false));
    EXPECT_EQ(raw.GetDataType(QStringLiteral("ListFont")), rdBinary);
    // The record has a fixed size of 60 bytes; the next test shows that 59 or 61 bytes are
    // refused.
    EXPECT_EQ(raw.GetDataSize(QStringLiteral("ListFont")), 60);

    QFont read;
    ASSERT_TRUE(settings.ReadFont(QStringLiteral("ListFont"), read));
    EXPECT_EQ(read.family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(read.pixelSize(), 13);
    EXPECT_EQ(read.weight(), QFont::Bold);
    EXPECT_TRUE(read.italic());
    EXPECT_TRUE(read.underline());
    EXPECT_FALSE(read.strikeOut());
    EXPECT_EQ(settings.CurrentPath(), QStringLiteral("Software\\Kestrune\\Zorvane"));

    // A point size is stored in the pixels of a 96-dpi screen: 9 points are 12 pixels.
    QFont points(QStringLiteral("Serif"), 9);
    // The conversion is 9 * 96 / 72 = 12. The size comes back in pixels, so the point size itself
    // is not restored.
    ASSERT_TRUE(settings.WriteFont(QStringLiteral("Small"), points));
    ASSERT_TRUE(settings.ReadFont(QStringLiteral("Small"), read));
    EXPECT_EQ(read.pixelSize(), 12);
}

TEST(TkxIniFileFonts, BadRecordsLeaveTheFontAlone)
{
    TkxIniFile settings(gRegistryRoot);
    TRegistry raw;
    ASSERT_TRUE(raw.OpenKey(QStringLiteral("Software\\Kestrune\\Zorvane\\Object Store"), true));
    QByteArray unterminated(60, '\0');
    // The face name fills the last 32 bytes, from offset 28 to 59. With all of them set to 'F' no
    // terminating zero is left, and a reader that trusted the text would run past the record.
    unterminated.replace(28, 32, QByteArray(32, 'F'));
    ASSERT_TRUE(raw.WriteBinaryData(QStringLiteral("Short"), QByteArray(59, '\0').constData(), 59));
    ASSERT_TRUE(raw.WriteBinaryData(QStringLiteral("Long"), QByteArray(61, '\0').constData(), 61));
    ASSERT_TRUE(raw.WriteBinaryData(QStringLiteral("NoFaceEnd"), unterminated.constData(), 60));
    ASSERT_TRUE(raw.WriteString(QStringLiteral("Text"), QStringLiteral("Arial")));
    // One name was never written, two records have the wrong length, one lacks the end of its face
    // name and one is a string instead of binary data.
    for (const char* name : {"Missing", "Short", "Long", "NoFaceEnd", "Text"}) {
        SCOPED_TRACE(name);
        QFont font(QStringLiteral("Unchanged"));
        EXPECT_FALSE(settings.ReadFont(QString::fromLatin1(name), font));
        EXPECT_EQ(font.family(), QStringLiteral("Unchanged"));
        EXPECT_EQ(settings.CurrentPath(), QStringLiteral("Software\\Kestrune\\Zorvane"));
    }
}

TEST(TkxIniFileFonts, LongFaceNamesAreCutAtACharacterBoundary)
{
    TkxIniFile settings(gRegistryRoot);
    // 30 ASCII letters and then a two-byte letter that no longer fits the 31 bytes.
    const QString family = QString(30, QLatin1Char('A')) + QStringLiteral("éé");
    // The name takes 30 + 2 + 2 = 34 bytes in UTF-8. A cut at byte 31 would split the first "é",
    // so the whole letter has to go and 30 letters stay.
    ASSERT_TRUE(settings.WriteFont(QStringLiteral("Long"), QFont(family)));
    QFont read;
    ASSERT_TRUE(settings.ReadFont(QStringLiteral("Long"), read));
    EXPECT_EQ(read.family(), QString(30, QLatin1Char('A')));
}

TEST(TkxIniFileForms, PlacementRoundTrip)
{
    TkxIniFile settings(gRegistryRoot);
    QWidget form;
    form.setGeometry(40, 50, 320, 240);
    settings.SaveFormPlacement(QStringLiteral("TfrmOptions"), form);
    WindowPlacement stored;
    ASSERT_TRUE(settings.ReadPlacement(QStringLiteral("TfrmOptions"), stored));
    EXPECT_EQ(stored.length, 44u);
    EXPECT_EQ(stored.flags, 0u);
    EXPECT_EQ(stored.normalLeft, 40);
    EXPECT_EQ(stored.normalTop, 50);
    // The right and bottom edges are stored as position plus size: 40 + 320 = 360 and 50 + 240 =
    // 290. QRect::right() would give 359, so using it here would shrink the window by a pixel with
    // each round trip.
    EXPECT_EQ(stored.normalRight, 360);
    EXPECT_EQ(stored.normalBottom, 290);

    QWidget again;
    settings.RestoreFormPlacement(QStringLiteral("TfrmOptions"), again);
    EXPECT_EQ(again.geometry(), QRect(40, 50, 320, 240));
    // Restoring sets geometry and state only; showing the window stays with the caller.
    EXPECT_FALSE(again.isVisible());
    EXPECT_FALSE(again.windowState() & Qt::WindowMaximized);
}

TEST(TkxIniFileForms, MaximisedFormsOpenMaximised)
{
    TkxIniFile settings(gRegistryRoot);
    WindowPlacement placement;
    placement.length = 44;
    placement.flags = WPF_RESTORETOMAXIMIZED;
    placement.normalLeft = 5;
    placement.normalTop = 6;
    placement.normalRight = 105;
    // The bottom edge 0 lies above the top edge 6, so the rectangle has no height and cannot be
    // used.
    placement.normalBottom = 0;  // no normal rectangle: the geometry stays
    ASSERT_TRUE(settings.WritePlacement(QStringLiteral("TfrmImages"), placement));
    QWidget form;
    form.setGeometry(1, 2, 30, 40);
    settings.RestoreFormPlacement(QStringLiteral("TfrmImages"), form);
    EXPECT_EQ(form.geometry(), QRect(1, 2, 30, 40));
    // The maximised state is taken over even though the rectangle was rejected.
    EXPECT_TRUE(form.windowState() & Qt::WindowMaximized);

    QWidget shown;
    shown.setGeometry(10, 10, 200, 100);
    shown.showMaximized();
    settings.SaveFormPlacement(QStringLiteral("Shown"), shown);
    WindowPlacement stored;
    ASSERT_TRUE(settings.ReadPlacement(QStringLiteral("Shown"), stored));
    // The state of a maximised widget is saved in the flags, the same field that the restore above
    // reads.
    EXPECT_EQ(stored.flags, WPF_RESTORETOMAXIMIZED);

    QWidget untouched;
    untouched.setGeometry(7, 7, 70, 70);
    // A name without a record is no error: the widget keeps the geometry it had.
    settings.RestoreFormPlacement(QStringLiteral("NeverSaved"), untouched);
    EXPECT_EQ(untouched.geometry(), QRect(7, 7, 70, 70));
}
