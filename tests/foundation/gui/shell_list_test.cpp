#include "foundation/gui/shell_list.h"

#include "foundation/files/wide_paths.h"

#include "platform/files/file_name_bytes.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/prompt.h"
#include "tests/support/temp_env.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QListView>
#include <QLocale>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTreeView>

#include <gtest/gtest.h>

#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Row data that shows which row it was made for, so a test sees it survive.
class TTestRow : public TShellRowData {
public:
    // Copies the name, so the data can still be told apart after its row has moved.
    explicit TTestRow(const TShellListItem& item) : name(item.Name) {}
    // For "b-2.mp3" the columns give "b-2.mp3", "b" and "B-2.MP3". A name without "-" is its own
    // group.
    QString ColumnText(int column) const override
    {
        switch (column) {
        case 0:
            return name;
        case 1:
            return name.section(QLatin1Char('-'), 0, 0);  // the "group" before the first "-"
        default:
            return name.toUpper();
        }
    }
    QString name;
};

// Takes the path as bytes, so a name that is not UTF-8 reaches the disk unchanged. It returns
// nothing because the ASSERT macros need a void function; a failure leaves only this helper, not
// the calling test.
void writeBytes(const QByteArray& path, qsizetype size)
{
    // O_TRUNC lets a test rewrite an existing file with a new size.
    const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
    ASSERT_GE(fd, 0) << path.constData();
    ASSERT_EQ(::write(fd, QByteArray(size, 'x').constData(), size_t(size)), size);
    ::close(fd);
}

class ShellListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // What an interrupted run left behind is removed first. The subfolder has a name that fits
        // "*.mp3", so every list of names below also shows that folders stay out.
        folder = zv::test::TempEnv::root() + QStringLiteral("/shell-list");
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/a folder.mp3")));
    }
    // Not QDir: it cannot remove a name that is not UTF-8.
    void TearDown() override { std::filesystem::remove_all(EncodeFileNameBytes(folder).toStdString()); }

    // Creates the file, or rewrites it if it exists, and returns its full path. One byte is enough
    // where the size does not matter.
    QString file(const QString& name, qsizetype size = 1)
    {
        const QString path = folder + QLatin1Char('/') + name;
        writeBytes(EncodeFileNameBytes(path), size);
        return path;
    }
    // Pumps the list's watcher until `changes` disk changes were applied.
    void pumpDisk(int changes)
    {
        // The changes may arrive in several batches, so the counts are added up for at most 20
        // rounds. The final comparison also fails if the last batch brought more than expected.
        int applied = 0;
        for (int round = 0; round < 20 && applied < changes; ++round)
            applied += list.PumpDiskChanges(500);
        ASSERT_EQ(applied, changes);
    }
    // The names in row order, so comparing them checks the sorting as well as the contents.
    QStringList names() const
    {
        QStringList out;
        for (int i = 0; i < list.Count(); ++i)
            out << list.Item(i).Name;
        return out;
    }

    QString folder;
    // Has no owner and lives as long as the fixture, which is longer than the local variables of a
    // test that its hooks capture by reference.
    TShellList list {nullptr};
};

