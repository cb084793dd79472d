#pragma once

#include <QByteArray>
#include <QFile>

#include <cstdint>

// Reads up to n bytes at offset of an open file; fewer (or none) at the end of the file.
// The readers of this library never ask for more than they are about to parse, and bound n
// by what the file really holds, so a size claimed by a file never becomes an allocation.
inline QByteArray ReadFileBlock(QFile& file, int64_t offset, int64_t n) {
  if (offset < 0 || n <= 0) return {};
  const int64_t left = file.size() - offset;
  if (left <= 0) return {};
  if (n > left) n = left;
  if (!file.seek(offset)) return {};
  return file.read(n);
}
