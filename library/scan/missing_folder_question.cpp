/*
 * Keeps the program-wide message box hook and question state, and turns each missing album folder
 * into a yes or no.
 */
#include "library/scan/missing_folder_question.h"

#include "foundation/process/startup_texts.h"

TLibraryMessageBox gLibraryMessageBox;
TMissingFolderQuestions gMissingFolderQuestions;

namespace {

constexpr int kQuestionsAsked = 3;

QString textAt(int index)
{
    return index < gErrMsgFilesNotFound.size() ? gErrMsgFilesNotFound[index] : QString();
}

}  // namespace

bool AskRemoveMissingAlbumFolder(const QString& folder)
{
    // Counted before the test, so folders 1 to 3 ask and the fourth gets the third answer.
    ++gMissingFolderQuestions.Count;
    if (gMissingFolderQuestions.Count <= kQuestionsAsked) {
        QString text = textAt(0);
        const qsizetype at = text.indexOf(QLatin1String("%s"));
        // A text without the marker is shown as it is.
        if (at >= 0)
            text.replace(at, 2, folder);
        gMissingFolderQuestions.LastAnswer = gLibraryMessageBox
            ? gLibraryMessageBox(text, textAt(1), library_box::kYesNo | library_box::kIconQuestion)
            : library_box::kNo;
    }
    return gMissingFolderQuestions.LastAnswer == library_box::kYes;
}
