#include "tags/ogg/ogg_vorbis.h"

#include "platform/files/replacement_copy.h"
#include "tags/ogg/ogg_page.h"
#include "tags/toolkit/byte_cursor.h"
#include "tags/toolkit/byte_stream.h"
#include "tags/toolkit/id3v2_skip.h"
#include "tags/vorbis/vorbis_comments.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

const char kIdentId[] = "\x01vorbis";
const char kCommentId[] = "\x03vorbis";
constexpr int kIdLength = 7;
constexpr int kIdentLength = 30;
// The header packets never need more than this; a file claiming more is refused.
constexpr qsizetype kMaxHeaderBytes = 64 * 1024 * 1024;
// The last page is looked for this far before the end of the file: the largest page there can
// be (its header, 255 lacing values and 255 segments of 255 bytes), so even a last page of that
// size is found.
constexpr int64_t kTailWindow = 27 + 255 + 255 * 255;

// The nine comments the record manages, in the order they are written.
const char* const kManagedNames[]
    = {"TITLE", "ARTIST", "ALBUM", "TRACKNUMBER", "DATE", "GENRE", "COMMENT", "PERFORMER", "DESCRIPTION"};
enum {
    kVorbisTitle,
    kVorbisArtist,
    kVorbisAlbum,
    kVorbisTrack,
    kVorbisDate,
    kVorbisGenre,
    kVorbisComment,
    kVorbisPerformer,
    kVorbisDescription
};
constexpr int kManagedCount = 9;

int ManagedIndex(const QByteArray& name)
{
    for (int i = 0; i < kManagedCount; ++i)
        if (name == kManagedNames[i])
            return i;
    return -1;
}

// A page of the header region as found in the file.
struct PageSpot {
    int64_t Offset = 0;
    OggPageHeader Header;
};

// The Vorbis header packets of the first logical stream, and where their pages lie.
struct HeaderLayout {
    int64_t Id3Length = 0;
    uint32_t Serial = 0;
    QByteArray Ident;
    QByteArray Comment;  // empty until complete
    QByteArray Setup;  // empty until complete
    int64_t SecondPageOffset = 0;  // first page after the identification page
    uint32_t SecondSequence = 0;
    int64_t HeaderEnd = 0;  // just past the page on which the setup packet ends
    int HeaderPages = 0;  // pages from the second page up to HeaderEnd
    bool IdentAlone = false;  // the identification packet fills the first page alone
    bool SetupEndsPage = false;  // nothing of the stream follows the setup on its page
    bool ForeignPages = false;  // pages of another logical stream among the header pages
};

// Reads pages sequentially, serving the start of the file from one block read.
class PageWalker {
public:
    PageWalker(TByteStream& file, int64_t start) : file_(file)
    {
        block_ = file.Read(start, 65536);
        blockStart_ = start;
    }

    bool Read(int64_t offset, PageSpot& spot, QByteArray& body)
    {
        QByteArray head = Bytes(offset, 27 + 255);
        if (!ParseOggPageHeader(reinterpret_cast<const uint8_t*>(head.constData()), size_t(head.size()),
                                spot.Header))
            return false;
        spot.Offset = offset;
        const size_t bodySize = spot.Header.BodySize();
        body = Bytes(offset + int64_t(spot.Header.HeaderSize()), int64_t(bodySize));
        return size_t(body.size()) == bodySize;
    }

private:
    QByteArray Bytes(int64_t offset, int64_t n)
    {
        const int64_t inBlock = offset - blockStart_;
        if (inBlock >= 0 && inBlock + n <= block_.size())
            return block_.mid(inBlock, n);
        return file_.Read(offset, n);
    }

    TByteStream& file_;
    QByteArray block_;
    int64_t blockStart_ = 0;
};

