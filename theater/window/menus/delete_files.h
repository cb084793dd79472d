#pragma once

// "Delete from disk" of the album and song-list popups: the question that lists the files, and
// their move to the user's trash. Nothing is removed for good: a file the trash does not take
// (a file system without one) stays where it is, and the user is told which. The library is not
// changed here; the folder monitors report the files that went. Window thread only.

#include <QString>
#include <QStringList>

// What the command asks and tells the user.
class TDeleteFilesHost {
public:
    virtual ~TDeleteFilesHost() = default;

    // A question box with the question icon and Yes and No; true for Yes.
    virtual bool AskYesNo(const QString& text, const QString& caption) = 0;
    virtual void ShowMessage(const QString& text, const QString& caption) = 0;
};

// mgOtherMainStrings 7, then a blank line, then at most 21 of the names shortened for display
// (ShortenPathW), each on its line, "..." on a line when there are 20 or more names, a blank
// line and mgOtherMainStrings 8. Lines end with "\n\r".
QString DeleteFilesQuestion(const QStringList& files);

// Moves each listed file that still exists to the trash; answers the files that exist but could
// not be moved.
QStringList MoveFilesToTrash(const QStringList& files);

// The whole command: nothing for an empty list; the question (caption mgOtherMainStrings 9); on
// Yes the move to the trash, then a message listing the files that stayed, when any did.
void DeleteFilesFromDisk(const QStringList& files, TDeleteFilesHost& host);
