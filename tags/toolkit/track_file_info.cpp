/*
 * Keeps the file, audio and tag fields of a track record and fills them from the head of a file.
 * ReadFromFile clears the record, loads the start of the file into memory and passes it to the
 * virtual ParseBuffer, where a derived reader does the format's work. A file name that ends the
 * full path is kept as an offset into it, so path and name must change through the setters here,
 * which keep the two in step.
 */
#include "tags/toolkit/track_file_info.h"

#include "foundation/files/wide_paths.h"
#include "foundation/text/formatting.h"
#include "foundation/text/text_utils.h"
#include "tags/toolkit/byte_stream.h"

#include <array>
#include <memory>
#include <new>

namespace {

constexpr int64_t kMinimumFileSize = 1024;
constexpr int64_t kHeadReadSize = 512 * 1024;
constexpr int64_t kZeroTail = 4;  // parsers may peek a few bytes past the data

}  // namespace

void TFileInfo::Clear()
{
    fullPath_.Clear();
    fileName_.Clear();
    // The offset must be reset along with the path, or FileNameView would slice an empty path at
    // the old position.
    fileNameStart_ = kOwnFileName;
    FileSize = 0;
    CreationTime = 0;
    LastWriteTime = 0;
}

QString TFileInfo::FileName() const
{
    return fileNameStart_ == kOwnFileName ? fileName_.ToString() : SharedTail(FullPath(), fileNameStart_);
}

void TFileInfo::SetFolderAndName(const QString& folder, const QString& name)
{
    // The path is set first, because SetFileName looks for the name at its end.
    fullPath_ = JoinPath(folder, name);
    SetFileName(name);
}

void TFileInfo::SetFileName(const QString& name)
{
    const QStringView path = fullPath_.View();
    if (!name.isEmpty() && path.endsWith(name)) {
        fileName_.Clear();
        // For "/music/a.mp3" and "a.mp3" this is 12 - 5 = 7. An empty name takes the other branch
        // and is held as an empty text of its own.
        fileNameStart_ = static_cast<uint32_t>(path.size() - name.size());
    } else {
        fileName_ = name;
        fileNameStart_ = kOwnFileName;
    }
}

void TFileInfo::SetFullPath(const QString& path)
{
    // The name is fetched before the path changes, as it may exist merely as an offset into the
    // old path.
    const QString name = FileName();
    fullPath_ = path;
    SetFileName(name);
}

QString TFileInfo::GetFolderName() const
{
    return ParentFolderName(FullPath(), 1);
}

void TFileInfo::ReplacePathPart(const QString& oldFolder, const QString& newFolder)
{
    SetFullPath(RebasePath(FullPath(), oldFolder, newFolder));
}

void TAudioFileInfo::Clear()
{
    TFileInfo::Clear();
    DurationMs = 0;
    Bitrate = 0;
    Duration = 0;
    bitrateText_.Clear();
}

TTrackFileInfo::TTrackFileInfo()
{
    // A virtual call in a constructor does not reach a derived override, so a derived class has to
    // clear its own fields.
    TTrackFileInfo::Clear();
}

void TTrackFileInfo::Clear()
{
    TAudioFileInfo::Clear();
    Identified = false;
    TrackNumber = 0;
    Rating = 0;
    GenreIndex = 255;
    title_.Clear();
    artist_.Clear();
    album_.Clear();
    genreText_.Clear();
    comment_.Clear();
    trackText_.Clear();
    year_.Clear();
}

bool TTrackFileInfo::ParseBuffer(const unsigned char*, const unsigned char*)
{
    return false;
}

int64_t TTrackFileInfo::FindTagOffset(const unsigned char*, const unsigned char*)
{
    return -1;
}

