/*
 * Exercises the plain functions that turn hotkey scheme text into a binding table and back, find
 * the function bound to a key, and choose the folder and file a scheme comes from. A
 * THotkeyBindings holds two int slots per function, indexed by the function's place in the table;
 * a slot of 0 means unbound, and other values combine modifier bits with a key code. Parsing fills
 * that table from lines, the writer emits it as "##" numbers, and the lookup searches it. The
 * tests share only constants; those that write files use a temporary folder of their own.
 */
#include "theater/window/keys/hotkey_scheme.h"

#include "platform/vcl/hot_key_manager.h"
#include "platform/vcl/virtual_keys.h"
#include "tests/support/build_paths.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// Key schemes: the function table, the line rules of the reader (case, "##" values, the second
// slot, skipped lines), the written form read back, and the schemes the program delivers.

namespace {

// Worth 49152, from 16384 for Ctrl and 32768 for Alt; the "##" numbers expected below are this sum
// plus a key code.
constexpr int kCtrlAlt = vcl::HK_CTRL | vcl::HK_ALT;
// Looked up before main runs. Both names must stay in the function table, since an unknown one
// gives -1, which the tests would then use as an index.
const int kPlay = HotkeyFunctionIndex(QStringLiteral("play"));
const int kNext = HotkeyFunctionIndex(QStringLiteral("next track"));

TEST(HotkeyFunctions, KeysAreFoundInAnyCaseAndUnknownKeysAreNot)
{
    EXPECT_EQ(HotkeyFunctionIndex(QStringLiteral("play")), 0);
    EXPECT_EQ(HotkeyFunctionIndex(QStringLiteral("Song Rating 5")), 32);
    EXPECT_EQ(HotkeyFunctionIndex(QStringLiteral("TOGGLE AUTOAMP")), 57);
    EXPECT_EQ(HotkeyFunctionIndex(QStringLiteral("track 10")), 18);
    // The lookup ignores case but does not trim, so one trailing space makes the key unknown.
    EXPECT_EQ(HotkeyFunctionIndex(QStringLiteral("play ")), -1);
    EXPECT_EQ(HotkeyFunctionIndex(QString()), -1);
}

TEST(HotkeySchemeReader, TextInAnyCaseAndHashValuesGiveTheSameBinding)
{
    // The five spellings must agree: 16464 is 16384 for Ctrl plus 80 for 'P'. The last ends in a
    // carriage return, as lines of a CRLF file do once split at the newline.
    for (const char* line :
         {"play=ctrl+p", "PLAY=CTRL+P", "Play= Ctrl + P ", "play=##16464", "play=##16464\r"}) {
        const THotkeyBindings b = ParseHotkeyScheme(line);
        EXPECT_EQ(b[kPlay][0], vcl::HK_CTRL | 'P') << line;
        EXPECT_EQ(b[kPlay][1], 0) << line;
    }
}

TEST(HotkeySchemeReader, ConsecutiveLinesFillTheSecondSlotAndLaterOnesOverwrite)
{
    // Three lines in a row: the third overwrites the second slot.
    THotkeyBindings b = ParseHotkeyScheme("play=Ctrl+Alt+1\nplay=Ctrl+Alt+2\nplay=Ctrl+Alt+3\n");
    EXPECT_EQ(b[kPlay][0], kCtrlAlt | '1');
    EXPECT_EQ(b[kPlay][1], kCtrlAlt | '3');
    // The same function again after another one takes the first slot anew.
    b = ParseHotkeyScheme("play=Ctrl+Alt+1\nnext track=Ctrl+Alt+N\nplay=Ctrl+Alt+2\n");
    // The "next track" line ends the run, so the later "play" line replaces Ctrl+Alt+1 instead of
    // joining it in the second slot.
    EXPECT_EQ(b[kPlay][0], kCtrlAlt | '2');
    EXPECT_EQ(b[kPlay][1], 0);
    EXPECT_EQ(b[kNext][0], kCtrlAlt | 'N');
}

TEST(HotkeySchemeReader, BadLinesAreSkippedAndDoNotCountAsThePreviousLine)
{
    const THotkeyBindings b = ParseHotkeyScheme("play=Ctrl+Alt+1\n"
                                                "no equals sign\n"
                                                "unknown=Ctrl+Alt+U\n"
                                                "play=Ctrl+Nonsense\n"
                                                "play=##0\n"
                                                "play=##\n"
                                                "play=Ctrl+Alt+2\n"
                                                "next track=\n");
    // The skipped lines between them leave the two "play" lines consecutive.
    EXPECT_EQ(b[kPlay][0], kCtrlAlt | '1');
    // Had the unknown function's line ended the run, Ctrl+Alt+2 would have gone to the first slot
    // and replaced Ctrl+Alt+1.
    EXPECT_EQ(b[kPlay][1], kCtrlAlt | '2');
    for (int f = 0; f < kHotkeyFunctionCount; ++f)
        if (f != kPlay) {
            // This also covers "next track=" with its empty value, which must leave that function
            // unbound.
            EXPECT_EQ(b[f], (std::array<int, 2> {0, 0})) << kHotkeyFunctionKeys[f];
        }
}

TEST(HotkeySchemeWriter, WritesHashLinesThatReadBackToTheSameBindings)
{
    THotkeyBindings b {};
    b[kPlay] = {kCtrlAlt | 'P', 0};
    b[kNext] = {kCtrlAlt | vcl::VK_RIGHT, vcl::VK_MEDIA_NEXT_TRACK};
    b[57] = {0, vcl::HK_WIN | vcl::VK_F1};  // only a second binding: written, read back first
    // Lines come in table order, one per filled slot, with nothing for a 0. For example 49191 is
    // 49152 plus 39 for Right, and 65648 is 65536 for Win plus 112 for F1.
    EXPECT_EQ(HotkeySchemeText(b),
              QByteArray("play=##49232\n"
                         "next track=##49191\n"
                         "next track=##176\n"
                         "toggle autoamp=##65648\n"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Custom.txt"));
    ASSERT_TRUE(WriteHotkeyScheme(path, b));
    const auto back = ReadHotkeyScheme(path);
    // Must stop the test on failure, because the optional is dereferenced below.
    ASSERT_TRUE(back.has_value());
    THotkeyBindings expected = b;
    // The text does not record slot numbers, so a lone second binding returns in the first slot; a
    // round trip keeps the keys but not always their position.
    expected[57] = {vcl::HK_WIN | vcl::VK_F1, 0};
    EXPECT_EQ(*back, expected);
    EXPECT_FALSE(ReadHotkeyScheme(dir.filePath(QStringLiteral("Missing.txt"))).has_value());
}

TEST(HotkeyBindings, TheFirstFunctionInTableOrderWinsAndZeroFindsNothing)
{
    THotkeyBindings b {};
    // The key sits in the second slot here and in the first slot of function 40, so a search
    // through all first slots before the second ones would wrongly give 40.
    b[kNext] = {0, kCtrlAlt | 'X'};
    b[40] = {kCtrlAlt | 'X', 0};
    EXPECT_EQ(FindHotkeyFunction(b, kCtrlAlt | 'X'), kNext);
    EXPECT_EQ(FindHotkeyFunction(b, kCtrlAlt | 'Y'), -1);
    // Unbound slots hold 0, so a plain comparison would match the empty "play" entry and return 0
    // instead of -1.
    EXPECT_EQ(FindHotkeyFunction(b, 0), -1);
}

TEST(HotkeySchemeFolders, KeysAndShortcutsLieInTheProgramFolder)
{
    EXPECT_EQ(GlobalKeySchemeFolder(QStringLiteral("/opt/zv")), QStringLiteral("/opt/zv/Keys"));
    // A trailing slash on the program folder must not double the separator.
    EXPECT_EQ(ShortcutSchemeFolder(QStringLiteral("/opt/zv/")), QStringLiteral("/opt/zv/Keys/Shortcuts"));
}

TEST(HotkeySchemeFolders, TheUsersSchemesAlwaysGoToTheDataFolder)
{
    // Even a program folder the user could write to is the program's: an installed one is
    // not writable, and one user's edits are not another's.
    for (const bool shortcuts : {false, true}) {
        const TKeySchemeFolders folders = KeySchemeFolders(
            QStringLiteral("/opt/zv"), QStringLiteral("/home/u/.local/share/Zorvane"), shortcuts);
        const QString tail = shortcuts ? QStringLiteral("/Keys/Shortcuts") : QStringLiteral("/Keys");
        EXPECT_EQ(folders.Delivered, QStringLiteral("/opt/zv") + tail);
        EXPECT_EQ(folders.Writable, QStringLiteral("/home/u/.local/share/Zorvane") + tail);
    }
}

TEST(HotkeySchemeFolders, TheUsersOwnSchemeWinsAndTheDeliveredOnesStayReadable)
{
    QTemporaryDir dir;
    const TKeySchemeFolders folders {dir.filePath(QStringLiteral("program/Keys")),
                                     dir.filePath(QStringLiteral("data/Keys"))};
    zv::test::writeAll(folders.Delivered + QStringLiteral("/Zorvane.txt"), "mute/unmute=0\n");
    // Custom exists in both folders, so the result below shows precedence and not merely which
    // file is present.
    zv::test::writeAll(folders.Delivered + QStringLiteral("/Custom.txt"), "");
    zv::test::writeAll(folders.Writable + QStringLiteral("/Custom.txt"), "mute/unmute=M\n");
    EXPECT_EQ(KeySchemeFile(folders, QStringLiteral("Zorvane")),
              folders.Delivered + QStringLiteral("/Zorvane.txt"));
    EXPECT_EQ(KeySchemeFile(folders, QStringLiteral("Custom")),
              folders.Writable + QStringLiteral("/Custom.txt"));
    // A name found in neither folder still gives a path, in the writable folder, so getting a path
    // does not prove that the file exists.
    EXPECT_EQ(KeySchemeFile(folders, QStringLiteral("New")), folders.Writable + QStringLiteral("/New.txt"));
}

// Every line of every delivered scheme binds a key, so a key name the reader does not know
// cannot slip into a file unnoticed.
TEST(DeliveredHotkeySchemes, EveryLineBindsAKey)
{
    const QDir keys(zv::test::sourcePath("resources/keys"));
    // The names are listed by hand, not read from the folder, so a newly delivered scheme is
    // checked only once it is added here.
    const QStringList expected {QStringLiteral("Custom.txt"),
                                QStringLiteral("Shortcuts/Custom.txt"),
                                QStringLiteral("Shortcuts/Zorvane.txt"),
                                QStringLiteral("Winamp.txt"),
                                QStringLiteral("Zorvane - Ctrl-Alt.txt"),
                                QStringLiteral("Zorvane - Ctrl-Shift.txt"),
                                QStringLiteral("Zorvane.txt")};
    for (const QString& name : expected) {
        QFile file(keys.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray text = file.readAll();
        const THotkeyBindings all = ParseHotkeyScheme(text);
        int bound = 0;
        for (const auto& slots : all)
            bound += (slots[0] != 0) + (slots[1] != 0);
        // Equality needs each line to end in a newline and fill a slot of its own. Three lines
        // with one unknown key name give 2 against 3; a blank line or a third line in a row for
        // one function fails too.
        EXPECT_EQ(bound, text.count('\n')) << name.toStdString();
        // An empty file passes the comparison above as 0 against 0, which is allowed only for the
        // Custom schemes.
        if (!name.contains(QLatin1StringView("Custom"))) {
            EXPECT_GT(bound, 0) << name.toStdString();
        }
    }
    // The wizard's description of the Zorvane scheme.
    QFile zorvane(keys.filePath(QStringLiteral("Zorvane.txt")));
    ASSERT_TRUE(zorvane.open(QIODevice::ReadOnly));
    const THotkeyBindings z = ParseHotkeyScheme(zorvane.readAll());
    // Only the first slot is compared, so this key must stay on the earlier line if the file gives
    // the function two.
    EXPECT_EQ(z[kNext][0], kCtrlAlt | vcl::VK_RIGHT);
    EXPECT_EQ(z[HotkeyFunctionIndex(QStringLiteral("volume up"))][0], kCtrlAlt | vcl::VK_ADD);
}

}  // namespace
