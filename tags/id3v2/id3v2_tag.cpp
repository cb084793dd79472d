/*
 * Reads an ID3v2 tag of version 2.2, 2.3 or 2.4 from the start of a stream into plain text fields.
 * ReadFromFile and ReadFromHandle clear the object and call Read, which checks the header, has
 * ReadFrames walk the frames and ends with FillFields. Short frames with a known id pass through
 * ReadTextFrame and StoreText into the Frames map, from which FillFields picks the fields; other
 * frames are copied to RawFrames when KeepRawFrames is set. Version selects the header length, the
 * id table and the meaning of the flags, so it must be set before a frame is read.
 */
#include "tags/id3v2/id3v2_tag.h"

#include "tags/id3v2/id3v2_encoding.h"

#include "foundation/text/formatting.h"
#include "foundation/text/log.h"
#include "tags/toolkit/byte_cursor.h"
#include "tags/toolkit/byte_stream.h"
#include "tags/toolkit/byte_window.h"
#include "tags/toolkit/id3v2_skip.h"

#include <algorithm>
#include <cstring>
#include <exception>

namespace {

// Both id tables run in parallel: one index names the same frame in 2.2 and in 2.3/2.4, which is
// how ConvertFrom22 translates ids. Entry 0 is empty so that index 0 can mean an unknown frame. A
// new id needs a place in both tables and a higher count.
constexpr int kFrameCount = 22;
constexpr const char* kIds34[kFrameCount + 1]
    = {"",     "TIT2", "TPE1", "TALB", "TRCK", "TYER", "TCON", "COMM", "TCOM", "TENC", "TCOP", "TLAN",
       "WXXX", "TDRC", "TOPE", "TIT1", "TOAL", "TSIZ", "TPOS", "TPUB", "TPE2", "TPE3", "TPE4"};
constexpr const char* kIds22[kFrameCount + 1]
    = {"",    "TT2", "TP1", "TAL", "TRK", "TYE", "TCO", "COM", "TCM", "TEN", "TCR", "TLA",
       "WXX", "TOR", "TOA", "TT1", "TOT", "TSI", "TPA", "TPB", "TP2", "TP3", "TP4"};
// Most tags, text frames and the first audio frame fit in one read of this size; frames
// beyond it are read one by one, so a large picture frame costs no copy.
constexpr int64_t kHeadChunk = 16 * 1024;
constexpr int64_t kTextFrameLimit34 = 2048;  // data + 2
constexpr int64_t kTextFrameLimit22 = 498;

char UpperAscii(unsigned char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 32) : char(c);
}

int FindFrameIndex(const unsigned char* id, bool v22)
{
    const int length = v22 ? 3 : 4;
    const auto& table = v22 ? kIds22 : kIds34;
    for (int i = 1; i <= kFrameCount; ++i) {
        int k = 0;
        while (k < length && UpperAscii(id[k]) == table[i][k])
            ++k;
        if (k == length)
            return i;
    }
    return 0;
}

}  // namespace

// Owned Data is released with delete[], so it must come from new[]; borrowed memory stays with its
// owner.
TRawMemory::~TRawMemory()
{
    if (!Borrowed)
        delete[] Data;
}

TID3v2::TID3v2()
{
    Clear();
}

// KeepRawFrames is not reset, so it can be set before ReadFromFile or ReadFromHandle, which both
// clear first.
void TID3v2::Clear()
{
    Frames.clear();
    // Left true from an earlier tag, this would stop a plain comment from replacing a described
    // one in the next tag.
    mPlainComment = false;
    Exists = false;
    Version = 0;
    TagSize = 0;
    Track = 0;
    GenreIndex = 255;
    for (QString* text : {&Title, &Artist, &Album, &TrackText, &Year, &GenreText, &Comment, &Composer,
                          &Encoder, &Copyright, &Language, &Link, &SizeText, &CoverDescription, &Lyrics})
        text->clear();
    CoverData.clear();
    CoverMimeType.clear();
    HasLyrics = false;
}

QString TID3v2::FrameId(int index, bool version22)
{
    if (index < 1 || index > kFrameCount)
        return {};
    return QString::fromLatin1(version22 ? kIds22[index] : kIds34[index]);
}