// Walks the pages from the start of the Ogg data until the comment packet (and, when
// wantSetup, the setup packet) is complete. False when the stream is not Vorbis or ends early.
bool ReadHeaderLayout(TByteStream& file, bool wantSetup, HeaderLayout& layout)
{
    uint8_t head[10] = {};
    const QByteArray first = file.Read(0, 10);
    std::memcpy(head, first.constData(), size_t(first.size()));
    layout.Id3Length = int64_t(Id3v2PrefixLength(head, size_t(first.size()), uint64_t(file.Size())));

    PageWalker walker(file, layout.Id3Length);
    std::vector<QByteArray> packets;
    QByteArray partial;
    qsizetype total = 0;
    int64_t offset = layout.Id3Length;
    const size_t wanted = wantSetup ? 3 : 2;
    bool firstPage = true;
    while (packets.size() < wanted) {
        PageSpot spot;
        QByteArray body;
        if (!walker.Read(offset, spot, body))
            return false;
        const int64_t next = offset + int64_t(spot.Header.HeaderSize()) + body.size();
        if (firstPage) {
            layout.Serial = spot.Header.Serial;
        } else if (spot.Header.Serial != layout.Serial) {
            offset = next;  // a page of another logical stream
            layout.ForeignPages = layout.ForeignPages || layout.SecondPageOffset != 0;
            continue;
        }
        if (!packets.empty() && layout.SecondPageOffset == 0) {
            layout.SecondPageOffset = offset;
            layout.SecondSequence = spot.Header.Sequence;
        }
        if (layout.SecondPageOffset != 0)
            ++layout.HeaderPages;
        qsizetype at = 0;
        const size_t lacingCount = spot.Header.Lacing.size();
        for (size_t k = 0; k < lacingCount; ++k) {
            const uint8_t v = spot.Header.Lacing[k];
            partial.append(body.constData() + at, v);
            at += v;
            total += v;
            if (total > kMaxHeaderBytes)
                return false;
            if (v < 255) {
                packets.push_back(partial);
                partial.clear();
                if (packets.size() == 1 && firstPage)
                    layout.IdentAlone = (k + 1 == lacingCount);
                if (packets.size() == 1
                    && (packets[0].size() < kIdentLength
                        || !packets[0].startsWith(QByteArray(kIdentId, kIdLength))))
                    return false;
                if (packets.size() == 3) {
                    layout.SetupEndsPage = (k + 1 == lacingCount);
                    break;
                }
            }
        }
        firstPage = false;
        offset = next;
        layout.HeaderEnd = next;
    }
    layout.Ident = packets[0];
    layout.Comment = packets[1];
    if (wantSetup)
        layout.Setup = packets[2];
    return layout.SecondPageOffset != 0;
}

QString TrimmedValue(const QByteArray& value)
{
    // Surrounding blanks and zero bytes are not part of the text.
    qsizetype b = 0, e = value.size();
    auto blank = [](char c) { return c == ' ' || c == '\0' || c == '\t'; };
    while (b < e && blank(value[b]))
        ++b;
    while (e > b && blank(value[e - 1]))
        --e;
    return DecodeVorbisUtf8(value.mid(b, e - b));
}

// The seven fields as reading folds the managed comments into them: title, artist (PERFORMER
// when there is no ARTIST), album, track number, date, genre, comment (DESCRIPTION when there is
// no COMMENT). Also gives the vendor text of a list whose vendor string is empty.
struct FoldedFields {
    QString Values[kManagedCount];
    QString Vendor;

    explicit FoldedFields(const VorbisCommentList& list);
    QString Artist() const
    {
        return Values[kVorbisArtist].isEmpty() ? Values[kVorbisPerformer] : Values[kVorbisArtist];
    }
    QString Comment() const
    {
        return Values[kVorbisComment].isEmpty() ? Values[kVorbisDescription] : Values[kVorbisComment];
    }
    uint16_t Track() const
    {
        QString track = Values[kVorbisTrack];
        const qsizetype slash = track.indexOf(QLatin1Char('/'));
        if (slash >= 0)
            track.truncate(slash);
        // Kept as a byte: the stored field is 8 bits wide.
        return static_cast<uint8_t>(track.trimmed().toInt());
    }
};

// The field (kVorbisTitle .. kVorbisComment) a managed comment belongs to.
int FieldOfManaged(int index)
{
    if (index == kVorbisPerformer)
        return kVorbisArtist;
    if (index == kVorbisDescription)
        return kVorbisComment;
    return index;
}

FoldedFields::FoldedFields(const VorbisCommentList& list)
{
    Vendor = TrimmedValue(list.Vendor);
    for (const QByteArray& item : list.Items) {
        QByteArray name, value;
        if (!SplitVorbisComment(item, name, value)) {
            if (Vendor.isEmpty())
                Vendor = TrimmedValue(item);
            continue;
        }
        const int index = ManagedIndex(name.trimmed());
        if (index >= 0)
            Values[index] = TrimmedValue(value);
    }
}

