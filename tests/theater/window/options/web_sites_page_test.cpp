// The "Web Sites" page on a bare sheet and the site menus it rebuilds: the ticks taken from and
// into the query sites, the menus listing the ticked sites with their indexes and query types,
// the picture menu's Google site first behind the menu's own items.

#include "theater/window/menus/site_menus.h"
#include "theater/window/options/web_sites_page.h"

#include "foundation/gui/window_helpers.h"
#include "platform/vcl/check_list_box.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/std_controls.h"
#include "tests/support/widget_input.h"
#include "theater/window/menus/query_sites.h"

#include <QListWidget>

#include <gtest/gtest.h>

namespace {

// Names, templates and ticks are parallel lists in which one index means one site, so both
// arguments need the same length. The name "Amazon" gives the template "/q/AmazonQuery.htm".
TQuerySiteList siteList(const QStringList& names, const QList<bool>& checked)
{
    TQuerySiteList list;
    for (const QString& name : names)
        list.Templates << QStringLiteral("/q/") + name + QStringLiteral("Query.htm");
    list.Names = names;
    list.Checked = checked;
    return list;
}

// In each list an unticked site stands between ticked ones. That makes a site's index differ from
// its row in a menu, and a mix-up of the two shows.
TQuerySites sites()
{
    TQuerySites s;
    s.Sites = siteList({"Allmusic", "Amazon", "Discogs", "Google"}, {true, false, true, true});
    s.ImageSites = siteList({"Amazon", "Buy.com", "Google Images"}, {true, false, true});
    s.LyricsSiteIndex = 3;
    return s;
}

// Writes each item as caption, "#" and tag, such as "Discogs...#2", so one comparison covers text,
// order and site index. A separator reads "-#0".
QStringList captions(vcl::TMenuItem* menu)
{
    QStringList list;
    for (int i = 0; i < menu->Count(); ++i)
        list << menu->Items(i)->Caption() + QLatin1Char('#') + QString::number(menu->Items(i)->Tag);
    return list;
}

TEST(SiteMenus, TheTickedSitesWithTheirIndexAndTheMenusQueryType)
{
    vcl::TPopupMenu popup(nullptr);
    vcl::TMenuItem* root = popup.Items();
    TQuerySites s = sites();
    QList<QPair<int, int>> queries;
    const TSiteQuery onQuery = [&](int site, int type) { queries.append({site, type}); };
    BuildQueryMenus(root, s, onQuery);
    vcl::TMenuItem* artist = root->FindByName(QStringLiteral("mnInternetQueryArtist"));
    vcl::TMenuItem* album = root->FindByName(QStringLiteral("mnInternetQueryAlbum"));
    ASSERT_TRUE(artist && album);
    EXPECT_EQ(captions(artist), (QStringList {"Allmusic...#0", "Discogs...#2", "Google...#3"}));
    EXPECT_EQ(captions(album), captions(artist));
    artist->Items(1)->Click();
    album->Items(2)->Click();
    // Row 1 of the artist menu is Discogs, site 2, and row 2 of the album menu is Google, site 3.
    // The callback gets the site index and not the row, with type 0 for artist and 1 for album.
    EXPECT_EQ(queries, (QList<QPair<int, int>> {{2, 0}, {3, 1}}));

    // Built again after a change: the same two menus, nothing doubled; none ticked disables them.
    s.Sites.Checked = {false, false, false, false};
    // The pointers found after the first build are used again below, so a rebuild has to keep the
    // two menu items and exchange only what is in them.
    BuildQueryMenus(root, s, onQuery);
    EXPECT_EQ(root->Count(), 2);
    EXPECT_EQ(artist->Count(), 0);
    EXPECT_FALSE(artist->Enabled());
    EXPECT_FALSE(album->Enabled());
    s.Sites.Checked[1] = true;
    BuildQueryMenus(root, s, onQuery);
    EXPECT_TRUE(album->Enabled());
    EXPECT_EQ(captions(album), QStringList {"Amazon...#1"});
}

TEST(SiteMenus, ThePictureSearchPutsTheGoogleSiteFirstBehindItsOwnItems)
{
    vcl::TPopupMenu popup(nullptr);
    vcl::TMenuItem* image = AddMenuItem(popup.Items(), QStringLiteral("Image"), 0, nullptr);
    TQuerySites s = sites();
    QList<int> queries;
    int googles = 0;
    // Holds the sites by reference, so the second call builds from the ticks changed in between.
    const auto build = [&] {
        BuildImageSearchMenu(
            image, s, [&](int site) { queries << site; }, [&] { ++googles; });
    };
    build();
    vcl::TMenuItem* search = image->FindByName(QStringLiteral("mnImageSearch"));
    ASSERT_NE(search, nullptr);
    // The first item and the separator are fixed. Behind them Google Images, site 2, is moved
    // ahead of Amazon, site 0, although the list has them the other way round.
    EXPECT_EQ(captions(search), (QStringList {"Google...#0", "-#0", "Google Images...#2", "Amazon...#0"}));
    search->Items(0)->Click();
    search->Items(3)->Click();
    // The fixed Google item has a callback of its own and adds nothing to the queries. Row 3 is
    // Amazon and reports site 0.
    EXPECT_EQ(googles, 1);
    EXPECT_EQ(queries, QList<int> {0});

    s.ImageSites.Checked = {false, true, false};
    build();
    // With Google Images unticked the fixed item stays, and Buy.com follows with its list index 1.
    EXPECT_EQ(captions(search), (QStringList {"Google...#0", "-#0", "Buy.com...#1"}));
}

class WebSitesPageTest : public ::testing::Test {
protected:
    WebSitesPageTest()
    {
        form_.SetClientSize(700, 420);
        page_.ReadSites();
        form_.Show();
    }

