#pragma once

#include <QByteArray>
#include <QString>

// File names as the kernel gives them are bytes, usually UTF-8 but not always. These two
// conversions keep every name exactly: valid UTF-8 becomes its characters, and each byte of an
// invalid sequence becomes the lone surrogate U+DC80..U+DCFF of its value, which the encoder
// turns back into that byte. (QFile::decodeName replaces such bytes with U+FFFD, so a name
// decoded by it can no longer be opened.) Pure functions, safe on any thread.
QString DecodeNativeName(const QByteArray& bytes);
QByteArray EncodeNativeName(const QString& name);
