/*
 * Builds small MP3 files with known tags and audio, lists them as rows and lets a saver work on
 * them with a fake player and no real waiting. AddFile writes a file, reads its tags back into a
 * row and keeps the audio bytes; Edit then marks a change, WaitForSaves drains the queue, and
 * AudioOf gives the bytes to look for in the saved file.
 */
#include "tests/studio/editing/save_fixture.h"
#include "tests/support/event_pump.h"

#include "studio/rows/studio_rows.h"

#include <QFile>

namespace savefix {

QByteArray AudioFrames(int seed)
{
    QByteArray bytes;
    for (int i = 0; i < 20; ++i) {
        QByteArray frame(417, '\0');
        frame[0] = '\xFF';
        frame[1] = '\xFB';
        frame[2] = '\x90';
        frame[3] = '\x00';
        // The mask keeps filler below 0x80, so the 0xFF that starts a frame header can't occur
        // inside a frame.
        for (int j = 4; j < frame.size(); ++j)
            frame[j] = static_cast<char>((seed * 31 + i * 7 + j) & 0x7F);
        bytes += frame;
    }
    return bytes;
}

QByteArray Mp3Bytes(const QByteArray& audio, const QByteArray& title, const QByteArray& artist,
                    const QByteArray& album)
{
    if (title.isEmpty() && artist.isEmpty() && album.isEmpty())
        return audio;
    QByteArray v1("TAG");
    // Each text takes exactly 30 bytes, padded with zeros or cut. With "TAG", year, comment and
    // genre that makes 3 + 90 + 4 + 30 + 1 = 128, the fixed size of the record.
    for (const QByteArray& field : {title, artist, album})
        v1 += field.leftJustified(30, '\0', true);
    v1 += QByteArray("2001") + QByteArray(30, '\0') + QByteArray(1, '\x11');
    return audio + v1;
}

QByteArray Id3v2Bytes(const QByteArray& title, const QByteArray& artist)
{
    QByteArray body;
    for (const auto& [id, text] : {std::pair {"TIT2", title}, std::pair {"TPE1", artist}}) {
        // The leading zero byte declares the text as Latin-1 and counts towards the frame's size:
        // "Song" gives 5.
        const QByteArray data = '\0' + text;
        const auto size = static_cast<uint32_t>(data.size());
        body += QByteArray(id) + char(size >> 24) + char((size >> 16) & 0xFF) + char((size >> 8) & 0xFF)
            + char(size & 0xFF) + QByteArray(2, '\0') + data;
    }
    body += QByteArray(256, '\0');
    const auto size = static_cast<uint32_t>(body.size());
    // The tag size has 7 bits per byte, unlike the frame sizes above. "Song" and "Old 1" make a
    // body of 15 + 16 + 256 = 287 bytes, stored as 0, 0, 2, 31. The explicit length 6 is needed
    // because the literal contains zeros.
    return QByteArray("ID3\x03\0\0", 6) + char((size >> 21) & 0x7F) + char((size >> 14) & 0x7F)
        + char((size >> 7) & 0x7F) + char(size & 0x7F) + body;
}

TMP3Tag ReadTags(const QString& path)
{
    TMP3Tag tag;
    tag.LoadFromFile(path);
    return tag;
}

}  // namespace savefix

void TFakePlayer::Stop()
{
    // Runs while Stopped is still unset, so the test's step sees the player as it was before the
    // stop. Polls restarts afterwards, so StopsAfterPolls counts from here.
    if (OnStop)
        OnStop();
    Stopped = true;
    Polls = 0;
}

// Saver is handed the other members, so they must stay declared before it.
TSaveFixture::TSaveFixture() : Window(Rows), Saver(Rows.Rows, Rows.List, Window, &Player)
{
    Window.Folder = Dir.path();
    Saver.Sleep = [](int) {};
}

TFileRow& TSaveFixture::AddFile(const QString& name, const QByteArray& title, const QByteArray& artist,
                                const QByteArray& album)
{
    // The seed is the file's place in order of creation, starting at 1.
    const QByteArray audio = savefix::AudioFrames(static_cast<int>(audio_.size()) + 1);
    audio_.emplace_back(name, audio);
    QFile file(PathOf(name));
    if (file.open(QIODevice::WriteOnly))
        file.write(savefix::Mp3Bytes(audio, title, artist, album));
    file.close();
    auto row = std::make_unique<TFileRow>();
    row->Id = nextId_++;
    row->FullPath = PathOf(name);
    row->Tag = std::make_unique<TMP3Tag>();
    row->Tag->LoadFromFile(row->FullPath);
    TFileRow& added = Rows.List.Add(std::move(row));
    TStudioRows::TagToRow(added);
    Rows.Rows.RefreshRow(added, false, kKeepNothing);
    return added;
}

void TSaveFixture::Edit(TFileRow& row, int column, const QString& text)
{
    row.Texts[static_cast<size_t>(column)] = text;
    // A column without a matching row field gets no mark here; comment and file name have bits of
    // their own below.
    for (const TRowField f : kRowFields) {
        if (FieldColumn(f) == column)
            row.State |= FixedBit(f) | SummaryBit(f);
    }
    if (column == kColComment)
        row.State |= kCommentFixedBit;
    if (column == kColFileName)
        row.State |= kFileNameBit;
}

bool TSaveFixture::WaitForSaves()
{
    return zv::test::pumpUntil([this] { return Saver.PendingCount() == 0; });
}

QByteArray TSaveFixture::AudioOf(const QString& name) const
{
    for (const auto& [n, audio] : audio_) {
        if (n == name)
            return audio;
    }
    // An unknown name gives an empty array, which a search would find in any file.
    return {};
}
