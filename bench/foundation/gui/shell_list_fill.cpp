// The file list over a folder of 10,000 files: a fill (listing, both add-item tests, row data
// per row), a fill to its first paint, and a sort of the filled list through a compare hook.
#include "foundation/gui/shell_list.h"

#include "tests/support/temp_env.h"

#include <QDir>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Three timings run over one folder of empty files, which folder() makes on its first call and
// afterwards hands out as a path. Each benchmark builds its own list and passes it through
// prepare() before the first SetFolder, so the mask, the column and the hooks are in place when
// the listing starts. The sort benchmark fills its list once, ahead of the loop, and then times
// changes of the sort column.
constexpr int kFiles = 10'000;

class TBenchRow : public TShellRowData {
public:
    explicit TBenchRow(const TShellListItem& item) : name_(item.Name) {}
    QString ColumnText(int column) const override { return column == 0 ? name_ : QString(); }

private:
    QString name_;
};

const QString& folder()
{
    static const QString path = [] {
        const QString root = zv::test::TempEnv::root() + QStringLiteral("/ten-thousand");
        QDir().mkpath(root);
        for (int i = 0; i < kFiles; ++i) {
            // The index is padded to five digits and the artist number repeats after 97 files:
            // file 100 is "00100 Artist 3 - Title.mp3".
            const QByteArray name = QStringLiteral("%1/%2 Artist %3 - Title.mp3")
                                        .arg(root)
                                        .arg(i, 5, 10, QLatin1Char('0'))
                                        .arg(i % 97)
                                        .toUtf8();
            ::close(::open(name.constData(), O_CREAT | O_WRONLY, 0600));
        }
        return root;
    }();
    return path;
}

void prepare(TShellList& list)
{
    list.SetMask(QStringLiteral("*.mp3;*.ogg"));
    list.SetColumns({{QStringLiteral("Name"), 300, false}});
    list.OnAddItem = [](const TShellListItem&) { return true; };
    list.OnCreateRowData = [](const TShellListItem& item) { return std::make_unique<TBenchRow>(item); };
    list.OnFilterNewRow = [](TShellListItem&) { return true; };
}

void fillTenThousand(benchmark::State& state)
{
    TShellList list(nullptr);
    prepare(list);
    for (auto _ : state) {
        list.SetFolder(folder());
        benchmark::DoNotOptimize(list.Count());
    }
    state.counters["rows"] = list.Count();
}
BENCHMARK(fillTenThousand)->Unit(benchmark::kMillisecond);

void fillToFirstPaint(benchmark::State& state)
{
    TShellList list(nullptr);
    prepare(list);
    list.Widget()->resize(800, 600);
    list.Widget()->show();
    for (auto _ : state) {
        list.SetFolder(folder());
        // grab() draws the viewport into a pixmap before it returns, so the paint falls inside the
        // timed pass without running the event loop.
        benchmark::DoNotOptimize(list.ReportView()->viewport()->grab());
    }
}
BENCHMARK(fillToFirstPaint)->Unit(benchmark::kMillisecond);

void sortWithHook(benchmark::State& state)
{
    TShellList list(nullptr);
    prepare(list);
    list.OnCompare = [](const TShellListItem& a, const TShellListItem& b, int sortColumn) {
        // mid(6) drops the five digits and the blank, so files 3, 100 and 197 compare equal as
        // "Artist 3 - Title.mp3"; such ties give 0 in both directions.
        const int order = QString::compare(a.Name.mid(6), b.Name.mid(6), Qt::CaseInsensitive);
        return sortColumn > 0 ? order : -order;
    };
    list.SetFolder(folder());
    int direction = 1;
    for (auto _ : state) {
        list.SetSortColumn(direction);
        // With the sign flipped, the next pass asks for the opposite order instead of the one the
        // list already has.
        direction = -direction;
    }
}
BENCHMARK(sortWithHook)->Unit(benchmark::kMillisecond);

}  // namespace
