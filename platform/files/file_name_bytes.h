#pragma once

#include <QByteArray>
#include <QString>

// File names as bytes in the library's stores. A name that is valid UTF-8 is its UTF-8 text; a
// byte that does not belong to a valid UTF-8 sequence becomes the lone surrogate U+DC00 + byte
// in the text, and goes back to that byte when encoded, so a name keeps its exact bytes through
// a load and a save (QFile::decodeName turns such bytes into U+FFFD and loses them).
// Every QString path that goes to the operating system goes through EncodeFileNameBytes (never
// QFile::encodeName, which cannot give such a byte back).
QString DecodeFileNameBytes(const QByteArray& bytes);
QByteArray EncodeFileNameBytes(const QString& name);

// The absolute path of `path` with every symbolic link, "." and ".." resolved, in the same
// form; empty when the path does not exist (QFileInfo::canonicalFilePath does not find a file
// whose name is not valid UTF-8).
QString CanonicalFileName(const QString& path);
