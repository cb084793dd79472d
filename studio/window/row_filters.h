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

// The view filters: with the Artist (Album) filter on, a row of a tag whose artist (album) is
// not like the box's text is out; a row without a tag is out unless its file's base name is like
// "artist album".
bool IsRowFilteredOut(const TFileRow& row, bool artistFilter, bool albumFilter, const QString& artistBox,
                      const QString& albumBox);
