#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

// The Vorbis comment list shared by Ogg Vorbis and FLAC: a vendor string and "NAME=value"
// items in UTF-8, every length a 32-bit little-endian count.
struct VorbisCommentList {
    QByteArray Vendor;
    std::vector<QByteArray> Items;  // each "NAME=value" as stored, in file order
};

// Parses the list at data. Every length is checked against the bytes that are left, so a
// claimed size never allocates. Returns false when the list is cut short (the items before
// the cut are kept); *consumed receives the bytes taken by the whole list when it is given.
bool ParseVorbisComments(const uint8_t* data, size_t size, VorbisCommentList& list,
                         size_t* consumed = nullptr);

// The list in its stored form (no framing byte: the caller adds what its container needs).
QByteArray BuildVorbisComments(const VorbisCommentList& list);

// Splits an item at its first "=": the name upper-cased (ASCII letters) and the raw value.
// False for an item without "=".
bool SplitVorbisComment(const QByteArray& item, QByteArray& name, QByteArray& value);

// UTF-8 to text, stopping at the first malformed or cut-off sequence and keeping what came
// before it (a damaged tag still shows its readable start).
QString DecodeVorbisUtf8(const QByteArray& bytes);
