#pragma once

#include "studio/editing/tag_saver.h"
#include "tests/studio/rows/rows_fixture.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

// Small MP3 files in a folder of their own, rows listed from them, a recording save window and a
// fake player, for the tests of saving.

namespace savefix {

// 20 MPEG-1 Layer III frames whose filler bytes depend on `seed`, so each file's audio can be
// found again, byte for byte, after its tags were rewritten.
QByteArray AudioFrames(int seed);
// The frames followed by an ID3v1 record of the three texts (none when all are empty).
QByteArray Mp3Bytes(const QByteArray& audio, const QByteArray& title, const QByteArray& artist,
                    const QByteArray& album);
// An ID3v2.3 tag of the title and artist (Latin-1) with 256 bytes of padding.
QByteArray Id3v2Bytes(const QByteArray& title, const QByteArray& artist);
// The tags the facade reads from a file.
TMP3Tag ReadTags(const QString& path);

}  // namespace savefix

class TRecordingSaveWindow final : public TSaveWindow {
public:
    explicit TRecordingSaveWindow(TRowsFixture& rows) : rows_(rows) {}
    QString ListFolder() const override { return Folder; }
    QString TreeFolder() const override { return Tree.isEmpty() ? Folder : Tree; }
    const TFileRow* CurrentRow() override { return rows_.Rows.CurrentRow(); }
    void RowRenamed(int index) override { Renamed.push_back(index); }
    void RepaintRow(int index) override { Repainted.push_back(index); }
    void RemoveRows(const std::vector<int>& indexes) override { Removed.push_back(indexes); }
    void ShowFocusedItem() override { ++FocusedShown; }
    void ResortList() override { ++Resorts; }
    void SelectTreeFolder(const QString& folder) override { TreeSelected.append(folder); }
    void ButtonsChanged(const TSaveButtons& buttons) override { Buttons = buttons; }
    void ReportUnwritten(const QStringList& paths) override { Unwritten.push_back(paths); }
    void ReportKeptNames(const QStringList& lines) override { KeptNames.push_back(lines); }

    QString Folder;
    QString Tree;
    std::vector<int> Renamed;
    std::vector<int> Repainted;
    std::vector<std::vector<int>> Removed;
    int FocusedShown = 0;
    int Resorts = 0;
    QStringList TreeSelected;
    TSaveButtons Buttons;
    std::vector<QStringList> Unwritten;
    std::vector<QStringList> KeptNames;

private:
    TRowsFixture& rows_;
};

// Plays one file until stopped; Stop can run a step of the test first.
class TFakePlayer final : public TSavePlayer {
public:
    QString CurrentFile() const override { return File; }
    bool IsPlaying() const override
    {
        ++Polls;
        return Playing && (StopsAfterPolls < 0 || !Stopped || Polls <= StopsAfterPolls);
    }
    void Stop() override;

    QString File;
    bool Playing = false;
    bool Stopped = false;
    int StopsAfterPolls = 0;  // polls after Stop before it no longer plays; -1 never
    mutable int Polls = 0;
    std::function<void()> OnStop;
};

class TSaveFixture {
public:
    TSaveFixture();

    // Writes an MP3 file into the folder and lists it as a row with its tags.
    TFileRow& AddFile(const QString& name, const QByteArray& title, const QByteArray& artist,
                      const QByteArray& album = QByteArray("Harbour"));
    QString PathOf(const QString& name) const { return Dir.filePath(name); }
    // Types into a column of a row, as an edit does: the text and the user's mark.
    static void Edit(TFileRow& row, int column, const QString& text);
    // Runs the event loop until the save queue is empty.
    bool WaitForSaves();
    // The audio written into each file at its creation, by name.
    QByteArray AudioOf(const QString& name) const;

    QTemporaryDir Dir;
    TRowsFixture Rows;
    TRecordingSaveWindow Window;
    TFakePlayer Player;
    TTagSaver Saver;

private:
    std::vector<std::pair<QString, QByteArray>> audio_;
    uint64_t nextId_ = 1000;
};
