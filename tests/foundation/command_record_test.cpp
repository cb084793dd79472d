/*
 * Checks the fixed-size record that carries a command in a WM_COPYDATA message: number and text
 * fields at set byte offsets, and the reader that takes a record out of such a message. The tests
 * write through the typed setters and look at raw bytes, or plant raw bytes and read through the
 * typed getters, so both directions are held to one layout. The reader's size check and its log
 * line come last.
 */
#include "foundation/process/command_record.h"
#include "foundation/text/log.h"
#include "tests/support/files.h"
#include "tests/support/temp_env.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(CommandRecord, FieldsSitAtTheirOffsetsLittleEndian)
{
    TCommandRecord r;
    r.SetInt32(TCommandRecord::kRating, -2);
    r.SetText(TCommandRecord::kRootFolder, QStringLiteral("/music"));
    // -2 is FE FF FF FF in memory, so the low byte stands at 24 and the high byte at 27.
    EXPECT_EQ(static_cast<unsigned char>(r.data()[24]), 0xFE);
    EXPECT_EQ(static_cast<unsigned char>(r.data()[27]), 0xFF);
    EXPECT_EQ(r.Int32(TCommandRecord::kRating), -2);
    EXPECT_EQ(r.data()[3200], '/');
    EXPECT_EQ(r.data()[3206], '\0');
    EXPECT_EQ(r.Text(TCommandRecord::kRootFolder), QStringLiteral("/music"));
    EXPECT_EQ(r.Text(TCommandRecord::kFolderToOpen), QString());
}

TEST(CommandRecord, LongTextIsCutAtACharacterBoundaryAndStaysTerminated)
{
    TCommandRecord r;
    // 4095 letters and a two-byte character: the field holds 4096 bytes of text, which would
    // split the character, so it is left out whole.
    const QString text = QString(4095, QLatin1Char('a')) + QStringLiteral("\u00e9x");
    r.SetText(TCommandRecord::kFolderToOpen, text);
    EXPECT_EQ(r.Text(TCommandRecord::kFolderToOpen), QString(4095, QLatin1Char('a')));
    // The field starts at 7297 and the next at 11394, so 7297 + 4096 = 11393 is its last byte,
    // kept for the terminator.
    EXPECT_EQ(r.data()[7297 + 4096], '\0');
    EXPECT_EQ(r.data()[11394], '\0');  // the next field is untouched

    r.SetText(TCommandRecord::kFileToSelect, QString(5000, QLatin1Char('b')));
    // This last field runs from 11394 to 15492, which is 4098 bytes: 4097 letters and the
    // terminator.
    EXPECT_EQ(r.Text(TCommandRecord::kFileToSelect).size(), 4097);
    EXPECT_EQ(r.data()[TCommandRecord::kSize - 1], '\0');

    // A shorter text overwrites a longer one completely.
    r.SetText(TCommandRecord::kFileToSelect, QStringLiteral("c"));
    EXPECT_EQ(r.data()[11394 + 2], '\0');
}

TEST(CommandRecord, PeerRecordWithoutTerminatorReadsOnlyItsField)
{
    TCommandRecord r;
    std::memset(r.data() + 40, 'k', 64);  // album key filled to its end
    r.SetText(TCommandRecord::kSongTitle, QStringLiteral("title"));
    EXPECT_EQ(r.Text(TCommandRecord::kAlbumKey), QString(64, QLatin1Char('k')));
}

TEST(CommandRecord, RecordOfTheWrongSizeIsRefusedAndLogged)
{
    const QString log = zv::test::TempEnv::root() + QStringLiteral("/Logfile.txt");
    ASSERT_TRUE(OpenLog(log));
    TCommandRecord out;
    out.SetInt32(TCommandRecord::kVolume, 50);
    for (const std::uint32_t size : {0u, 100u, 15491u, 15493u}) {
        // One byte more than the stated size, so even the case of 0 has real storage behind its
        // pointer.
        QByteArray bytes(static_cast<qsizetype>(size) + 1, 'x');
        win::COPYDATASTRUCT cds;
        cds.cbData = size;
        cds.lpData = bytes.constData();
        EXPECT_FALSE(ReadCommandRecord(&cds, out)) << size;
    }
    EXPECT_FALSE(ReadCommandRecord(nullptr, out));
    // A refused message leaves the caller's record as it was.
    EXPECT_EQ(out.Int32(TCommandRecord::kVolume), 50);
    CloseLog();
    EXPECT_TRUE(zv::test::readFile(log).contains(
        "Warning: WM_COPYDATA refused: 100 bytes where a command record has 15492"));

    QByteArray whole(TCommandRecord::kSize, '\0');
    whole[28] = 7;
    win::COPYDATASTRUCT cds;
    cds.cbData = TCommandRecord::kSize;
    cds.lpData = whole.constData();
    EXPECT_TRUE(ReadCommandRecord(&cds, out));
    EXPECT_EQ(out.Int32(TCommandRecord::kVolume), 7);
}

}  // namespace