bool TTrackFileInfo::ReadFromFile(const QString& fileName)
{
    Clear();
    try {
        TFileByteStream stream;
        if (!stream.Open(fileName))
            return false;
        // SetFullPath keeps the name, which Clear has just emptied, so FileName stays empty at
        // this point.
        SetFullPath(fileName);
        // The cast keeps the low 32 bits: 5 GiB is stored as 1,073,741,824. The size checks below
        // therefore use the stream's 64-bit size.
        FileSize = static_cast<uint32_t>(stream.Size());
        if (stream.Size() < kMinimumFileSize)
            return false;
        const int64_t wanted = std::min(stream.Size(), kHeadReadSize);
        // The trailing parentheses zero the whole buffer, which provides the zero bytes after the
        // data, also when the read comes up short.
        std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[wanted + kZeroTail]());
        if (!buffer)
            return false;
        const int64_t got = stream.ReadAt(0, buffer.get(), wanted);
        if (got < kMinimumFileSize)
            return false;
        // The end follows the bytes that arrived, not those asked for, so a short read is not
        // parsed beyond its data.
        return ParseBuffer(buffer.get(), buffer.get() + got);
    } catch (...) {
        // An exception from the parser or an allocation becomes a plain failure; fields set before
        // it keep their values.
        return false;
    }
}

void TTrackFileInfo::SetTrackNumber(int number)
{
    TrackNumber = number;
    trackText_ = FormatTrackNumber(number);
}

QString TTrackFileInfo::GetTrackText()
{
    // This overwrites a text stored by SetTrackText: "3/12" with TrackNumber 3 becomes "03".
    trackText_ = FormatTrackNumber(TrackNumber);
    return TrackText();
}

namespace {
QString formattedTrackNumber(int number)
{
    if (number >= 100)
        return QString::number(number);
    // Widening to 64 bits before negating keeps the lowest int from overflowing. For -5 the digits
    // "5" are padded to "05" and then get the sign.
    QString digits = QString::number(number < 0 ? -int64_t(number) : int64_t(number));
    if (digits.size() < 2)
        digits.prepend(u'0');
    return number < 0 ? u'-' + digits : digits;
}
}  // namespace

QString TTrackFileInfo::FormatTrackNumber(int number)
{
    // Every song holds its track text: the usual numbers share theirs.
    constexpr int kShared = 200;
    // The table for 0 to 199 is built once, on the first call, and the language makes that
    // initialization thread-safe. Copies of a QString share its characters.
    static const std::array<QString, kShared> texts = [] {
        std::array<QString, kShared> made;
        for (int i = 0; i < kShared; ++i)
            made[i] = formattedTrackNumber(i);
        return made;
    }();
    return number >= 0 && number < kShared ? texts[size_t(number)] : formattedTrackNumber(number);
}

QString TTrackFileInfo::GetNumberedTitle() const
{
    return TrackText() + u' ' + Title();
}

QString TTrackFileInfo::GetArtistAlbumText() const
{
    return Artist() + QStringLiteral(" - ") + Album();
}

int TTrackFileInfo::ParseTrackText() const
{
    return TextToIntDef(TrackText(), 0, true);
}

int TTrackFileInfo::GetYearNumber() const
{
    const QString year = Year();
    if (year.isEmpty())
        return 0;
    const int number = TextToIntDef(year, 0, true);
    if (number != 0)
        return number;
    // When the whole text gives 0, the part before the first dash is tried: "1999-05-01" leaves
    // "1999". A leading dash leaves an empty text and so 0.
    const qsizetype dash = year.indexOf(u'-');
    return dash >= 0 ? TextToIntDef(year.left(dash), 0, true) : 0;
}

void TTrackFileInfo::SetBitrate(uint32_t bitrate)
{
    // An unchanged number leaves the text alone, so "v192" survives when 192 is set again.
    if (bitrate == Bitrate)
        return;
    Bitrate = bitrate;
    SetBitrateText(SharedNumberText(bitrate));
}

QString TTrackFileInfo::GetGenreField() const
{
    // A freshly cleared record gives "255" here, not an empty text.
    return genreText_.IsEmpty() ? QString::number(GenreIndex) : GenreText();
}

bool TTrackFileInfo::SameAudioProperties(const TTrackFileInfo& other)
{
    SetBitrateText(other.BitrateText());
    return Duration == other.Duration && Bitrate == other.Bitrate && FileSize == other.FileSize;
}