TEST_F(ShellListTest, AFillRunsItsEventsInOrderForEachOfThirtyFiles)
{
    QStringList files;
    // Two digits with a leading zero make the order by name the same as the order by number.
    for (int i = 1; i <= 30; ++i)
        files << file(QStringLiteral("%1 track.mp3").arg(i, 2, 10, QLatin1Char('0')));
    file(QStringLiteral(".hidden.mp3"));

    QStringList events;
    list.OnFillStart = [&](vcl::TComponent*) { events << QStringLiteral("FillStart"); };
    // File 13 is refused here, before any row data is made for it. The hidden file must not even
    // reach this hook.
    list.OnAddItem = [&](const TShellListItem& item) {
        events << QStringLiteral("AddItem ") + item.Name;
        return !item.Name.startsWith(QLatin1String("13"));
    };
    list.OnCreateRowData = [&](const TShellListItem& item) {
        events << QStringLiteral("RowData ") + item.Name;
        return std::make_unique<TTestRow>(item);
    };
    list.OnFilterNewRow = [&](TShellListItem& item) {
        // The second test sees the row data made for this very item.
        events << QStringLiteral("FilterNewRow ") + static_cast<TTestRow*>(item.Data.get())->name;
        // File 14 is refused only after its row data exists, so it has a RowData event but no
        // Insert.
        return !item.Name.startsWith(QLatin1String("14"));
    };
    list.OnInsert
        = [&](int index) { events << QStringLiteral("Insert %1 ").arg(index) + list.Item(index).Name; };
    // Recording the count shows that all 28 rows are already in the list when this event comes.
    list.OnFolderChanged
        = [&](vcl::TComponent*) { events << QStringLiteral("FolderChanged %1").arg(list.Count()); };
    list.OnFillComplete = [&](vcl::TComponent*) { events << QStringLiteral("FillComplete"); };
    list.OnDeleteItem = [&](TShellListItem& item) { events << QStringLiteral("DeleteItem ") + item.Name; };
    list.SetFolder(folder);

    QStringList expected {QStringLiteral("FillStart")};
    int row = 0;
    for (int i = 1; i <= 30; ++i) {
        const QString name = QStringLiteral("%1 track.mp3").arg(i, 2, 10, QLatin1Char('0'));
        expected << QStringLiteral("AddItem ") + name;
        if (i == 13)
            continue;
        expected << QStringLiteral("RowData ") + name << QStringLiteral("FilterNewRow ") + name;
        if (i == 14)
            continue;
        // The index counts only the rows that were kept: files 01 to 12 take 0 to 11, so file 15
        // is inserted at 12.
        expected << QStringLiteral("Insert %1 ").arg(row++) + name;
    }
    expected << QStringLiteral("FolderChanged 28") << QStringLiteral("FillComplete");
    EXPECT_EQ(events, expected);
    EXPECT_EQ(list.Count(), 28);

    // A refill first lets every old row go, after the fill start.
    events.clear();
    list.OnAddItem = [&](const TShellListItem& item) {
        events << QStringLiteral("AddItem ") + item.Name;
        return false;
    };
    list.Refill();
    // One FillStart, 28 rows let go, 30 files offered and refused, then FolderChanged and
    // FillComplete: 61 events.
    ASSERT_EQ(events.size(), 1 + 28 + 30 + 2);
    EXPECT_EQ(events[0], QStringLiteral("FillStart"));
    // The old rows go from the last to the first: event 1 is row 27 and event 28 is row 0.
    EXPECT_EQ(events[1], QStringLiteral("DeleteItem 30 track.mp3"));
    EXPECT_EQ(events[28], QStringLiteral("DeleteItem 01 track.mp3"));
    EXPECT_EQ(events[29], QStringLiteral("AddItem 01 track.mp3"));
    EXPECT_EQ(events.last(), QStringLiteral("FillComplete"));
}

