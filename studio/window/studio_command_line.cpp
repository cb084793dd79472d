/*
 * Picks a candidate folder and root from the arguments, checks the folder, then lets the special
 * folder test settle the root. A result is filled in only after the folder has passed; until then
 * OpensFolder stays false.
 */
#include "studio/window/studio_command_line.h"

#include "foundation/files/file_operations.h"
#include "foundation/process/switch_word.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString absolute(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// By the name's own bytes: QFileInfo cannot find a folder whose name is not valid UTF-8.
bool isFolder(const QString& path)
{
    return !path.isEmpty() && DirectoryExistsW(path);
}

// The folder as given: long enough, not a number such as a year, and there.
bool usableFolder(const QString& given)
{
    return given.size() > 1 && !given.front().isDigit() && isFolder(given);
}

QString parentOf(const QString& folder)
{
    return QFileInfo(folder).absolutePath();
}

}  // namespace

TStudioStartFolders StudioStartFolders(const QStringList& arguments, const TStudioLastFolders& last,
                                       const TSpecialFolderTest& specialFolderOf)
{
    const QStringList args = WithoutSwitchWord(arguments);
    TStudioStartFolders start;
    if (args.isEmpty())
        return start;

    QString folder;
    QString root;
    // This wins over the other forms, and further arguments are ignored.
    if (args[0].contains(QLatin1String("*last*"))) {
        folder = last.Selected;
        root = last.Base;
    } else if (args.size() > 1 && isFolder(args[1])) {
        // The root is taken unchecked here; isFolder tests it below. If the second argument is no
        // folder, the first is the one to open and the rest are ignored.
        root = args[0];
        folder = args[1];
        if (args.size() > 2 && FileExistsW(args[2]))
            start.PendingSelectFile = absolute(args[2]);
    } else {
        folder = args[0];
    }
    // Also catches an empty remembered folder. The pending file is cleared so that none waits for
    // a list that will not open.
    if (!usableFolder(folder)) {
        start.PendingSelectFile.clear();
        return start;
    }

    folder = absolute(folder);
    const std::optional<TStudioSpecialFolder> special
        = specialFolderOf ? specialFolderOf(folder) : std::nullopt;
    start.OpensFolder = true;
    start.Selected = folder;
    // Without a usable root, "/m/a/b" becomes its own root, or is shown below "/m/a" when it lies
    // in a special folder.
    if (!isFolder(root)) {
        start.Root = special ? parentOf(folder) : folder;
    } else if (!special) {
        start.Root = absolute(root);
    } else if (special->Desktop) {
        // For the desktop, the special folder itself is both root and selection, in place of the
        // folder given.
        start.Root = absolute(special->Path);
        start.Selected = start.Root;
    } else {
        start.Root = parentOf(folder);
    }
    return start;
}