int TID3v2::FrameIndex(const unsigned char* id, bool version22)
{
    return FindFrameIndex(id, version22);
}

TagTexts TID3v2::Texts() const
{
    return TagTexts {Title, Artist, Album, Comment, Year, GenreText, Track, GenreIndex};
}

bool TID3v2::ReadFromFile(const QString& fileName)
{
    Clear();
    TFileByteStream stream;
    if (!stream.Open(fileName))
        return false;
    return Read(stream);
}

bool TID3v2::ReadFromHandle(TByteStream& stream)
{
    Clear();
    return Read(stream);
}

// The parts of a frame header the reader decides on.
struct TID3v2::FrameHeader {
    int64_t Pos = 0;  // of the header
    int64_t DataPos = 0;
    int64_t Size = 0;  // of the data, checked against the tag
    int Index = 0;  // in the frame tables; 0 for a frame that is not decoded
    uint8_t FormatFlags = 0;
};

// False means the ten header bytes could not be read. A file without a tag, an unsupported tag and
// a failure among the frames all give true; Exists, set before the version check, tells the first
// case from the others.
bool TID3v2::Read(TByteStream& stream)
{
    unsigned char header[10];
    try {
        if (!stream.ReadExact(0, header, 10))
            return false;
    } catch (const std::exception& e) {
        LogError(QStringLiteral("Exception in ID3v2 ReadHeader: ") + QString::fromUtf8(e.what()));
        return false;
    }
    RawFrames.clear();
    if (std::memcmp(header, "ID3", 3) != 0)
        return true;

    Exists = true;
    Version = header[3];
    const uint8_t flags = header[5];
    TagSize = static_cast<uint32_t>(Id3v2PrefixLength(header, sizeof header, uint64_t(stream.Size())));
    // The tag is reported with its Version but without fields. ReadOldTag refuses to write over a
    // tag in these same cases.
    if (Version < 2 || Version > 4 || TagSize == 0)
        return true;
    // In 2.2 flag 0x40 means the whole tag is compressed, which no one defined a scheme for.
    if (Version == 2 && (flags & 0x40))
        return true;

    try {
        ReadFrames(stream, flags, int64_t(Id3v2BodyEnd(header)));
    } catch (const std::exception& e) {
        LogError((Version == 2 ? QStringLiteral("Exception in ID3v2 ReadFramesOld: ")
                               : QStringLiteral("Exception in ID3v2 ReadFramesNew: "))
                 + QString::fromUtf8(e.what()));
    }
    // This also runs after a logged exception, so the frames stored before the failure still reach
    // the fields.
    FillFields();
    return true;
}

void TID3v2::ReadFrames(TByteStream& stream, uint8_t flags, int64_t bodyEnd)
{
    // Unsynchronisation of 2.2/2.3 covers the whole tag: undo it on all of it at once.
    const bool tagUnsynchronised = Version < 4 && (flags & 0x80);
    // Both windows start at the tag header, so pos counts from there either way. Undoing
    // unsynchronisation shortens the data, which is why later checks use tag.End() and not
    // bodyEnd. A 2.4 tag is left as stored here, and ReadTextFrame undoes it for each frame.
    TByteWindow tag = tagUnsynchronised ? TByteWindow(Id3v2Deunsynchronise(stream.Read(0, bodyEnd)), 0)
                                        : TByteWindow(stream, 0, bodyEnd, kHeadChunk);
    int64_t pos = 10;
    if (Version > 2 && (flags & 0x40)) {
        const unsigned char* ext = tag.Get(pos, 4);
        if (!ext)
            return;
        ByteCursor in(ext, 4);
        // 2.3 counts the size without its own four bytes, 2.4 with them.
        pos += Version == 3 ? 4 + int64_t(in.U32BE()) : int64_t(in.U32SynchSafe());
    }
    FrameHeader frame;
    while (ReadFrameHeader(tag, pos, frame)) {
        // The limits count differently: a 2.3 or 2.4 frame fits with up to 2046 data bytes, a 2.2
        // frame with up to 498. A known frame above its limit is treated like an unknown one, so
        // its text does not reach the fields.
        const bool fits
            = Version == 2 ? frame.Size <= kTextFrameLimit22 : frame.Size + 2 <= kTextFrameLimit34;
        if (frame.Index != 0 && fits) {
            if (!ReadTextFrame(tag, frame, flags))
                break;
        } else if (KeepRawFrames && !KeepRawFrame(tag, frame)) {
            break;
        }
        // Even a frame without data moves pos on by its header, so the loop cannot stall.
        pos = frame.DataPos + frame.Size;
    }
}

