#pragma once

#include <QString>
#include <QStringList>

// The order in which an item's pictures are shown, over picture file paths (sizes are read
// from the files), and moving a picture to a chosen place by renumbering file names. Pure
// except for the file sizes and listings they read; any thread. The cover-name templates are
// read under their lock.

// The picture order: negative when `a` comes first. The store's "front" first; plain files
// before vault files before rejected ones; plain files by their cover-name template and name,
// vault files by their store names; then the larger file first.
int ComparePictures(const QString& a, const QString& b);
// Two stored pictures by their vault names: source 0 first, then the larger width + height;
// names of different shapes are equal.
int CompareStoreNames(const QString& a, const QString& b);
// Vault pictures: CompareStoreNames, then the larger file first.
int CompareVaultPictures(const QString& a, const QString& b);
// Sorts paths with the given comparison (never reading outside the list, whatever the order's
// quirks).
void SortPictures(QStringList& paths, int (*compare)(const QString&, const QString&));
// Removes the later of two pictures of equal non-zero size (at most one per visited entry,
// never the first); how many were removed.
int RemoveDuplicates(QStringList& paths);

// Renames the picture files of fileName's folder so that it comes at `position` (0-based) of
// the picture order: each picture's leading digits become the two-digit number (01, 02 ...,
// then 10, 11 ...) of its new place, the others keeping their relative order. No rename ever
// replaces a file. False when the file is not among the folder's pictures (at most 50), is
// already there, or is the only one.
bool MovePictureToPosition(const QString& fileName, int position);
