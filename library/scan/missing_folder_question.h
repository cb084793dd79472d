#pragma once

#include <QString>

#include <functional>

// The message boxes the library shows, and the one question it asks: whether an album whose
// folder is gone leaves the library. Window thread only.

// Flags and answers of a message box, with the values the windows' prompt takes
// (vcl::Prompt().MessageBox).
namespace library_box {
constexpr unsigned kOk = 0x0;
constexpr unsigned kYesNo = 0x4;
constexpr unsigned kIconQuestion = 0x20;
constexpr unsigned kIconInformation = 0x40;
constexpr int kYes = 6;
constexpr int kNo = 7;
}  // namespace library_box

// Shows a message box and answers the button pressed. The library links no widgets: a program
// that has windows installs its prompt here. Unset, nothing is shown and every box answers kNo,
// so an unattended run never removes an album.
using TLibraryMessageBox = std::function<int(const QString& text, const QString& caption, unsigned flags)>;
extern TLibraryMessageBox gLibraryMessageBox;

// The "Folder not found" question's state for the whole run, shared by every check of a
// missing album folder (the scanner's and the theater's): after three questions the user is
// not asked again and the last answer stands. Never reset while the program runs.
struct TMissingFolderQuestions {
    int Count = 0;
    int LastAnswer = library_box::kNo;
};
extern TMissingFolderQuestions gMissingFolderQuestions;

// Counts one more missing folder. While the count is at most three the user is asked (Yes/No,
// question icon; the first text of gErrMsgFilesNotFound with the folder for its "%s", the
// second as caption) and the answer is remembered; later folders get the remembered answer.
// True for Yes.
bool AskRemoveMissingAlbumFolder(const QString& folder);
