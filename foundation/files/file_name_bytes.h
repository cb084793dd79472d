#pragma once

#include <QByteArray>
#include <QString>

// File names as bytes in the library's stores. A name that is valid UTF-8 is its UTF-8 text; a
// byte that does not belong to a valid UTF-8 sequence becomes the lone surrogate U+DC00 + byte
// in the text, and goes back to that byte when encoded, so a name keeps its exact bytes through
// a load and a save (QFile::decodeName turns such bytes into U+FFFD and loses them).
QString DecodeFileNameBytes(const QByteArray& bytes);
QByteArray EncodeFileNameBytes(const QString& name);
