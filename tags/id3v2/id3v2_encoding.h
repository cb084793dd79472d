#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <utility>

// The encodings of ID3v2 data, shared by the reader and the writer: unsynchronisation, and the
// text encodings of frames: 0 Windows-1252, 1 UTF-16 with a byte-order mark, 2 UTF-16BE without
// one (2.4), 3 UTF-8 (2.4). Pure functions.

// Undoes unsynchronisation: every FF 00 becomes FF.
QByteArray Id3v2Deunsynchronise(const unsigned char* p, int64_t n);
QByteArray Id3v2Deunsynchronise(const QByteArray& bytes);

// Encodings 1 and 2 use two-byte units and a two-byte terminator.
bool Id3v2IsWideEncoding(uint8_t encoding);

// Length of the text at p (in bytes, before its terminator) and the offset just after the
// terminator (n when there is none).
std::pair<int64_t, int64_t> Id3v2TerminatedLength(uint8_t encoding, const unsigned char* p, int64_t n);

// The text at p up to its first terminator.
QString Id3v2DecodeText(uint8_t encoding, const unsigned char* p, int64_t n);

// How this system writes a text: encoding 0 when Windows-1252 holds it unchanged, else encoding 1
// as the byte-order mark FE FF and big-endian UTF-16. Returns the encoding; `bytes` gets the text
// without a terminator.
uint8_t Id3v2EncodeText(const QString& text, QByteArray& bytes);

// The text in encoding 1 (mark FE FF, big-endian), without a terminator.
QByteArray Id3v2Utf16Text(const QString& text);

// The terminator of an encoding: one zero byte, two for the wide ones.
QByteArray Id3v2Terminator(uint8_t encoding);
