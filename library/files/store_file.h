#pragma once

#include <QByteArray>
#include <QList>

// The lines of a text file, split at CR LF, LF or CR (no empty line after a last line break).
QList<QByteArray> SplitStoreLines(const QByteArray& bytes);