    // The user ticks or unticks the row with the space bar.
    static void toggle(vcl::TCheckListBox* box, int row)
    {
        // The space key acts on the current row of the list, so the row is chosen and the list
        // given the focus before the key is sent.
        box->SetItemIndex(row);
        box->List()->setFocus();
        zv::test::keyClick(box->List(), Qt::Key_Space, QStringLiteral(" "));
    }

    vcl::TForm form_ {nullptr};
    TQuerySites sites_ = sites();
    int changes_ = 0;
    // Declared last because it takes the form and the sites, and its callback counts in changes_.
    // All three have to exist before it and outlast it.
    TWebSitesPage page_ {&form_, sites_, [this] { ++changes_; }};
};

TEST_F(WebSitesPageTest, TheListsShowTheSitesAndAUsersTickReachesThemAtOnce)
{
    EXPECT_EQ(page_.lvInternetSites->Items(), sites_.Sites.Names);
    EXPECT_TRUE(page_.lvInternetSites->Checked(0));
    EXPECT_FALSE(page_.lvInternetSites->Checked(1));
    EXPECT_TRUE(page_.lvInternetSitesImages->Checked(2));
    EXPECT_TRUE(page_.cbInternetOpenInNewWindow->Checked());
    EXPECT_FALSE(page_.cbInternetOpenInNewWindow->Visible());

    toggle(page_.lvInternetSites, 1);
    // Only Amazon, at index 1, was unticked, so ticking it makes all four true. The list is read
    // straight after the key, with no step to confirm.
    EXPECT_EQ(sites_.Sites.Checked, (QList<bool> {true, true, true, true}));
    toggle(page_.lvInternetSitesImages, 0);
    EXPECT_EQ(sites_.ImageSites.Checked, (QList<bool> {false, false, true}));
    // Two key presses, two reports: filling the lists with ReadSites in the constructor did not
    // count as a change.
    EXPECT_EQ(changes_, 2);
}

}  // namespace