// Samples of the stream: the granule position of the last page of the serial near the end.
uint64_t ReadLastGranule(TByteStream& file, int64_t dataStart, uint32_t serial)
{
    const int64_t size = file.Size();
    int64_t start = size - kTailWindow;
    if (start < dataStart)
        start = dataStart;
    const QByteArray tail = file.Read(start, size - start);
    const auto* p = reinterpret_cast<const uint8_t*>(tail.constData());
    for (qsizetype i = tail.size() - 27; i >= 0; --i) {
        if (p[i] != 'O' || std::memcmp(p + i, "OggS", 4) != 0)
            continue;
        OggPageHeader header;
        if (!ParseOggPageHeader(p + i, size_t(tail.size() - i), header))
            continue;
        if (header.Serial != serial || header.Granule == kOggNoGranule)
            continue;
        return header.Granule;
    }
    return 0;
}

}  // namespace

TagTexts TOggVorbis::Texts() const
{
    return TagTexts {Title, Artist, Album, Comment, Date, Genre, Track};
}

void TOggVorbis::ResetData()
{
    *this = TOggVorbis();
}

bool TOggVorbis::ReadFromFile(const QString& fileName)
{
    TFileByteStream file;
    if (!file.Open(fileName)) {
        ResetData();
        return false;
    }
    return ReadFromStream(file);
}

bool TOggVorbis::ReadFromStream(TByteStream& file)
{
    ResetData();
    FileSize = static_cast<uint32_t>(file.Size());
    HeaderLayout layout;
    if (!ReadHeaderLayout(file, false, layout))
        return false;
    ID3v2Size = static_cast<uint32_t>(layout.Id3Length);

    ByteCursor ident(layout.Ident.constData(), size_t(layout.Ident.size()));
    ident.Skip(kIdLength + 4);
    Channels = ident.U8();
    SampleRate = ident.U32LE();
    ident.Skip(4);
    const int32_t nominal = static_cast<int32_t>(ident.U32LE());
    BitRateNominal = static_cast<uint16_t>(std::lround(nominal / 1000.0));

    if (layout.Comment.startsWith(QByteArray(kCommentId, kIdLength))) {
        VorbisCommentList list;
        // A list cut short still yields the comments before the cut.
        ParseVorbisComments(reinterpret_cast<const uint8_t*>(layout.Comment.constData()) + kIdLength,
                            size_t(layout.Comment.size() - kIdLength), list);
        const FoldedFields fields(list);
        Vendor = fields.Vendor;
        Title = fields.Values[kVorbisTitle];
        Artist = fields.Artist();
        Album = fields.Values[kVorbisAlbum];
        Track = fields.Track();
        Date = fields.Values[kVorbisDate];
        Genre = fields.Values[kVorbisGenre];
        Comment = fields.Comment();
    }
    Samples = ReadLastGranule(file, layout.HeaderEnd, layout.Serial);
    return true;
}

double TOggVorbis::GetDuration() const
{
    if (Samples > 0)
        return SampleRate > 0 ? double(Samples) / SampleRate : 0.0;
    if (BitRateNominal != 0 && Channels != 0)
        return double(int64_t(FileSize) - ID3v2Size) / BitRateNominal / Channels / 125.0 * 2.0;
    return 0.0;
}

uint16_t TOggVorbis::GetBitrate() const
{
    const double duration = GetDuration();
    if (duration <= 0)
        return 0;
    const double kbps = std::nearbyint(double(int64_t(FileSize) - ID3v2Size) / duration / 125.0);
    // A crafted file (a few samples in a large file) gives more than the 16 bits hold.
    return static_cast<uint16_t>(std::clamp(kbps, 0.0, 65535.0));
}

