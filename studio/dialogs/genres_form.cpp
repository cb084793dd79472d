/*
 * Edits a genre list in which TMyGenreList holds the data and lbNew only mirrors it. The button
 * handlers change the list and then redraw through showList; Replace and Remove first take over
 * the row selected in lbNew. Between OnShow and OnClose a timer polls lbNew and puts a newly
 * selected entry into the edit. The dialog works on its own copy, which EditMyGenres hands back
 * after the modal run.
 */
#include "studio/dialogs/genres_form.h"

#include "platform/vcl/list_controls.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/timer.h"

#include <QGridLayout>
#include <QTreeWidget>

namespace genres_form_detail {

constexpr int kCheckItemMs = 200;

vcl::TButton* genresButton(TfrmGenres* form, QGridLayout* grid, const char* name, const char* caption,
                           int row)
{
    auto* button = new vcl::TButton(form);
    button->Name = QLatin1String(name);
    button->SetParent(form);
    button->SetCaption(QLatin1String(caption));
    grid->addWidget(button->Widget(), row, 1);
    return button;
}

vcl::TListView* genresList(TfrmGenres* form, const char* name, const char* caption)
{
    auto* list = new vcl::TListView(form);
    list->Name = QLatin1String(name);
    list->SetParent(form);
    list->SetColumns({QLatin1String(caption)});
    return list;
}

}  // namespace genres_form_detail

using namespace genres_form_detail;

TfrmGenres::TfrmGenres(vcl::TComponent* owner) : TForm(owner, QStringLiteral("TfrmGenres"))
{
    Name = QStringLiteral("frmGenres");
    SetCaption(QStringLiteral("My Genres"));
    SetClientSize(420, 360);
    auto* grid = new QGridLayout(ClientWidget());
    lbNew = genresList(this, "lbNew", "My Genres");
    lbV1 = genresList(this, "lbV1", "Standard v1 Genres");
    eGenre = new vcl::TEdit(this);
    eGenre->Name = QStringLiteral("eGenre");
    eGenre->SetParent(this);
    grid->addWidget(eGenre->Widget(), 0, 0);
    grid->addWidget(lbNew->Widget(), 1, 0, 6, 1);
    grid->addWidget(lbV1->Widget(), 0, 2, 7, 1);
    btnAdd = genresButton(this, grid, "btnAdd", "Add", 0);
    btnReplace = genresButton(this, grid, "btnReplace", "Replace", 1);
    btnCopyV1 = genresButton(this, grid, "btnCopyV1", "<< Copy", 2);
    btnDelete = genresButton(this, grid, "btnDelete", "Remove", 3);
    btnDone = genresButton(this, grid, "btnDone", "Done", 5);
    btnDone->ModalResult = vcl::mrOk;

    // lbV1 is filled in the order of standard_, so a row number in it is also an index into
    // standard_; btnCopyV1Click relies on that.
    standard_ = StandardGenresSorted();
    for (const TMyGenre& genre : standard_)
        lbV1->AddItem(genre.Name);

    tmCheckItem = new vcl::TTimer(this);
    tmCheckItem->Name = QStringLiteral("tmCheckItem");
    tmCheckItem->SetEnabled(false);
    tmCheckItem->SetInterval(kCheckItemMs);
    tmCheckItem->SetOnTimer([this](vcl::TComponent*) { tmCheckItemTimer(); });
    btnAdd->OnClick = [this](vcl::TComponent*) { btnAddClick(); };
    btnReplace->OnClick = [this](vcl::TComponent*) { btnReplaceClick(); };
    btnCopyV1->OnClick = [this](vcl::TComponent*) { btnCopyV1Click(); };
    btnDelete->OnClick = [this](vcl::TComponent*) { btnDeleteClick(); };
    QObject::connect(lbV1->Tree(), &QTreeWidget::itemDoubleClicked, lbV1->Widget(),
                     [this](QTreeWidgetItem*, int) { btnCopyV1Click(); });
    OnShow = [this](vcl::TComponent*) {
        // With -1 as the last index, the first tick takes an entry that is already selected for a
        // new one and fills the edit with its name.
        lastSelected_ = -1;
        tmCheckItem->SetEnabled(true);
    };
    OnClose = [this](vcl::TComponent*, vcl::TCloseAction&) { tmCheckItem->SetEnabled(false); };
}

void TfrmGenres::SetGenres(const QStringList& genres)
{
    list_ = TMyGenreList(genres);
    showList();
}

void TfrmGenres::showList()
{
    lbNew->Clear();
    for (const TMyGenre& genre : list_.Genres())
        lbNew->AddItem(genre.Name);
    lbNew->SetItemIndex(list_.Selected());
    // Recording the index set here keeps the timer from taking the redraw for a choice of the user
    // and overwriting the text in the edit.
    lastSelected_ = list_.Selected();
}

void TfrmGenres::btnAddClick()
{
    if (list_.Add(eGenre->Text().trimmed()))
        showList();
}

void TfrmGenres::btnReplaceClick()
{
    // The timer can be up to 200 ms behind a click, so the row is read from lbNew itself. With no
    // row selected, Replace changes nothing.
    list_.Select(lbNew->ItemIndex());
    list_.Replace(eGenre->Text().trimmed());
    showList();
}

void TfrmGenres::btnDeleteClick()
{
    // Read afresh as in btnReplaceClick; otherwise a quick click on Remove could delete the entry
    // selected before.
    list_.Select(lbNew->ItemIndex());
    list_.Delete();
    showList();
}

void TfrmGenres::btnCopyV1Click()
{
    const int chosen = lbV1->ItemIndex();
    if (chosen < 0 || chosen >= int(standard_.size()))
        return;
    const QString name = standard_[size_t(chosen)].Name;
    list_.Add(name);
    // A genre listed already is selected where it is.
    const std::vector<TMyGenre>& genres = list_.Genres();
    // Add selects only what it inserts, so the entry is looked up by name, which also finds one
    // listed earlier in another letter case.
    for (size_t i = 0; i < genres.size(); ++i)
        if (genres[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            list_.Select(int(i));
    showList();
}

void TfrmGenres::tmCheckItemTimer()
{
    const int selected = lbNew->ItemIndex();
    // The edit is written only when the selection changes, so text typed while the same entry
    // stays selected is kept.
    if (selected == lastSelected_)
        return;
    lastSelected_ = selected;
    list_.Select(selected);
    if (selected >= 0)
        eGenre->SetText(lbNew->ItemCaption(selected));
}

bool EditMyGenres(vcl::TForm* owner, QStringList& genres)
{
    TfrmGenres form(owner);
    form.SetGenres(genres);
    // Centres the dialog: an owner at 100 and 1000 wide with a form 400 wide gives a left edge of
    // 100 + 300 = 400.
    if (owner)
        form.SetBounds(owner->Left() + (owner->Width() - form.Width()) / 2,
                       owner->Top() + (owner->Height() - form.Height()) / 2, form.Width(), form.Height());
    form.ShowModal();
    genres = form.Genres();
    return true;
}
