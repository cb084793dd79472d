/*
 * Exercises the memory and file streams and the handle functions, with files below the test
 * environment's root. Failure shows in several ways that callers must tell apart. Read and Write
 * return a smaller count, while the file stream constructors, ReadBuffer and SeekAndRead raise.
 * Loading or saving a TMemoryStreamW logs a line and returns false, and opening a bare handle
 * returns INVALID_HANDLE_VALUE.
 */
#include "foundation/files/streams.h"
#include "foundation/text/log.h"
#include "tests/support/files.h"
#include "tests/support/temp_env.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <sys/stat.h>

namespace {

QString underRoot(const char* name)
{
    return zv::test::TempEnv::root() + QLatin1Char('/') + QString::fromUtf8(name);
}

using zv::test::readFile;

using zv::test::writeAll;

QStringList logLines(const QString& path)
{
    // The log can also hold lines of a single blank, which are dropped so that the tests count
    // messages.
    QStringList lines = QString::fromUtf8(readFile(path)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    lines.removeAll(QStringLiteral(" "));
    return lines;
}

TEST(MemoryStream, GrowsInStepsOf8192)
{
    TMemoryStream stream;
    EXPECT_EQ(stream.Capacity(), 0);
    stream.SetSize(10000);
    // Capacity is the size rounded up to a multiple of 8192: 10000 bytes need two steps, 16384. An
    // exact multiple gets no extra step, as 8192 below shows, and shrinking gives capacity back.
    EXPECT_EQ(stream.Capacity(), 16384);
    TMemoryStreamW wide;
    const QByteArray bytes(10000, 'x');
    wide.WriteBuffer(bytes.constData(), bytes.size());
    EXPECT_EQ(wide.Capacity(), 16384);
    EXPECT_EQ(wide.Size(), 10000);
    wide.SetSize(8192);
    EXPECT_EQ(wide.Capacity(), 8192);
    wide.Clear();
    EXPECT_EQ(wide.Capacity(), 0);
    EXPECT_EQ(wide.Memory(), nullptr);
}

TEST(MemoryStream, ReadWriteSeek)
{
    TMemoryStream stream;
    stream.WriteBuffer("hello", 5);
    EXPECT_EQ(stream.Position(), 5);
    EXPECT_EQ(stream.Seek(-2, TSeekOrigin::soEnd), 3);
    char buffer[8] = {};
    EXPECT_EQ(stream.Read(buffer, 8), 2);
    EXPECT_EQ(QByteArray(buffer, 2), QByteArray("lo"));
    EXPECT_EQ(stream.Read(buffer, 8), 0);
    // Read reports the end by returning 0; ReadBuffer has to deliver the full count or raises.
    EXPECT_THROW(stream.ReadBuffer(buffer, 1), EReadError);
    // Writing past the end fills the gap with zeros.
    stream.SetPosition(7);
    // The content ends after five bytes, so offsets 5 and 6 become zero and the size grows to 8.
    stream.WriteBuffer("!", 1);
    EXPECT_EQ(QByteArray(stream.Memory(), int(stream.Size())), QByteArray("hello\0\0!", 8));
    // A negative position can be set, but reading and writing there transfer nothing.
    stream.SetPosition(-1);
    EXPECT_EQ(stream.Read(buffer, 1), 0);
    EXPECT_EQ(stream.Write("x", 1), 0);
}

TEST(FileStreamW, CreateOpenAndErrors)
{
    const QString path = underRoot("Ünïcödé ♫ 日本.bin");
    {
        // The block closes the stream before the file is read back.
        TFileStreamW out(path, fmCreate);
        out.WriteBuffer("0123456789", 10);
        EXPECT_EQ(out.Size(), 10);
        EXPECT_EQ(out.Position(), 10);
    }
    EXPECT_EQ(readFile(path), QByteArray("0123456789"));
    {
        TFileStreamW in(path, fmOpenRead | fmShareDenyWrite);
        char buffer[4] = {};
        EXPECT_EQ(in.Seek(6, TSeekOrigin::soBeginning), 6);
        EXPECT_EQ(in.Read(buffer, 4), 4);
        EXPECT_EQ(QByteArray(buffer, 4), QByteArray("6789"));
        EXPECT_EQ(in.Read(buffer, 4), 0);
        EXPECT_EQ(in.Write("x", 1), 0);  // opened for reading only
    }
    {
        TFileStreamW truncated(path, fmCreate);  // an existing file is truncated
    }
    EXPECT_EQ(readFile(path), QByteArray());

    const QString missing = underRoot("missing ♫.bin");
    try {
        TFileStreamW in(missing, fmOpenRead | fmShareDenyWrite);
        FAIL() << "opened a missing file";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot open file ") + missing);
    }
    EXPECT_THROW(TFileStreamW(underRoot("no/such/folder/x"), fmCreate), EFCreateError);
    EXPECT_THROW(TFileStreamW(path, 0x3), EFOpenError);  // not a valid mode
    // A folder is refused too, though the system itself would open one for reading.
    EXPECT_THROW(TFileStreamW(zv::test::TempEnv::root(), fmOpenRead), EFOpenError);
}

TEST(FileStreamW, SetSizeGrowsAndCuts)
{
    const QString path = underRoot("sized.bin");
    TFileStreamW stream(path, fmCreate);
    stream.WriteBuffer("abcdef", 6);
    stream.SetSize(3);
    EXPECT_EQ(stream.Size(), 3);
    stream.SetSize(5);
    // The bytes gained by growing are zeros. The stream is still open here, so its changes have to
    // reach the file without waiting for the close.
    EXPECT_EQ(readFile(path), QByteArray("abc\0\0", 5));
    EXPECT_THROW(stream.SetSize(-1), EOSError);
}

TEST(MemoryStreamW, LoadAndSaveByWideName)
{
    const QString path = underRoot("Ἀθῆναι.dat");
    // The length is given because the content starts with a zero byte, which would end a plain C
    // string.
    writeAll(path, QByteArray("\x00\x01payload", 9));
    TMemoryStreamW stream;
    ASSERT_TRUE(stream.LoadFromFileW(path));
    EXPECT_EQ(QByteArray(stream.Memory(), int(stream.Size())), QByteArray("\x00\x01payload", 9));
    EXPECT_EQ(stream.Position(), 0);

    const QString copy = underRoot("cöpy.dat");
    ASSERT_TRUE(stream.SaveToFileW(copy));
    EXPECT_EQ(readFile(copy), QByteArray("\x00\x01payload", 9));
}

TEST(MemoryStreamW, LoadFailureLogsOneLineAndKeepsContent)
{
    const QString log = underRoot("streams-log.txt");
    ASSERT_TRUE(OpenLog(log));
    TMemoryStreamW stream;
    stream.WriteBuffer("keep", 4);
    const QString missing = underRoot("missing.dat");
    EXPECT_FALSE(stream.LoadFromFileW(missing));
    // The old content survives, so a failed open must not have touched the buffer.
    EXPECT_EQ(QByteArray(stream.Memory(), int(stream.Size())), QByteArray("keep"));
    EXPECT_FALSE(stream.SaveToFileW(underRoot("no/such/folder/x.dat")));
    CloseLog();
    const QStringList lines = logLines(log);
    ASSERT_EQ(lines.size(), 2);
    // The path appears twice, once from the exception's message and once from the text about
    // loading. endsWith leaves room for what the log puts in front.
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("ERROR: Exception +Cannot open file ") + missing
                                  + QStringLiteral(" while trying to load stream:") + missing))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral(" while trying to save stream:"))) << lines[1].toStdString();
}

