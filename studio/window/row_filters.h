#pragma once

// The row tests of the file list's jumps and view filters, over the list as the row rules see
// it. Pure apart from reading the rows; main thread.

#include <QString>

class TFileRow;
class TRowListView;

// The first row whose file name (the last part of its path) equals `fileName` exactly; -1.
int RowIndexByFileName(const TRowListView& list, const QString& fileName);

// The rows a jump goes to: the first row whose artist (else album, else title) matches its text,
// and the rows right after it that match the same way. A one-character text matches a column
// that begins with it (ignoring case); a longer one an artist or album alike by the fuzzy rules.
struct TRowRun {
    bool Found = false;
    int First = -1;
    int Last = -1;
    bool operator==(const TRowRun&) const = default;
};
TRowRun FindRowRun(const TRowListView& list, const QString& artist, const QString& album,
                   const QString& title);

// The view filters' one rule, for rows as they are listed and for rows already listed when a
// filter is switched on, so that the same rows show either way. A row with a tag object is out
// when the Artist filter is on and its artist column is not like the artist box, else when the
// Album filter is on and its album column is not like the album box. A row without one (a
// picture, a playlist) is out unless its file's base name is like "artist album".
bool IsRowFilteredOut(const TFileRow& row, bool artistFilter, bool albumFilter, const QString& artistBox,
                      const QString& albumBox);
