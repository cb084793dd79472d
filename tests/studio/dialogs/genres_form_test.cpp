// The "My Genres" dialog over the user's genre list: typing and adding, copying a standard genre,
// replacing and removing, the edit following the selected entry, and the list handed back however
// the dialog is closed.

#include "studio/dialogs/genres_form.h"

#include "platform/vcl/list_controls.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/std_controls.h"

#include <gtest/gtest.h>

TEST(GenresForm, AddCopyReplaceAndRemoveKeepTheListSortedAndSingle)
{
    TfrmGenres form(nullptr);
    form.SetGenres({QStringLiteral("Rock"), QStringLiteral("Zydeco Punk")});
    ASSERT_GT(form.lbV1->ItemCount(), 100);
    EXPECT_EQ(form.lbV1->ItemCaption(0), QStringLiteral("Acapella"));

    form.eGenre->SetText(QStringLiteral("rock"));
    form.btnAdd->Click();
    EXPECT_EQ(form.Genres(), (QStringList {"Rock", "Zydeco Punk"}));
    form.eGenre->SetText(QStringLiteral("Harbour Pop"));
    form.btnAdd->Click();
    EXPECT_EQ(form.Genres(), (QStringList {"Harbour Pop", "Rock", "Zydeco Punk"}));
    EXPECT_EQ(form.lbNew->ItemIndex(), 0);
    EXPECT_EQ(form.List().Genres()[0].Index, 255);

    // A standard genre copied over carries its table index and is selected.
    int jazz = -1;
    for (int i = 0; i < form.lbV1->ItemCount(); ++i)
        if (form.lbV1->ItemCaption(i) == QStringLiteral("Jazz"))
            jazz = i;
    ASSERT_GE(jazz, 0);
    form.lbV1->SetItemIndex(jazz);
    form.btnCopyV1->Click();
    EXPECT_EQ(form.Genres(), (QStringList {"Harbour Pop", "Jazz", "Rock", "Zydeco Punk"}));
    EXPECT_EQ(form.lbNew->ItemIndex(), 1);
    EXPECT_EQ(form.List().Genres()[1].Index, 8);

    // The entry the user selects comes into the edit; Replace swaps it for the typed text.
    form.lbNew->SetItemIndex(3);
    form.tmCheckItemTimer();
    EXPECT_EQ(form.eGenre->Text(), QStringLiteral("Zydeco Punk"));
    form.eGenre->SetText(QStringLiteral("Brass"));
    form.btnReplace->Click();
    EXPECT_EQ(form.Genres(), (QStringList {"Brass", "Harbour Pop", "Jazz", "Rock"}));

    // Removing the last entry selects the new last one; removing the only one leaves none.
    form.lbNew->SetItemIndex(3);
    form.btnDelete->Click();
    EXPECT_EQ(form.Genres(), (QStringList {"Brass", "Harbour Pop", "Jazz"}));
    EXPECT_EQ(form.lbNew->ItemIndex(), 2);
    form.SetGenres({QStringLiteral("Only")});
    form.lbNew->SetItemIndex(0);
    form.btnDelete->Click();
    EXPECT_TRUE(form.Genres().isEmpty());
    EXPECT_EQ(form.lbNew->ItemIndex(), -1);
}

TEST(GenresForm, TheListComesBackHoweverTheDialogCloses)
{
    vcl::ScriptedPrompt prompt;
    prompt.ModalAnswers.push_back([](vcl::TForm& shown) {
        auto& form = dynamic_cast<TfrmGenres&>(shown);
        form.eGenre->SetText(QStringLiteral("Sea Shanty"));
        form.btnAdd->Click();
        return vcl::mrCancel;
    });
    QStringList genres = {QStringLiteral("Rock")};
    EXPECT_TRUE(EditMyGenres(nullptr, genres));
    EXPECT_EQ(genres, (QStringList {"Rock", "Sea Shanty"}));
    ASSERT_EQ(prompt.Asked().size(), 1U);
    EXPECT_EQ(prompt.Asked()[0].kind, QStringLiteral("modal"));
}