TEST(FileHandles, SeekAndRead)
{
    const QString path = underRoot("short.bin");
    writeAll(path, QByteArray("0123456789"));
    const THandle handle = OpenFileW(path, fmOpenRead | fmShareDenyNone);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    char buffer[6] = {'x', 'x', 'x', 'x', 'x', 'x'};
    // The last argument picks the place: negative counts from the end, positive from the start,
    // and 0 stays at the pointer. Here -3 in ten bytes starts at offset 7.
    EXPECT_EQ(SeekAndRead(handle, buffer, 3, -3), 3);
    EXPECT_EQ(QByteArray(buffer, 3), QByteArray("789"));
    EXPECT_EQ(SeekAndRead(handle, buffer, 2, 2), 2);
    EXPECT_EQ(GetFilePointerPos(handle), 4);
    EXPECT_EQ(SeekAndRead(handle, buffer, 2, 0), 2);  // reads where the pointer stands
    EXPECT_EQ(QByteArray(buffer, 2), QByteArray("45"));
    // At the end: a short read is no error and leaves the rest of the buffer alone.
    std::fill(std::begin(buffer), std::end(buffer), 'x');
    EXPECT_EQ(SeekAndRead(handle, buffer, 6, 8), 2);
    EXPECT_EQ(QByteArray(buffer, 6), QByteArray("89xxxx"));
    try {
        // 128 back from the end of ten bytes lies before the start, so the seek raises instead of
        // settling for offset 0.
        SeekAndRead(handle, buffer, 6, -128);
        FAIL() << "seeked before the start";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Error seeking in file");
    }
    FileCloseW(handle);
    EXPECT_THROW(GetFilePointerPos(INVALID_HANDLE_VALUE), std::runtime_error);
    EXPECT_THROW(SeekAndRead(INVALID_HANDLE_VALUE, buffer, 1, 0), std::runtime_error);
}

