#pragma once

#include "studio/rows/file_row.h"

#include <vector>

// The file list's sort order. The sort column is signed: column index + 1, negative for
// descending. Audio rows compare by the column (with tie-breaks down to the file name); rows of
// different kinds keep their group order in both directions (audio, pictures, other files;
// pictures first on the album-art tab); rows of one group that are not both audio compare by
// size (Size column) or by extension and name. The order is a strict weak ordering, so a stable
// sort gives one result for any input order. Pure; any thread.

// Negative: r1 first; 0: equivalent. A null row (no row data) sorts after every row.
int CompareFileRows(const TFileRow* r1, const TFileRow* r2, int sortColumn, int tab);
// Stable sort by CompareFileRows.
void SortFileRows(std::vector<const TFileRow*>& rows, int sortColumn, int tab);