// False ends the walk: no room for another header, an id that does not start with a capital letter
// (as in zero padding), or a size beyond the tag. The caller must then ignore `frame`, which may
// be partly filled.
bool TID3v2::ReadFrameHeader(TByteWindow& tag, int64_t pos, FrameHeader& frame) const
{
    const bool v22 = Version == 2;
    const int64_t headerLength = v22 ? 6 : 10;
    if (pos + headerLength > tag.End())
        return false;
    const unsigned char* h = tag.Get(pos, headerLength);
    if (!h || h[0] < 'A' || h[0] > 'Z')
        return false;
    ByteCursor in(h, size_t(headerLength));
    in.Skip(v22 ? 3 : 4);
    frame.Pos = pos;
    frame.DataPos = pos + headerLength;
    // The size bytes 00 00 02 01 mean 513 in 2.3 but 257 in 2.4, where each byte carries seven
    // bits.
    frame.Size = v22 ? in.U24BE() : Version == 3 ? in.U32BE() : in.U32SynchSafe();
    frame.FormatFlags = v22 ? 0 : h[9];
    frame.Index = FindFrameIndex(h, v22);
    return frame.Size <= tag.End() - frame.DataPos;  // else the frame claims more than the tag holds
}

// False means the data could not be fetched and stops the walk. A frame that is merely unusable
// gives true, so the frames behind it are still read.
bool TID3v2::ReadTextFrame(TByteWindow& tag, const FrameHeader& frame, uint8_t tagFlags)
{
    const bool unreadable = Version == 3 ? (frame.FormatFlags & 0xC0) != 0  // compressed, encrypted
        : Version == 4                   ? (frame.FormatFlags & 0x0C) != 0
                                         : false;
    if (unreadable)
        return true;
    const unsigned char* data = tag.Get(frame.DataPos, frame.Size);
    if (!data)
        return false;
    int64_t skip = 0;
    if (Version == 3 && (frame.FormatFlags & 0x20))
        skip += 1;  // group id
    if (Version == 4 && (frame.FormatFlags & 0x40))
        skip += 1;  // group id
    // With both 2.4 flags set (0x41) five bytes precede the text. They are stepped over before
    // unsynchronisation is undone, the same order as in ConvertFrameTo23.
    if (Version == 4 && (frame.FormatFlags & 0x01))
        skip += 4;  // data length indicator
    if (skip > frame.Size)
        return true;
    // Declared out here because `text` may point into its buffer until StoreText returns.
    QByteArray undone;
    const unsigned char* text = data + skip;
    int64_t textLength = frame.Size - skip;
    if (Version == 4 && ((frame.FormatFlags & 0x02) || (tagFlags & 0x80))) {
        undone = Id3v2Deunsynchronise(text, textLength);
        text = reinterpret_cast<const unsigned char*>(undone.constData());
        textLength = undone.size();
    }
    // One byte is the encoding, so a shorter frame holds no text. It is not stored, which leaves
    // its id free for a later frame.
    if (textLength >= 2)
        StoreText(frame.Index, text, textLength);
    return true;
}

void TID3v2::StoreText(int index, const unsigned char* text, int64_t length)
{
    const uint8_t encoding = text[0];
    const unsigned char* p = text + 1;
    int64_t n = length - 1;
    bool described = false;
    if (index == id3::kComment || index == id3::kLink) {
        if (index == id3::kComment) {
            if (n < 3)
                return;
            p += 3;  // the language
            n -= 3;
        }
        const auto [descLength, after] = Id3v2TerminatedLength(encoding, p, n);
        // In a wide encoding two bytes can be just the byte-order mark: FF FE 00 00 gives a length
        // of 2, yet the description is empty.
        described = descLength > 0 && !(Id3v2IsWideEncoding(encoding) && descLength == 2);
        p += after;
        n -= after;
    }
    // A web link is Latin-1 whatever the description's encoding.
    const QString value = Id3v2DecodeText(index == id3::kLink ? 0 : encoding, p, n);
    const QString key = QString::fromLatin1(Version == 2 ? kIds22[index] : kIds34[index]);
    // The first frame of an id wins, except that a plain comment (no description) replaces one
    // that carries a description.
    auto found = Frames.find(key);
    if (found == Frames.end())
        Frames.insert(key, value);
    else if (index == id3::kComment && !described && !mPlainComment)
        *found = value;
    // Set after the choice above, so the first plain comment can replace a described one while a
    // second plain comment is dropped.
    if (index == id3::kComment && !described)
        mPlainComment = true;
}

