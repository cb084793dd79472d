#pragma once

// How the studio's command line chooses the folder tree's first root and folder. Arguments
// (without the program file) are: the folder, optionally a second folder to open with the
// first as the tree's root, and a file to select in it. A leading switch word such as
// "/Studio" is skipped (foundation/process/switch_word.h). "*last*" in the first argument
// returns to the folders the studio showed when it last closed.
//
// A folder opens only when it exists, is longer than one character and does not begin with
// a digit ("2024" opens nothing). A folder inside a special folder (the user's documents,
// music, desktop...) is shown selected below its parent, so the tree keeps the way up; any
// other becomes the root itself unless an existing root was given. Paths come back absolute
// and clean, without a trailing "/". Pure apart from looking at the file system; any thread.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Section "Last" as read from the settings, with the active tree's folder and root as the
// defaults.
struct TStudioLastFolders {
    QString Selected;
    QString Base;
};

// The special folder a folder lies in (it or one of its parents).
struct TStudioSpecialFolder {
    QString Path;
    bool Desktop = false;
};
using TSpecialFolderTest = std::function<std::optional<TStudioSpecialFolder>(const QString& folder)>;

struct TStudioStartFolders {
    // False: the command line opens nothing and the tree keeps its own start.
    bool OpensFolder = false;
    QString Root;
    // The folder to select (the root itself when equal).
    QString Selected;
    // The file to select once the file list has filled; empty for none.
    QString PendingSelectFile;
};

TStudioStartFolders StudioStartFolders(const QStringList& arguments, const TStudioLastFolders& last,
                                       const TSpecialFolderTest& specialFolderOf);
