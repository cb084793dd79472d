#pragma once

#include "studio/rows/file_row.h"

#include <QString>

// The values of a tag object as the file list's columns show them.

// The tag's text for a column: track text (empty for no number), title, artist, album, year,
// genre text, file name; empty for any other column.
QString TagColumnText(const TMP3Tag& tag, int column);
// The tag's length as "m:ss".
QString TagLengthText(const TMP3Tag& tag);