namespace {

// Copies the pages from `from` to the end into out, moving their sequence numbers of the
// given serial by shift and recomputing their checksums. Bytes that do not form a page
// (trailing junk) are copied as they are.
bool CopyAudioPages(TByteStream& in, int64_t from, uint32_t serial, int64_t shift, QFile& out)
{
    const int64_t size = in.Size();
    int64_t offset = from;
    constexpr int64_t kChunk = 1 << 20;
    if (shift == 0) {
        while (offset < size) {
            const QByteArray chunk = in.Read(offset, kChunk);
            if (chunk.isEmpty() || out.write(chunk) != chunk.size())
                return false;
            offset += chunk.size();
        }
        return true;
    }
    while (offset < size) {
        QByteArray page = in.Read(offset, 27 + 255);
        OggPageHeader header;
        if (!ParseOggPageHeader(reinterpret_cast<const uint8_t*>(page.constData()), size_t(page.size()),
                                header))
            return CopyAudioPages(in, offset, serial, 0, out);
        const int64_t pageSize = int64_t(header.HeaderSize() + header.BodySize());
        page = in.Read(offset, pageSize);
        if (page.size() != pageSize)
            return CopyAudioPages(in, offset, serial, 0, out);
        if (header.Serial == serial) {
            auto* bytes = reinterpret_cast<uint8_t*>(page.data());
            WriteU32LE(bytes + 18, static_cast<uint32_t>(header.Sequence + shift));
            WriteU32LE(bytes + 22, 0);
            WriteU32LE(bytes + 22, OggCrc(bytes, size_t(page.size())));
        }
        if (out.write(page) != page.size())
            return false;
        offset += pageSize;
    }
    return true;
}

QByteArray EncodeComment(const char* name, const QString& value)
{
    return QByteArray(name) + '=' + value.toUtf8();
}

}  // namespace

bool TOggVorbis::SaveToFile(const QString& fileName)
{
    TFileByteStream in;
    if (!in.Open(fileName))
        return false;
    HeaderLayout layout;
    if (!ReadHeaderLayout(in, true, layout))
        return false;
    // The rewrite keeps the first page as it is and lays out the comment and setup packets
    // anew; a stream whose pages mix these with other packets is left alone.
    // Pages of another stream between the header pages would be lost by the rewrite.
    if (!layout.IdentAlone || !layout.SetupEndsPage || layout.ForeignPages
        || !layout.Comment.startsWith(QByteArray(kCommentId, kIdLength)))
        return false;

    const auto* commentBytes = reinterpret_cast<const uint8_t*>(layout.Comment.constData());
    VorbisCommentList old;
    size_t listLength = 0;
    if (!ParseVorbisComments(commentBytes + kIdLength, size_t(layout.Comment.size() - kIdLength), old,
                             &listLength))
        return false;

    // A field whose value is what the file holds keeps its comments as they are, names and
    // order included; a changed field is written first, under its own name, its old forms gone.
    const FoldedFields before(old);
    const QString values[] = {
        Title.trimmed(), Artist.trimmed(), Album.trimmed(),  Track != 0 ? QString::number(Track) : QString(),
        Date.trimmed(),  Genre.trimmed(),  Comment.trimmed()};
    const QString held[] = {before.Values[kVorbisTitle],
                            before.Artist(),
                            before.Values[kVorbisAlbum],
                            before.Track() != 0 ? QString::number(before.Track()) : QString(),
                            before.Values[kVorbisDate],
                            before.Values[kVorbisGenre],
                            before.Comment()};
    VorbisCommentList list;
    list.Vendor = old.Vendor;
    for (int i = 0; i < 7; ++i)
        if (values[i] != held[i] && !values[i].isEmpty())
            list.Items.push_back(EncodeComment(kManagedNames[i], values[i]));
    for (const QByteArray& item : old.Items) {
        QByteArray name, value;
        if (SplitVorbisComment(item, name, value)) {
            const int index = ManagedIndex(name.trimmed());
            if (index >= 0 && values[FieldOfManaged(index)] != held[FieldOfManaged(index)])
                continue;
        }
        list.Items.push_back(item);
    }

    // The new packet: id, the list, then the old packet's tail (the framing byte).
    QByteArray packet(kCommentId, kIdLength);
    packet.append(BuildVorbisComments(list));
    packet.append(layout.Comment.mid(kIdLength + qsizetype(listLength)));
    const std::vector<QByteArray> pages
        = PaginateOggPackets({packet, layout.Setup}, layout.Serial, layout.SecondSequence, 0);
    const int64_t shift = int64_t(pages.size()) - layout.HeaderPages;

    TReplacementCopy copy;
    QFile out;
    bool ok
        = copy.Open(fileName) && out.open(copy.Handle(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle);
    if (ok) {
        const QByteArray prefix = in.Read(0, layout.SecondPageOffset);
        ok = prefix.size() == layout.SecondPageOffset && out.write(prefix) == prefix.size();
        for (const QByteArray& page : pages)
            ok = ok && out.write(page) == page.size();
        ok = ok && CopyAudioPages(in, layout.HeaderEnd, layout.Serial, shift, out);
        ok = out.flush() && ok;
        out.close();
    }
    in.Close();
    return ok && copy.Commit();
}
