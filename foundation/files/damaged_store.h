#pragma once

#include <QByteArrayView>
#include <QString>

// The program's own store files found damaged when they are read. The reader takes nothing of
// such a file: it is kept for the user under another name and the log says where, and the
// store starts anew as if it had not been there.

// Moves the damaged store at `path` aside (MoveDamagedFileAside) and logs the warning "The
// <kind> <path> was damaged: it was moved to <new name> and a new, empty one was made"; when it
// cannot be moved, the error "The <kind> <path> is damaged and could not be moved aside".
// Returns the new name, empty when the file stayed. Any thread; two callers must not move the
// same file at once.
QString SetDamagedStoreAside(const QString& path, const QString& kind);

// Whether `bytes` are lines as the program writes its text stores: each line ended by LF (CR LF
// where written so), no control character other than TAB, CR, LF and the format's own
// `separators`, and, with `utf8`, valid UTF-8. A flipped bit or a cut line seldom leaves such a
// text; an empty file is one.
bool IsStoredLineText(QByteArrayView bytes, QByteArrayView separators, bool utf8);
