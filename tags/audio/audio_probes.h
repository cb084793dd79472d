#pragma once

// Two questions put to the sound library about a file without playing it: its length and
// average bitrate (for formats whose headers the tag readers do not parse), and the PCM of
// its first seconds (for the acoustic fingerprint and its cache key). Both open a
// decode-only stream and free it before they return; neither raises nor logs.
// Any thread may call them.

#include <QByteArray>
#include <QString>
#include <cstdint>

// Length in whole seconds (rounded) and average bitrate in kilobits (of 1,024 bits) per
// second; false, with both 0, when the file cannot be decoded or has no length.
bool ProbeLengthAndBitrate(const QString& fileName, std::int32_t& seconds, std::int32_t& bitrate);
// The same for a file the caller holds open on fd, of fileSize bytes: a plain PCM WAV is read
// through the descriptor, so the file is not opened a second time.
bool ProbeLengthAndBitrate(const QString& fileName, int fd, std::int64_t fileSize, std::int32_t& seconds,
                           std::int32_t& bitrate);

// The same figures for a file of fileSize bytes whose length in seconds is known (from its
// headers): false, with both 0, when the length rounds to 0 seconds.
bool LengthAndBitrate(double lengthSeconds, std::int64_t fileSize, std::int32_t& seconds,
                      std::int32_t& bitrate);

// The PCM (interleaved, 16-bit little-endian, or 8-bit unsigned) of the file's first
// min(seconds, length) whole seconds; a null block when the file is missing, cannot be
// decoded, or gives less than 10,000 bytes. The outputs start at 0; durationMs and
// prefixMs are the file's length and the prefix asked for in milliseconds (not rounded to
// whole seconds). The caller owns the returned block.
QByteArray DecodeAudioPrefix(const QString& fileName, int seconds, int& bitsPerSample, int& prefixMs,
                             int& bytesRead, int& durationMs, int& channels, int& sampleRate);
