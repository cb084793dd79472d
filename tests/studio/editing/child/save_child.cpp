// A studio save in a process of its own, for the test that kills it: lists the MP3 files of a
// folder as rows, edits every row (artist and a title too long for ID3v1, so the tags grow; with
// "rename" every other row gets a new name too), saves them all and runs until the queue is
// empty. It prints "begin" before the save and "saved" after each file, so that the killer can
// pick its moment.
#include "studio/editing/tag_saver.h"
#include "tests/studio/rows/rows_fixture.h"
#include "tests/support/event_pump.h"

#include "studio/rows/studio_rows.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

namespace {

class TPrintingSaveWindow final : public TSaveWindow {
public:
    TPrintingSaveWindow(TRowsFixture& rows, QString folder) : rows_(rows), folder_(std::move(folder)) {}
    QString ListFolder() const override { return folder_; }
    QString TreeFolder() const override { return folder_; }
    const TFileRow* CurrentRow() override { return rows_.Rows.CurrentRow(); }
    void RowRenamed(int) override {}
    void RepaintRow(int) override {}
    void RemoveRows(const std::vector<int>&) override {}
    void ShowFocusedItem() override {}
    void ResortList() override {}
    void SelectTreeFolder(const QString&) override {}
    void ButtonsChanged(const TSaveButtons&) override
    {
        std::fputs("saved\n", stdout);
        std::fflush(stdout);
    }
    void ReportUnwritten(const QStringList& paths) override
    {
        for (const QString& path : paths)
            std::fprintf(stderr, "not written: %s\n", qPrintable(path));
    }
    void ReportKeptNames(const QStringList& lines) override
    {
        for (const QString& line : lines)
            std::fprintf(stderr, "kept its name: %s\n", qPrintable(line));
    }

private:
    TRowsFixture& rows_;
    QString folder_;
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    const QString folder = args[1];
    const QString artistPrefix = args[2];
    const bool rename = args.size() > 3 && args[3] == u"rename";
    // Only the artist, of its old length: tags that fit where they are.
    const bool artistOnly = args.size() > 3 && args[3] == u"artist";

    TRowsFixture rows;
    const QStringList names = QDir(folder).entryList({QStringLiteral("*.mp3")}, QDir::Files, QDir::Name);
    uint64_t id = 1;
    for (const QString& name : names) {
        auto row = std::make_unique<TFileRow>();
        row->Id = id++;
        row->FullPath = QDir(folder).filePath(name);
        row->Tag = std::make_unique<TMP3Tag>();
        row->Tag->LoadFromFile(row->FullPath);
        TFileRow& added = rows.List.Add(std::move(row));
        TStudioRows::TagToRow(added);
        rows.Rows.RefreshRow(added, false, kKeepNothing);
    }
    for (int i = 0; i < rows.List.Count(); ++i) {
        TFileRow& row = rows.List.Row(i);
        // The number the file was made with: "<n>.mp3" or "renamed <n>.mp3".
        const QString number = row.FileName().section(u' ', -1).section(u'.', 0, 0);
        row.Texts[kColArtist] = artistPrefix + u' ' + number;
        row.State |= FixedBit(TRowField::Artist);
        if (artistOnly)
            continue;
        row.Texts[kColTitle] = QStringLiteral("A title far too long for an ID3v1 record ") + number;
        row.State |= FixedBit(TRowField::Title);
        if (rename && i % 2 == 0 && !row.FileName().startsWith(u"renamed")) {
            row.Texts[kColFileName] = QStringLiteral("renamed ") + number + QStringLiteral(".mp3");
            row.State |= kFileNameBit;
        }
    }
    if (rows.List.Count() > 0)
        rows.List.Click(0);

    TPrintingSaveWindow window(rows, folder);
    TTagSaver saver(rows.Rows, rows.List, window, nullptr);
    std::fputs("begin\n", stdout);
    std::fflush(stdout);
    saver.SaveChanges(false, true);
    while (saver.PendingCount() > 0)
        zv::test::waitForEvents(50);
    std::fputs("done\n", stdout);
    std::fflush(stdout);
    return 0;
}
