#pragma once

// TfrmGenres: the modal "My Genres" dialog over the user's own genre list. The left list holds
// the user's genres (sorted, each once ignoring case), the right one the standard genres; a
// genre is typed into the edit and added, replaces the selected entry, or is copied from the
// standard list. The edit follows the selected entry (checked every 200 ms while shown). Main
// thread only.

#include "platform/vcl/forms.h"
#include "studio/dialogs/genres/my_genres.h"

#include <QStringList>

#include <vector>

namespace vcl {
class TButton;
class TEdit;
class TListView;
class TTimer;
}  // namespace vcl

class TfrmGenres : public vcl::TForm {
public:
    explicit TfrmGenres(vcl::TComponent* owner);

    vcl::TListView* lbNew;
    vcl::TListView* lbV1;
    vcl::TEdit* eGenre;
    vcl::TButton* btnAdd;
    vcl::TButton* btnReplace;
    vcl::TButton* btnCopyV1;
    vcl::TButton* btnDelete;
    vcl::TButton* btnDone;
    vcl::TTimer* tmCheckItem;

    void SetGenres(const QStringList& genres);
    QStringList Genres() const { return list_.Names(); }
    const TMyGenreList& List() const { return list_; }

    void btnAddClick();
    void btnReplaceClick();
    void btnDeleteClick();
    // Adds the standard genre selected in lbV1 and selects it in lbNew.
    void btnCopyV1Click();
    // The entry the user selected in lbNew goes into the edit.
    void tmCheckItemTimer();

private:
    void showList();

    TMyGenreList list_;
    std::vector<TMyGenre> standard_;
    int lastSelected_ = -1;
};

// Shows the dialog over `owner` with `genres`, modally; however it is closed, `genres` holds
// the dialog's list afterwards. True.
bool EditMyGenres(vcl::TForm* owner, QStringList& genres);
