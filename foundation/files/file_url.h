#pragma once

// "file://" addresses of local paths, built from the path's exact bytes so that a name that is
// not valid UTF-8 survives the trip through a link file or the desktop's opener. Any thread.

#include <QByteArray>
#include <QString>

// "file://" followed by the path's bytes, every byte but the unreserved ones and "/" written as
// "%XX". Empty for an empty path.
QByteArray FileUrlOfPath(const QString& path);

// The local path of a "file://" address (an optional "localhost" host allowed), its "%XX"
// escapes decoded to the file system's bytes; empty for any other address.
QString PathOfFileUrl(const QByteArray& url);
