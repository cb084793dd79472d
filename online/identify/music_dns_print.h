#pragma once

// The acoustic fingerprint of a stretch of sound, made by libofa: a text that the fingerprint
// service turns into a PUID. Any thread; libofa is opened at the first print.

#include <QByteArray>
#include <QString>

// Pcm holds interleaved 16-bit little-endian samples, one or two channels, from the start of
// a song; libofa reads at most its first 135 seconds. Empty when libofa makes nothing of it,
// or cannot be loaded (said once in the log).
// Pcm may be changed in the process.
QString MakeAcousticFingerprint(QByteArray& Pcm, int SampleRate, int Channels);
