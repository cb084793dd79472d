#pragma once

#include "studio/rows/row_services.h"

#include <QString>

#include <algorithm>
#include <iterator>
#include <vector>

class TMP3Tag;

// Names built from tags: the file-name and subfolder patterns assembled from the option boxes,
// the new name of a row (column 10) and the preview of the focused row. A name built here never
// leaves the folder it is joined to: tag values lose their separators and NUL characters, the
// replacement texts cannot hold a separator, and a result with a "." or ".." component (or an
// empty one) is refused, so the row keeps its current name. Main thread; no file is touched.

// The case of a new name.
enum class TNameCase { Keep, Lower, Upper };

// The rename and move options the window keeps current.
struct TRenameOptions {
    QString FileFormat = QStringLiteral("%A - %B - %T - %S");  // file-name pattern
    QString SubfolderFormat = QStringLiteral("%A/%Y - %B");  // subfolder pattern
    bool MoveFiles = false;
    // Every character of Replace1 becomes ReplaceWith1 (removed when that is empty), then the
    // same for the second pair; a pair with an empty first text does nothing. The "With" texts
    // must have passed RemoveInvalidFileNameChars.
    QString Replace1;
    QString ReplaceWith1;
    QString Replace2;
    QString ReplaceWith2;
    TNameCase NameCase = TNameCase::Keep;
    int MaxArtist = 0;  // 0: no limit (nor below 3)
    int MaxAlbum = 0;
    int MaxTotal = 0;  // 0: no limit; else the name before its extension has at most MaxTotal - 4
    bool CutWholeWords = false;
    bool CaseInsensitive = false;  // how a new name is compared with the current one
    // The display prefix of a usable new base folder (BaseFolderDisplayPrefix), put in front of
    // moved names; empty when files move below the current folder.
    QString BasePrefix;
};

// A rename or move option box in its order: its placeholder ('A', 'Y', 'B', 'T', 'S', 'G') and
// its state (0 unchecked, 1 checked, 2 grayed).
struct TPatternBox {
    QChar Code;
    int State = 0;
};

// The rename boxes in their default order (Artist, Year, Album, Track, Song; all but the year
// checked) and the move boxes (Genre off, Artist checked, Year checked, Album grayed).
std::vector<TPatternBox> DefaultRenameBoxes();
std::vector<TPatternBox> DefaultMoveBoxes();

// The position menus of the boxes: the box at `from` goes to `to` and the boxes between shift
// by one towards `from`; an index past the end changes nothing. The order lives only while
// the window does.
template <typename Sequence>
void MoveBoxToPosition(Sequence& boxes, size_t from, size_t to)
{
    if (from >= std::size(boxes) || to >= std::size(boxes) || from == to)
        return;
    const auto first = std::begin(boxes);
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else
        std::rotate(first + to, first + from, first + from + 1);
}

// The checked boxes' placeholders joined by the separator: "%A - %B - %T - %S" by default.
QString BuildFileNamePattern(const std::vector<TPatternBox>& boxes, const QString& separator);
// The subfolder pattern for the focused row's artist, album and year: a checked box starts a
// folder level of its own, a grayed one joins the previous element with dirSeparator; genre
// replaces what was built before it; artist, album and year count only when the row has them.
QString BuildSubfolderPattern(const std::vector<TPatternBox>& boxes, const QString& dirSeparator,
                              const QString& artist, const QString& album, const QString& year);

// The nine characters a file name cannot hold: / \ : * ? " < > |.
QString InvalidFileNameChars();
// The message box shown when they were typed into a replacement text.
QString InvalidCharTitle();  // "Invalid character provided"
QString InvalidCharText();  // "Filenames cannot contain any of these characters: " + the nine
// Removes the nine characters from text; true when there were any.
bool RemoveInvalidFileNameChars(QString& text);

// The two replacement pairs applied to a name.
QString ApplyReplacementPairs(const QString& name, const TRenameOptions& options);

// The row's new name: a bare name, or "<subfolder>/<name>" when moving (after the base prefix
// when there is one), with the file's own extension. Empty when the row has no tag or the
// name would leave its folder. `values` carries the row's current (possibly unsaved) values;
// its FileName is the file's present name.
QString NewFileName(const TMP3Tag& values, const TRenameOptions& options);

// The rename preview of the focused row.
struct TRenamePreview {
    QString FileNewName;  // lblFileNewName: the new name, or the present one when not renaming
    QString SubfolderName;  // lblSubfolderName
    QString MovePath;  // lblMovePath: subfolder "/" name when moving, else the name
};
TRenamePreview RenamePreviewFor(const TMP3Tag& values, const TRenameOptions& options, bool renameFiles);

// The row's values as a tag for the patterns: its columns, with its file's present name.
void RowValuesToTag(const TFileRow& row, TMP3Tag& values);

// The rename preview's namer of the rows: column 10 takes NewFileName (or keeps the present
// name when none can be built) and the file-name mark says whether it differs.
class TPatternNamer final : public TRowNamer {
public:
    explicit TPatternNamer(const TRenameOptions& options) : options_(options) {}
    bool NewNameForRow(TFileRow& row) override;

private:
    const TRenameOptions& options_;
};

// A new base folder counts when it exists, lies on the same file system as the tree's root and
// is not the current folder.
bool BaseFolderUsable(const QString& baseFolder, const QString& treeRoot, const QString& currentFolder);
// The prefix shown before moved names: the base folder and "/" when it has at most 15
// characters, else the root of its file system followed by "../".
QString BaseFolderDisplayPrefix(const QString& baseFolder);
