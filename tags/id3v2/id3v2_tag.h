#pragma once

#include "tags/toolkit/tag_texts.h"
#include <QMap>

#include <QString>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class TByteStream;
class TByteWindow;

// A block of bytes that is either owned (freed with the object) or borrowed.
class TRawMemory {
public:
    TRawMemory() = default;
    virtual ~TRawMemory();
    TRawMemory(const TRawMemory&) = delete;
    TRawMemory& operator=(const TRawMemory&) = delete;

    bool Borrowed = false;
    unsigned char* Data = nullptr;
    uint32_t Size = 0;
};

// The indexes of FrameId and FrameIndex of the frames the tag reads into its fields, in the
// order of the frame tables.
namespace id3 {
enum : int {
    kTitle = 1,
    kArtist,
    kAlbum,
    kTrack,
    kYear,
    kGenre,
    kComment,
    kComposer,
    kEncoder,
    kCopyright,
    kLanguage,
    kLink,
    kRecordingDate,
    kFirstPerformer,
    kContentGroup,
    kFirstAlbum,
    kSize
};
}  // namespace id3

// One whole ID3v2 frame, header included, in memory of its own: a frame the reader does not
// decode, kept so that a rewrite loses nothing.
class TID3V2RawFrameData : public TRawMemory {
public:
    virtual int HeaderLength() const { return 10; }
};

// Reads the ID3v2 tag (versions 2.2, 2.3, 2.4) at the start of a file into texts. 22 text-like
// frames are decoded (encodings: 0 Windows-1252, 1 UTF-16 with byte-order mark, 2 UTF-16BE,
// 3 UTF-8); every other frame is kept raw in RawFrames. An extended header is skipped by its
// size, unsynchronisation is undone (tag-wide in 2.2/2.3, per frame in 2.4), and compressed or
// encrypted frames are skipped. Sizes that point past the tag or the file end the frame loop;
// the frames read until then are kept.
//
// Reading never raises. One object is used by one thread at a time.
class TID3v2 {
public:
    TID3v2();

    // Empties Frames and every field (GenreIndex 255); RawFrames is left alone.
    void Clear();

    // True when the 10 header bytes could be read, whether or not they hold a tag; Exists tells
    // whether one was found.
    bool ReadFromFile(const QString& fileName);
    bool ReadFromHandle(TByteStream& stream);

    // Frame ids of the two tables (index 1..22, same order); empty outside 1..22.
    static QString FrameId(int index, bool version22);
    // The table index (1..22) of the frame id at `id` (3 bytes for 2.2, else 4), compared
    // without regard to case; 0 when it is not in the table.
    static int FrameIndex(const unsigned char* id, bool version22);

    // The texts for the tag facade.
    TagTexts Texts() const;

    // Writing. The tag facade fills a fresh object and saves it (id3v2_writer.cpp).

    // Store the text without leading and trailing blanks and control characters.
    void SetTitle(const QString& text);
    void SetArtist(const QString& text);
    void SetAlbum(const QString& text);
    void SetYear(const QString& text);
    void SetGenre(const QString& text);  // the genre text (GenreIndex is assigned directly)
    void SetComment(const QString& text);
    void SetTrack(uint16_t track) { Track = track; }
    // A picture to store as the front cover (APIC picture type 3, PIC in a 2.2 tag), replacing
    // the file's front covers and keeping its other pictures; `mimeType` "image/jpeg" or
    // "image/png". The description is Latin-1.
    void SetFrontCover(const QByteArray& data, const QByteArray& mimeType, const QString& description);
    // Lyrics to store (USLT, language "eng", empty description), replacing the frame of that
    // language and description.
    void SetLyrics(const QString& lyrics);

    // The tag a save puts over the tag of `file` (which the save holds open): the file's frames
    // read again and kept (converted to 2.3 where the tag was 2.4, see id3v2_old_frames.h), the
    // managed texts replacing or added, and padding. A frame whose value the object does not
    // change is kept byte for byte; a changed value replaces every frame the reader would take
    // it from, so no stale frame stands beside it. `oldLength` is the length of the file's tag
    // (0 without one). False when the file's tag cannot be read or the new one is too large.
    bool BuildTag(TByteStream& file, QByteArray& tag, int64_t& oldLength) const;
    // Writes the tag (TTagFileSave: in place when it fits its old space, else through a copy);
    // true on success. A missing file, a file shorter than ten bytes, or one whose tag cannot be
    // read is not touched.
    bool SaveToFile(const QString& fileName);

    // The genre index and text the reader takes from a TCON text: "(17)" and "(17)Rock" give 17,
    // a bare number of at most three digits (2.4) its value, anything else the text with 255.
    static void ParseGenre(const QString& genre, uint32_t& index, QString& text);

    // When false, frames that are not decoded are skipped instead of read into RawFrames: for
    // readers that only want the texts (a picture frame may be megabytes). Default true.
    bool KeepRawFrames = true;

    bool Exists = false;
    uint8_t Version = 0;
    uint32_t TagSize = 0;  // header + body (+ footer); 0 when none or when larger than the file
    QString Title;
    QString Artist;
    QString Album;
    uint16_t Track = 0;
    QString TrackText;
    QString Year;
    QString GenreText;
    uint32_t GenreIndex = 255;
    QString Comment;
    QString Composer;
    QString Encoder;
    QString Copyright;
    QString Language;
    QString Link;
    QString SizeText;
    // When set, the texts above are not written: the file's text frames stay as they are (a
    // save of a picture or lyrics alone).
    bool KeepTexts = false;
    // What SetFrontCover and SetLyrics set; written only when set.
    QByteArray CoverData;
    QByteArray CoverMimeType;
    QString CoverDescription;
    bool HasLyrics = false;
    QString Lyrics;
    // Decoded texts by frame id (of the tag's own version table).
    QMap<QString, QString> Frames;
    // Frames read last that are not decoded, in file order; the list owns them.
    std::vector<std::pair<QString, std::unique_ptr<TID3V2RawFrameData>>> RawFrames;

private:
    struct FrameHeader;

    // The steps of a read: the tag header, then frame by frame its header, the decision, and
    // the text or the raw copy. The frame steps return false where the frame loop ends.
    bool Read(TByteStream& stream);
    void ReadFrames(TByteStream& stream, uint8_t flags, int64_t bodyEnd);
    bool ReadFrameHeader(TByteWindow& tag, int64_t pos, FrameHeader& frame) const;
    bool ReadTextFrame(TByteWindow& tag, const FrameHeader& frame, uint8_t tagFlags);
    void StoreText(int index, const unsigned char* text, int64_t length);
    bool KeepRawFrame(TByteWindow& tag, const FrameHeader& frame);
    void FillFields();

    bool mPlainComment = false;  // a comment without description was stored
};