TEST_F(ShellListTest, TheMaskLetsFilesInButNeverFoldersOrHiddenNames)
{
    for (const char* name : {"a.mp3", "B.MP3", "c.ogg", "d.jpg", "e1.mp3", "e22.mp3", "noext", ".x.mp3"})
        file(QString::fromLatin1(name));
    // An empty mask and "*.*" both let in "noext", which has no dot. Masks ignore case, ";"
    // separates several with a blank allowed after it, and "?" stands for exactly one character,
    // which keeps "e22.mp3" out. The expected order also shows that names sort without regard to
    // case.
    const struct {
        const char* mask;
        QStringList names;
    } cases[] = {
        {"", {"a.mp3", "B.MP3", "c.ogg", "d.jpg", "e1.mp3", "e22.mp3", "noext"}},
        {"*.*", {"a.mp3", "B.MP3", "c.ogg", "d.jpg", "e1.mp3", "e22.mp3", "noext"}},
        {"*.mp3", {"a.mp3", "B.MP3", "e1.mp3", "e22.mp3"}},
        {"*.ogg; *.JPG", {"c.ogg", "d.jpg"}},
        {"e?.mp3", {"e1.mp3"}},
        {"*.wav", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        // The mask is set before the folder, so the fill that SetFolder starts already uses it.
        list.SetMask(QString::fromLatin1(c.mask));
        list.SetFolder(folder);
        EXPECT_EQ(names(), c.names);
    }
    // A folder that does not exist gives an empty list, not an exception.
    list.SetFolder(folder + QStringLiteral("/missing"));
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(ShellListTest, ANameThatIsNotUtf8KeepsItsBytesUpToTheOpener)
{
    const QByteArray bytes = EncodeFileNameBytes(folder) + "/Mot\xf6rhead.mp3";  // Latin-1
    // The byte F6 followed by "r" is not valid UTF-8, so the file is written by its bytes and not
    // through a QString name.
    writeBytes(bytes, 3000);
    QStringList opened;
    list.ShellOpen = [&](const QString& path) { opened << path; };
    list.SetFolder(folder);
    ASSERT_EQ(list.Count(), 1);
    // Comparing the encoded bytes checks the whole way from the disk into a QString and back.
    EXPECT_EQ(EncodeFileNameBytes(list.Item(0).Path), bytes);
    EXPECT_EQ(list.IndexOfPath(DecodeFileNameBytes(bytes)), 0);
    EXPECT_EQ(list.Item(0).Size, 3000u);
    // With no columns set, column 1 shows the size.
    EXPECT_EQ(list.CellText(0, 1), ShellSizeText(3000));
    // No OnDblClickOpen hook is set, so the path goes straight to ShellOpen.
    list.OpenItem(0);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(EncodeFileNameBytes(opened[0]), bytes);
    EXPECT_TRUE(list.PropertiesText(0).contains(QStringLiteral("Writable: Yes")));
}

TEST_F(ShellListTest, SizeTextsAreKilobytesRoundedUp)
{
    // The separator is taken from the locale in use, so the expected texts hold under any regional
    // setting.
    const QString thousands = QLocale().groupSeparator();
    // One byte over a full kilobyte counts as another: 1025 gives 2 KB. 5,000,000,000 / 1024 is
    // 4,882,812.5 and becomes 4,882,813; that size also needs more than 32 bits.
    const struct {
        std::uint64_t bytes;
        QString text;
    } cases[] = {
        {0, QStringLiteral("0 KB")},
        {1, QStringLiteral("1 KB")},
        {1024, QStringLiteral("1 KB")},
        {1025, QStringLiteral("2 KB")},
        {1234 * 1024 + 1, QStringLiteral("1") + thousands + QStringLiteral("235 KB")},
        {5'000'000'000ull,
         QStringLiteral("4") + thousands + QStringLiteral("882") + thousands + QStringLiteral("813 KB")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShellSizeText(c.bytes), c.text) << c.bytes;
}

TEST_F(ShellListTest, SortingUsesTheHookWithTheSignedColumnAndKeepsFocusAndSelection)
{
    for (const char* name : {"b-2.mp3", "a-1.mp3", "b-1.mp3", "a-2.mp3", "c-1.mp3"})
        file(QString::fromLatin1(name));
    list.SetColumns({{QStringLiteral("Name"), 120, false},
                     {QStringLiteral("Group"), 60, false},
                     {QStringLiteral("Upper"), 80, true}});
    list.OnCreateRowData = [](const TShellListItem& item) { return std::make_unique<TTestRow>(item); };
    std::vector<int> columnsSeen;
    // By group only, descending by the sign: ties keep the order they had (a stable sort).
    list.OnCompare = [&](const TShellListItem& a, const TShellListItem& b, int sortColumn) {
        columnsSeen.push_back(sortColumn);
        const int order = QString::compare(a.Data->ColumnText(1), b.Data->ColumnText(1));
        return sortColumn > 0 ? order : -order;
    };
    list.SetFolder(folder);
    ASSERT_EQ(names(), (QStringList {"a-1.mp3", "a-2.mp3", "b-1.mp3", "b-2.mp3", "c-1.mp3"}));
    EXPECT_EQ(list.CellText(3, 2), QStringLiteral("B-2.MP3"));

    // Focus and selection are put on different rows, so a sort that mixed them up would show.
    list.SetSelected(1, true);  // a-2
    list.SetFocusedIndex(4);  // c-1, not selected
    // Sort columns count from 1 and a minus sign means descending, so -2 is the column with index
    // 1. The groups come as c, b, a, while b-1 stays ahead of b-2.
    list.SetSortColumn(-2);
    EXPECT_EQ(names(), (QStringList {"c-1.mp3", "b-1.mp3", "b-2.mp3", "a-1.mp3", "a-2.mp3"}));
    ASSERT_FALSE(columnsSeen.empty());
    EXPECT_EQ(columnsSeen.back(), -2);
    // Both followed their files: the focus on c-1 went from row 4 to 0, the selection of a-2 from
    // row 1 to 4.
    EXPECT_EQ(list.FocusedIndex(), 0);
    EXPECT_EQ(list.SelectedIndexes(), std::vector<int> {4});
    // Having the focus must not make a row selected.
    EXPECT_FALSE(list.Selected(0));

    // A click on a caption sorts by that column, a second one the other way round.
    list.ReportView()->header()->sectionClicked(1);
    EXPECT_EQ(list.SortColumn(), 2);
    EXPECT_EQ(names(), (QStringList {"a-1.mp3", "a-2.mp3", "b-1.mp3", "b-2.mp3", "c-1.mp3"}));
    list.ReportView()->header()->sectionClicked(1);
    EXPECT_EQ(list.SortColumn(), -2);

    // Without the hook the cell texts order the rows, ignoring case.
    list.OnCompare = nullptr;
    list.SetSortColumn(3);
    EXPECT_EQ(names(), (QStringList {"a-1.mp3", "a-2.mp3", "b-1.mp3", "b-2.mp3", "c-1.mp3"}));
    // Here the list applies the minus sign itself, which turns the order by name round completely.
    list.SetSortColumn(-1);
    EXPECT_EQ(names(), (QStringList {"c-1.mp3", "b-2.mp3", "b-1.mp3", "a-2.mp3", "a-1.mp3"}));
}

TEST_F(ShellListTest, ColumnsChecksAndTheIconViewShareTheRows)
{
    file(QStringLiteral("one.mp3"));
    file(QStringLiteral("two.mp3"));
    list.SetColumns({{QStringLiteral("Name"), 120, false},
                     {QStringLiteral("Group"), 60, false},
                     {QStringLiteral("Upper"), 80, true}});
    list.OnCreateRowData = [](const TShellListItem& item) { return std::make_unique<TTestRow>(item); };
    list.OnRowHint = [](const TShellListItem& item) { return QStringLiteral("Filename: ") + item.Path; };
    list.SetFolder(folder);
    QAbstractItemModel* model = list.ReportView()->model();
    EXPECT_EQ(model->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Upper"));
    EXPECT_EQ(list.ColumnWidth(1), 60);
    list.SetColumnWidth(1, 75);
    EXPECT_EQ(list.ColumnWidth(1), 75);
    list.SetColumnHidden(2, true);
    EXPECT_TRUE(list.ColumnHidden(2));
    EXPECT_TRUE(list.ReportView()->isColumnHidden(2));
    list.SetColumnOrder({2, 0, 1});
    EXPECT_EQ(list.ColumnOrder(), (std::vector<int> {2, 0, 1}));
    // The row hint is served as the tooltip of the model's cell.
    EXPECT_EQ(model->data(model->index(1, 0), Qt::ToolTipRole).toString(),
              QStringLiteral("Filename: ") + folder + QStringLiteral("/two.mp3"));

    // While check boxes are off the model gives no check state at all, which keeps the view from
    // drawing a box.
    EXPECT_FALSE(model->data(model->index(0, 0), Qt::CheckStateRole).isValid());
    list.SetCheckBoxes(true);
    std::vector<int> userChecks;
    // Set before SetChecked, so that a report of the program's own change would be caught.
    list.OnItemChecked = [&userChecks](int index) { userChecks.push_back(index); };
    list.SetChecked(1, true);
    EXPECT_EQ(model->data(model->index(0, 0), Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(model->data(model->index(1, 0), Qt::CheckStateRole).toInt(), Qt::Checked);
    // Writing through the model is the path that a click in the view takes, unlike SetChecked
    // above.
    ASSERT_TRUE(model->setData(model->index(0, 0), Qt::Checked, Qt::CheckStateRole));  // the user's click
    EXPECT_TRUE(list.Item(0).Checked);
    // Setting the same state again is accepted but not reported, so the list of user changes still
    // holds a single 0.
    ASSERT_TRUE(model->setData(model->index(0, 0), Qt::Checked, Qt::CheckStateRole));  // no change
    EXPECT_EQ(userChecks, std::vector<int>({0})) << "only the user's change is reported, once";
    // The hook refers to a local vector that ends before the list does.
    list.OnItemChecked = nullptr;

    list.SetViewStyle(TShellViewStyle::Icon);
    list.SetSelected(1, true);
    // The selection was made through the list, and the icon view's own selection model must agree.
    EXPECT_TRUE(list.IconView()->selectionModel()->isSelected(list.IconView()->model()->index(1, 0)));
    EXPECT_FALSE(model->data(model->index(0, 0), Qt::DecorationRole).value<QIcon>().isNull());
}

// A list made to show icons makes no report view until it is asked for: the columns, the focus
// and the selection answer as set meanwhile, and the report view, once made, shows them and sorts
// on a caption click.
TEST_F(ShellListTest, AnIconListMakesItsReportViewWhenFirstAskedWithTheRowsAsTheyAre)
{
    file(QStringLiteral("one.mp3"));
    file(QStringLiteral("two.mp3"));
    // The style is given at construction because the fixture's list already exists with the
    // default one.
    TShellList icons(nullptr, TShellViewStyle::Icon);
    icons.SetColumns({{QStringLiteral("Name"), 120, false}, {QStringLiteral("Group"), 60, false}});
    icons.SetFolder(folder);
    icons.SetSelected(1, true);
    icons.SetFocusedIndex(1);
    EXPECT_EQ(icons.ColumnWidth(1), 60);
    EXPECT_FALSE(icons.ColumnHidden(1));
    EXPECT_EQ(icons.ColumnOrder(), (std::vector<int> {0, 1}));
    EXPECT_EQ(icons.SelectedIndexes(), std::vector<int> {1});
    EXPECT_EQ(icons.FocusedIndex(), 1);
    EXPECT_TRUE(icons.IconView()->selectionModel()->isRowSelected(1));
    // This must come before the first ReportView call, which would create the tree view.
    EXPECT_TRUE(icons.Widget()->findChildren<QTreeView*>().isEmpty());

    icons.SetViewStyle(TShellViewStyle::Report);
    QTreeView* report = icons.ReportView();
    // The widget is a stack holding the views, and the style decides which one is on top.
    EXPECT_EQ(static_cast<QStackedWidget*>(icons.Widget())->currentWidget(), report);
    EXPECT_EQ(report->model()->rowCount(), 2);
    EXPECT_EQ(report->columnWidth(1), 60);
    EXPECT_TRUE(report->selectionModel()->isRowSelected(1));
    EXPECT_EQ(report->selectionModel()->currentIndex().row(), 1);
    // The first click sorts by name ascending, as 1; the second turns it to -1, which puts
    // "two.mp3" ahead of "one.mp3".
    for (int click = 0; click < 2; ++click)
        Q_EMIT report->header()->sectionClicked(0);
    EXPECT_EQ(icons.SortColumn(), -1);
    EXPECT_EQ(icons.Item(0).Name, QStringLiteral("two.mp3"));
}

TEST_F(ShellListTest, EachCellIsDrawnWithTheLookItsHookGives)
{
    file(QStringLiteral("one.mp3"));
    file(QStringLiteral("two.mp3"));
    // The hook runs per cell and changes only the background of one, so the neighbours must keep
    // their normal look.
    list.OnDrawCell = [](const TShellListItem& item, int column, TShellRowLook& look) {
        if (item.Name == QLatin1String("two.mp3") && column == 1)
            look.Background = vcl::clRed;
    };
    list.SetFolder(folder);
    QTreeView* view = list.ReportView();
    // The size must be large enough for the tested cells to lie inside the picture.
    view->resize(500, 200);
    view->show();
    // The viewport is grabbed, not the whole view, because visualRect answers in viewport
    // coordinates.
    const QImage shot = view->viewport()->grab().toImage();
    // A point of the cell's background left of its right-aligned text.
    const auto background = [&](int row, int column) {
        const QRect cell = view->visualRect(view->model()->index(row, column));
        return QColor(shot.pixel(cell.left() + 3, cell.center().y()));
    };
    EXPECT_EQ(background(1, 1), QColor(Qt::red));
    // The other row in the same column, then the other columns of the same row: the colour must
    // not spread either way.
    EXPECT_NE(background(0, 1), QColor(Qt::red));
    EXPECT_NE(background(1, 2), QColor(Qt::red));
    EXPECT_NE(background(1, 0), QColor(Qt::red));
}

TEST_F(ShellListTest, OpenGoesToTheHandlerFirstOnDoubleClickOrEnter)
{
    file(QStringLiteral("song.mp3"));
    file(QStringLiteral("cover.jpg"));
    QStringList opened;
    list.ShellOpen = [&](const QString& path) { opened << ExtractFileNameW(path); };
    // The handler takes the mp3 files; for all others handled becomes false and the list opens
    // them itself.
    list.OnDblClickOpen
        = [&](int index, bool& handled) { handled = list.Item(index).Name.endsWith(QLatin1String(".mp3")); };
    list.SetFolder(folder);
    ASSERT_EQ(names(), (QStringList {"cover.jpg", "song.mp3"}));
    // Row 1 is "song.mp3", which the handler takes, so ShellOpen must not be called.
    list.OpenItem(1);
    EXPECT_TRUE(opened.isEmpty());
    list.SetFocusedIndex(0);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // sendEvent delivers the key at once, so the result can be checked on the next line. Enter
    // opens the focused row, "cover.jpg".
    QCoreApplication::sendEvent(list.ReportView(), &enter);
    EXPECT_EQ(opened, QStringList {QStringLiteral("cover.jpg")});
    // The double click takes the same path as Enter and opens the file a second time.
    list.ReportView()->doubleClicked(list.ReportView()->model()->index(0, 0));
    EXPECT_EQ(opened.size(), 2);
}

TEST_F(ShellListTest, ALeftClickInTheRowsOfEitherViewIsTheListsClick)
{
    file(QStringLiteral("song.mp3"));
    list.SetFolder(folder);
    int clicks = 0;
    list.OnClick = [&](vcl::TComponent* sender) {
        EXPECT_EQ(sender, &list);
        ++clicks;
    };
    // Sends only the button release, at a point inside the target, so the list counts a click on
    // release without a press before it.
    const auto release = [](QWidget* target, Qt::MouseButton button) {
        const QPointF at(5, 5);
        QMouseEvent event(QEvent::MouseButtonRelease, at, target->mapToGlobal(at), button, Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
    };
    // The rows live in the view's viewport, so mouse events must go there and not to the view
    // itself. The header has a viewport of its own.
    release(list.ReportView()->viewport(), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    // The right button opens the menu; a caption click sorts: neither is a click in the list.
    release(list.ReportView()->viewport(), Qt::RightButton);
    release(list.ReportView()->header()->viewport(), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    list.SetViewStyle(TShellViewStyle::Icon);
    release(list.IconView()->viewport(), Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
}

TEST_F(ShellListTest, DiskChangesReachTheListItemByItemAndRowsKeepTheirData)
{
    file(QStringLiteral("b.mp3"));
    file(QStringLiteral("d.mp3"));
    list.SetMask(QStringLiteral("*.mp3"));
    list.OnCreateRowData = [](const TShellListItem& item) { return std::make_unique<TTestRow>(item); };
    list.SetColumns({{QStringLiteral("Name"), 120, false}});
    list.SetFolder(folder);
    list.SetSortColumn(1);
    // Remembers where the data of "d.mp3" lies, to show later that the row was updated and not
    // made anew.
    const TShellRowData* kept = list.Item(1).Data.get();
    QStringList events;
    // The hooks are set after the first fill, so they record disk changes only. FillStart is among
    // them to show that no change causes a full refill.
    list.OnFillStart = [&](vcl::TComponent*) { events << QStringLiteral("FillStart"); };
    list.OnInsert = [&](int index) { events << QStringLiteral("Insert ") + list.Item(index).Name; };
    list.OnDeleteItem = [&](TShellListItem& item) { events << QStringLiteral("DeleteItem ") + item.Name; };
    list.OnItemChanged = [&](int index) { events << QStringLiteral("Changed ") + list.Item(index).Name; };

    file(QStringLiteral("a.mp3"));
    file(QStringLiteral("skipped.txt"));
    file(QStringLiteral(".hidden.mp3"));
    // Each new file counts twice, including the two that the mask and the hidden rule keep out,
    // since the count is of changes on disk and not of rows.
    pumpDisk(6);  // three files made and written
    EXPECT_EQ(names(), (QStringList {"a.mp3", "b.mp3", "d.mp3"}));
    ASSERT_TRUE(QFile::rename(folder + QStringLiteral("/b.mp3"), folder + QStringLiteral("/c.mp3")));
    // A rename counts as two changes, the old name going and the new one coming, and gives a
    // DeleteItem and an Insert.
    pumpDisk(2);
    ASSERT_TRUE(QFile::remove(folder + QStringLiteral("/a.mp3")));
    pumpDisk(1);
    file(QStringLiteral("d.mp3"), 5000);  // rewritten by another program
    // Truncating and rewriting an existing file counts as a single change.
    pumpDisk(1);
    EXPECT_EQ(names(), (QStringList {"c.mp3", "d.mp3"}));
    EXPECT_EQ(list.Item(1).Data.get(), kept);
    EXPECT_EQ(list.Item(1).Size, 5000u);
    // "a.mp3" is inserted when it is made and reported as changed when its content is written. The
    // refused files leave no event.
    EXPECT_EQ(events,
              (QStringList {"Insert a.mp3", "Changed a.mp3", "DeleteItem b.mp3", "Insert c.mp3",
                            "DeleteItem a.mp3", "Changed d.mp3"}));
}

TEST_F(ShellListTest, TheContextMenuPutsTheCallersItemsFirstAndDeletesToTheTrashAfterAsking)
{
    file(QStringLiteral("keep.mp3"));
    file(QStringLiteral("gone.mp3"), 2048);
    // The byte E9 followed by "." is not valid UTF-8, which makes this the file that the trash
    // will refuse.
    const QByteArray odd = EncodeFileNameBytes(folder) + "/odd\xe9.mp3";
    writeBytes(odd, 10);
    list.SetFolder(folder);
    ASSERT_EQ(names(), (QStringList {"gone.mp3", "keep.mp3", DecodeFileNameBytes("odd\xe9.mp3")}));
    QStringList deleted;
    list.OnDeleteItem = [&](TShellListItem& item) { deleted << item.Name; };
    QStringList menuCaptions;
    list.OnContextMenu = [&](vcl::TPopupMenu& menu) {
        auto* item = new vcl::TMenuItem(&menu);
        item->Name = QStringLiteral("mnMine");
        item->SetCaption(QStringLiteral("Mine"));
        menu.Items()->Add(item);
    };
    // Answers the menu and the message boxes in place of a user and records each one in Asked, in
    // order.
    vcl::ScriptedPrompt prompt;

    // Properties of the focused row.
    list.SetFocusedIndex(0);
    // The popup answer is the Name of the menu item to choose, not its caption.
    prompt.PopupAnswers = {QStringLiteral("mnShellProperties")};
    list.PopupContextMenu(10, 10);
    for (int i = 0; i < list.ContextMenu().Items()->Count(); ++i)
        menuCaptions << list.ContextMenu().Items()->Items(i)->Caption();
    EXPECT_EQ(menuCaptions, (QStringList {"Mine", "-", "Open", "Delete", "Properties"}));
    // The menu is entry 0 and the properties box entry 1. The delete messages below continue the
    // count.
    ASSERT_EQ(prompt.Asked().size(), 2u);
    EXPECT_EQ(prompt.Asked()[1].caption, QStringLiteral("Properties"));
    const QString properties = prompt.Asked()[1].text;
    // 2048 bytes are shown as 2 KB, followed by more detail in brackets.
    EXPECT_TRUE(
        properties.startsWith(QStringLiteral("Path: ") + folder + QStringLiteral("/gone.mp3\nSize: 2 KB (")))
        << properties.toStdString();
    EXPECT_TRUE(properties.contains(QStringLiteral("\nLast write: ")));
    EXPECT_TRUE(properties.endsWith(QStringLiteral("\nWritable: Yes")));

    // A "no" keeps everything; a "yes" moves the files to the trash; one the trash refuses
    // (its name is no UTF-8) stays, and the user is told.
    list.SetSelected(0, true);
    list.SetSelected(2, true);
    prompt.MessageAnswers = {vcl::IDNO};
    list.DeleteSelected();
    EXPECT_EQ(list.Count(), 3);
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/gone.mp3")));
    // Two answers are needed: one for the question, one to close the warning about the refused
    // file.
    prompt.MessageAnswers = {vcl::IDYES, vcl::IDOK};
    list.DeleteSelected();
    EXPECT_EQ(names(), (QStringList {"keep.mp3", DecodeFileNameBytes("odd\xe9.mp3")}));
    // Only the row that really left is reported. It is gone without the test pumping the watcher.
    EXPECT_EQ(deleted, QStringList {QStringLiteral("gone.mp3")});
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/gone.mp3")));
    // The trash folder of the user's data directory on a freedesktop system, where a moved file
    // keeps its name if that is free.
    const QString trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Trash/files/gone.mp3");
    EXPECT_TRUE(QFile::exists(trash)) << trash.toStdString();
    // Checked with access on the raw bytes, since QFile works with names held in a QString.
    EXPECT_EQ(::access(odd.constData(), F_OK), 0);
    ASSERT_GE(prompt.Asked().size(), 5u);
    // Entry 2 was the question answered with "no"; this is the second asking, which counts both
    // selected files.
    EXPECT_EQ(prompt.Asked()[3].text, QStringLiteral("Move these 2 files to the trash?"));
    EXPECT_TRUE(
        prompt.Asked()[4].text.startsWith(QStringLiteral("These files could not be moved to the trash:\n")));
    EXPECT_EQ(prompt.Asked()[4].flags & vcl::MB_ICONWARNING, vcl::MB_ICONWARNING);
}

}  // namespace
