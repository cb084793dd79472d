/*
 * Asks whether the listed files should go, moves them to the trash and reports those that stayed.
 * DeleteFilesFromDisk runs the sequence, and its host shows both boxes.
 */
#include "theater/window/menus/delete_files.h"

#include "foundation/files/file_operations.h"
#include "foundation/files/shell_file_operations.h"
#include "foundation/files/wide_paths.h"
#include "theater/window/base/texts.h"

#include <algorithm>

namespace {

const QString kLineEnd = QStringLiteral("\n\r");
constexpr int kListedNames = 21;
constexpr int kEllipsisFrom = 20;

QString otherMainString(int index)
{
    // A text missing from the table becomes an empty string instead of an access past its end.
    return index < mgOtherMainStrings.size() ? mgOtherMainStrings[index] : QString();
}

}  // namespace

QString DeleteFilesQuestion(const QStringList& files)
{
    QString text = otherMainString(7) + kLineEnd + kLineEnd;
    // 19 files are all listed without dots; of 25, the first 21 appear, followed by the dots.
    const int listed = std::min(int(files.size()), kListedNames);
    for (int i = 0; i < listed; ++i)
        text += ShortenPathW(files[i]) + kLineEnd;
    if (files.size() >= kEllipsisFrom)
        text += QStringLiteral("...") + kLineEnd;
    return text + kLineEnd + otherMainString(8);
}

QStringList MoveFilesToTrash(const QStringList& files)
{
    QStringList stayed;
    for (const QString& file : files) {
        // A file that is already gone is not reported as having stayed, since there is nothing
        // left to delete.
        if (FileExistsW(file) && !ShellDeleteToRecycleBin(file, true))
            stayed << file;
    }
    return stayed;
}

void DeleteFilesFromDisk(const QStringList& files, TDeleteFilesHost& host)
{
    if (files.isEmpty())
        return;
    const QString caption = otherMainString(9);
    if (!host.AskYesNo(DeleteFilesQuestion(files), caption))
        return;
    const QStringList stayed = MoveFilesToTrash(files);
    if (stayed.isEmpty())
        return;
    QString text
        = QStringLiteral("These files could not be moved to the trash and were not deleted:") + kLineEnd;
    for (const QString& file : stayed)
        text += kLineEnd + ShortenPathW(file);
    host.ShowMessage(text, caption);
}
