/*
 * Sets up thirty albums and a host that shows them, with helpers to parse a history item from
 * fields and to switch the year filter. Both helpers dereference the host, so SetUp must have run.
 */
#include "tests/theater/views/nav_history_fixture.h"

#include "library/model/album.h"
#include "theater/views/nav_history_item.h"

namespace zv::test {

void NavHistoryTest::SetUp()
{
    ModelTest::SetUp();
    std::vector<TAlbum*> shown;
    for (int i = 0; i < 30; ++i) {
        // The artist cycles with i % 3, giving each ten albums, while years run from 1970 to 1999
        // without repeats.
        auto album = std::make_unique<TAlbum>(QStringLiteral("/music/artist%1/album%2").arg(i % 3).arg(i));
        album->Title = QStringLiteral("Album %1").arg(i);
        // Names far apart: the default order takes similar artist names as one.
        album->Artist
            = QStringList {QStringLiteral("Abba"), QStringLiteral("Beatles"), QStringLiteral("Cream")}[i % 3];
        album->Year = 1970 + i;
        shown.push_back(album.get());
        albums.push_back(std::move(album));
    }
    host = std::make_unique<BrowserFilterHost>(shown);
    ASSERT_TRUE(dir.isValid());
}

void NavHistoryTest::TearDown()
{
    // The host was built from raw album pointers, so it goes first.
    host.reset();
    albums.clear();
    ModelTest::TearDown();
}

std::unique_ptr<TNavHistoryItem> NavHistoryTest::Parse(const QStringList& fields)
{
    auto item = std::make_unique<TNavHistoryItem>(*host, QString(), false);
    QString line;
    for (const QString& field : fields)
        line += field + QChar(0x1F);
    // Each field already ends in a separator, so this extra one closes an empty last field.
    item->ParseLine(line + QChar(0x1F));
    return item;
}

void NavHistoryTest::ShowYears(int first, int last)
{
    // A first year of 0 turns the filter off and ignores last.
    if (first == 0) {
        host->years.SetActive(false);
    } else {
        host->years.SetRange(first, last, false);
        host->years.SetActive(true);
    }
    host->SortFilterList();
}

}  // namespace zv::test