TEST(FileHandles, ModesAndOpening)
{
    EXPECT_TRUE(IsValidFileMode(fmOpenRead | fmShareDenyWrite));
    EXPECT_TRUE(IsValidFileMode(fmOpenReadWrite | fmShareDenyNone));
    EXPECT_FALSE(IsValidFileMode(0x3));
    EXPECT_FALSE(IsValidFileMode(0x50));
    EXPECT_FALSE(IsValidFileMode(0x100));

    const QString path = underRoot("opened.bin");
    // The last argument allows creating the file: without it a missing file is an error, and even
    // with it an empty name is refused.
    EXPECT_EQ(FileOpenW(path, fmOpenRead, false), INVALID_HANDLE_VALUE);
    EXPECT_EQ(FileOpenW(QString(), fmOpenRead, true), INVALID_HANDLE_VALUE);
    const THandle created = FileOpenW(path, fmOpenReadWrite, true);
    ASSERT_NE(created, INVALID_HANDLE_VALUE);
    FileCloseW(created);
    EXPECT_TRUE(CanOpenFile(path, false));
    EXPECT_TRUE(CanOpenFile(path, true));
    EXPECT_FALSE(CanOpenFile(underRoot("missing"), false));
    EXPECT_FALSE(CanOpenFile(zv::test::TempEnv::root(), false));

    // A pipe named like a music file is refused at once instead of blocking the reader.
    const QString fifo = underRoot("pipe.mp3");
    // Opening a pipe for reading normally blocks until a writer comes, and none does here, so a
    // plain open would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_EQ(OpenFileW(fifo, fmOpenRead), INVALID_HANDLE_VALUE);
    EXPECT_THROW(TFileStreamW(fifo, fmOpenRead | fmShareDenyWrite), EFOpenError);
}

TEST(FileHandles, WholeFilesAndParts)
{
    qint64 size = -1;
    const QString empty = underRoot("empty.txt");
    writeAll(empty, QByteArray());
    // An empty file gives null just like a missing one, so null alone does not mean that the read
    // failed.
    EXPECT_EQ(ReadWholeFile(empty, size), nullptr);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(ReadWholeFile(underRoot("missing.txt"), size), nullptr);

    const QString path = underRoot("text.txt");
    writeAll(path, QByteArray("abcdef"));
    auto whole = ReadWholeFile(path, size);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(size, 6);
    // Zero bytes follow the six of the file, so the buffer can be used as a terminated text. The
    // comparison covers four of them.
    EXPECT_EQ(QByteArray(whole.get(), 10), QByteArray("abcdef\0\0\0\0", 10));

    qint64 read = -1;
    auto part = ReadFilePart(path, 4, 0, 10, read);
    ASSERT_NE(part, nullptr);
    // Ten bytes are asked for at offset 4 of six, so two are read and zeros follow them.
    EXPECT_EQ(read, 2);
    EXPECT_EQ(QByteArray(part.get(), 6), QByteArray("ef\0\0\0\0", 6));
    part = ReadFilePart(path, 1, 6, 2, read);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(QByteArray(part.get(), int(read)), QByteArray("bc"));
    // Offset 6 is the end of the file: nothing to read gives null and a count of 0.
    EXPECT_EQ(ReadFilePart(path, 6, 0, 2, read), nullptr);
    EXPECT_EQ(read, 0);
}

}  // namespace