// Copies header and data together, so a 2.3 frame with 5000 data bytes gives an entry of 5010. In
// 2.2 and 2.3 the bytes already have unsynchronisation undone; in 2.4 they are as stored.
bool TID3v2::KeepRawFrame(TByteWindow& tag, const FrameHeader& frame)
{
    const int64_t length = frame.DataPos - frame.Pos + frame.Size;
    const unsigned char* whole = tag.Get(frame.Pos, length);
    if (!whole)
        return false;
    const QString id = QString::fromLatin1(reinterpret_cast<const char*>(whole), Version == 2 ? 3 : 4);
    auto raw = std::make_unique<TID3V2RawFrameData>();
    raw->Data = new unsigned char[static_cast<size_t>(length)];
    raw->Size = static_cast<uint32_t>(length);
    std::memcpy(raw->Data, whole, raw->Size);
    RawFrames.emplace_back(id, std::move(raw));
    return true;
}

void TID3v2::ParseGenre(const QString& genre, uint32_t& index, QString& text)
{
    // An empty genre keeps these defaults, 255 standing for no listed genre. Otherwise a number
    // sets the index and leaves the text empty: "(17)Rock" gives 17 and drops "Rock", "35" gives
    // 35. "300" exceeds 255 and is kept as text.
    index = 255;
    text.clear();
    if (genre.size() > 2 && genre.startsWith(u'(')) {
        // "(17)" and the 2.3 form "(17)Rock": the number up to the first ")".
        const qsizetype close = genre.indexOf(u')');
        const QString number = close > 0 ? genre.mid(1, close - 1) : genre.mid(1, genre.size() - 2);
        const int value = TextToIntDef(number, 255, true);
        index = value >= 0 ? static_cast<uint32_t>(value) : 255;
    } else if (!genre.isEmpty() && genre.size() <= 3
               && std::all_of(genre.begin(), genre.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })
               && genre.toInt() <= 255) {
        // 2.4 writes a genre of the list as its bare number ("35").
        index = static_cast<uint32_t>(genre.toInt());
    } else {
        text = genre;
    }
}

void TID3v2::FillFields()
{
    const bool v22 = Version == 2;
    auto text
        = [&](int index) { return Frames.value(QString::fromLatin1(v22 ? kIds22[index] : kIds34[index])); };

    Title = text(id3::kTitle);
    if (Title.isEmpty())
        Title = text(id3::kContentGroup);
    // Read before the artist, which falls back to it last.
    Composer = text(id3::kComposer);
    Artist = text(id3::kArtist);
    if (Artist.isEmpty())
        Artist = text(id3::kFirstPerformer);
    if (Artist.isEmpty())
        Artist = Composer;
    Album = text(id3::kAlbum);
    if (Album.isEmpty())
        Album = text(id3::kFirstAlbum);
    TrackText = text(id3::kTrack);
    // "3/12" gives Track 3, while TrackText keeps the whole string.
    const qsizetype slash = TrackText.indexOf(u'/');
    Track = static_cast<uint16_t>(TextToIntDef(slash >= 0 ? TrackText.left(slash) : TrackText, 0, false));
    Year = text(id3::kYear);
    // A recording date such as "2004-05-01" is cut to its year.
    if (Year.isEmpty())
        Year = text(id3::kRecordingDate).left(4);

    ParseGenre(text(id3::kGenre), GenreIndex, GenreText);
    Comment = text(id3::kComment);
    Encoder = text(id3::kEncoder);
    Copyright = text(id3::kCopyright);
    Language = text(id3::kLanguage);
    Link = text(id3::kLink);
    SizeText = text(id3::kSize);
}
