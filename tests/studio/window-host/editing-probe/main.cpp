// The studio's tag pane on the display it is started on (the Xvfb test's), driven by xdotool as
// a new user would: the studio on a folder of generated MP3 files, every row selected with a
// click and Ctrl+A, an artist typed into the artist field, Save, Undo, then "Rename files" and
// Save All, then "Auto-Number" from the third row with "05" typed into the track field and
// Save All again. After each save the files are read back by python3-mutagen (an independent reader)
// and compared with what the rows say (after the first save zv-tagdump reads them too); the audio
// bytes of every file must stay as they were.
// Screenshots of the locked fields, the saved list and the renamed list.
//
//   zv-studio-editing-probe <folder> <screenshot folder> <python with mutagen> <zv-tagdump>
//
// Prints "fail: ..." for each failed check and ends with status 1 then, else 0.

#include "foundation/gui/shell_list.h"
#include "foundation/system/settings_store.h"
#include "platform/vcl/image_controls.h"
#include "platform/vcl/mask_edit.h"
#include "platform/vcl/page_controls.h"
#include "platform/vcl/std_controls.h"
#include "studio/editing/focused_fields.h"
#include "studio/editing/lock_pictures.h"
#include "studio/editing/tag_saver.h"
#include "studio/rows/file_row.h"
#include "studio/window/studio_identification.h"
#include "studio/window/studio_window.h"
#include "tests/support/event_pump.h"
#include "tests/support/mutagen_reader.h"
#include "tests/support/screen_probe.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMap>
#include <QMessageBox>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>

#include <cstdio>
#include <memory>

namespace {

using namespace zv::test;

// The bytes between the ID3v2 tag and the ID3v1 record (and any block before it): the audio.
QByteArray audioDigest(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    qsizetype begin = 0;
    if (bytes.startsWith("ID3") && bytes.size() >= 10) {
        const auto b = [&bytes](int i) { return qsizetype(uchar(bytes[i]) & 0x7F); };
        begin = 10 + ((b(6) << 21) | (b(7) << 14) | (b(8) << 7) | b(9));
        while (begin < bytes.size() && bytes[begin] == '\0')  // padding
            ++begin;
    }
    // The generated audio is frames of zero bytes after a frame header; its end is where the
    // last frame's zero run stops, before the trailing blocks.
    const qsizetype end = bytes.lastIndexOf(QByteArray(64, '\0')) + 64;
    return QCryptographicHash::hash(bytes.mid(begin, std::max<qsizetype>(0, end - begin)),
                                    QCryptographicHash::Sha1);
}

// The artists and titles python3-mutagen reads, by file name.
QMap<QString, QPair<QString, QString>> mutagenTags(const QString& python, const QString& folder)
{
    QMap<QString, QPair<QString, QString>> tags;
    const QMap<QString, QStringList> read
        = MutagenEasyFields(python, folder, {QStringLiteral("artist"), QStringLiteral("title")});
    for (auto it = read.cbegin(); it != read.cend(); ++it)
        tags.insert(it.key(), {it.value()[0], it.value()[1]});
    return tags;
}

// The track numbers python3-mutagen reads, by file name (the number before any "/").
QMap<QString, int> mutagenTracks(const QString& python, const QString& folder)
{
    QMap<QString, int> tracks;
    const QMap<QString, QStringList> read
        = MutagenEasyFields(python, folder, {QStringLiteral("tracknumber")});
    for (auto it = read.cbegin(); it != read.cend(); ++it)
        tracks.insert(it.key(), it.value()[0].section(u'/', 0, 0).toInt());
    return tracks;
}

// The artists zv-tagdump (the program's own tag reader, run as a separate process) reads, by file
// name.
QMap<QString, QString> tagdumpArtists(const QString& tagdump, const QString& folder)
{
    QProcess dump;
    dump.start(tagdump, {QStringLiteral("--direct"), folder});
    QMap<QString, QString> artists;
    if (!dump.waitForFinished(kScreenProbeWaitMs))
        return artists;
    for (const QByteArray& line : dump.readAllStandardOutput().split('\n')) {
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        if (o.value(QStringLiteral("ok")).toBool())
            artists.insert(QFileInfo(o.value(QStringLiteral("path")).toString()).fileName(),
                           o.value(QStringLiteral("artist")).toString());
    }
    return artists;
}

bool saved(TfZorvane& window)
{
    return window.Saver().PendingCount() == 0 && window.btnSave->Enabled() == (window.cFileView->Count() > 0);
}

// Every file's whole bytes, by file name.
QMap<QString, QByteArray> wholeFiles(const QString& folder, const QStringList& names)
{
    QMap<QString, QByteArray> bytes;
    for (const QString& name : names) {
        QFile file(folder + QLatin1Char('/') + name);
        bytes.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    return bytes;
}

// Clicks the button once it can be clicked, then waits until the window has handled the click
// and its save ended. `seen` says what the window showed when it did not.
bool clickAndSave(TfZorvane& window, vcl::TButton* button, QString& seen)
{
    bool clicked = false;
    const QMetaObject::Connection done
        = QObject::connect(button->Button(), &QAbstractButton::clicked, [&clicked] { clicked = true; });
    const bool ok
        = pumpUntil([&] { return button->Widget()->isVisible() && button->Enabled(); }, kScreenProbeWaitMs)
        && clickOn(button->Widget())
        && pumpUntil([&] { return clicked && saved(window); }, kScreenProbeWaitMs);
    QObject::disconnect(done);
    seen = QStringLiteral(" (button %1 %2, clicked %3, %4 saves pending, Save %5)")
               .arg(button->Widget()->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden"),
                    button->Enabled() ? QStringLiteral("enabled") : QStringLiteral("disabled"),
                    clicked ? QStringLiteral("yes") : QStringLiteral("no"))
               .arg(window.Saver().PendingCount())
               .arg(window.btnSave->Enabled() ? QStringLiteral("enabled") : QStringLiteral("disabled"));
    return ok;
}

// Answers the message box the window shows next with Return, as a user would, keeping its text
// and a screenshot of it. Polls while the box's own event loop runs.
class MessageAnswerer {
public:
    MessageAnswerer(const QString& screens, const QString& shot) : screens_(screens), shot_(shot)
    {
        poll_.setInterval(50);
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || busy_ || !text_.isEmpty())
                return;
            busy_ = true;
            poll_.stop();
            text_ = box->text();
            screenshot(screens_, shot_);
            pressKeys(box, {QStringLiteral("Return")});
            busy_ = false;
        });
        poll_.start();
    }
    // The box's text; empty while none was shown.
    const QString& Text() const { return text_; }

private:
    QString screens_;
    QString shot_;
    QTimer poll_;
    QString text_;
    bool busy_ = false;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fprintf(stderr,
                     "usage: zv-studio-editing-probe <folder> <screenshot folder> <python> <zv-tagdump>\n");
        return 2;
    }
    const QString folder = args[1];
    const QString screens = args[2];
    const QString python = args[3];
    const QString tagdump = args[4];
    QDir().mkpath(screens);
    TkxIniFile settings(gRegistryRoot + QStringLiteral("\\StudioEditingProbe"));

    const QStringList names = QDir(folder).entryList({QStringLiteral("*.mp3")}, QDir::Files, QDir::Name);
    QMap<QString, QByteArray> audio;
    for (const QString& name : names)
        audio.insert(name, audioDigest(folder + QLatin1Char('/') + name));
    const QMap<QString, QPair<QString, QString>> original = mutagenTags(python, folder);
    check(original.size() == names.size() && !names.isEmpty(),
          QStringLiteral("mutagen reads the %1 files before the edit").arg(names.size()));

    auto window = std::make_unique<TfZorvane>(settings, QStringList {QStringLiteral("/Studio"), folder});
    window->SetBounds(0, 0, 1000, 740);
    window->Show();
    check(pumpUntil([&] { return window->cFileView->Folder() == folder && !window->FillPending(); },
                    kScreenProbeWaitMs),
          QStringLiteral("the folder is shown with its tags"));
    const int count = window->cFileView->Count();
    check(count == names.size(), QStringLiteral("%1 rows, got %2").arg(names.size()).arg(count));

    QTreeView* view = window->cFileView->ReportView();
    // A click on the row: it alone is selected and focused.
    const auto selectOnly = [&](int row) {
        const QRect cell = view->visualRect(view->model()->index(row, 2));
        return clickAt(view->viewport()->mapToGlobal(cell.center()))
            && pumpUntil(
                   [&] {
                       return window->cFileView->FocusedIndex() == row
                           && window->cFileView->SelectedIndexes().size() == 1;
                   },
                   10000);
    };
    // A click into the field, Ctrl+A and the text typed over what it held.
    const auto typeInto = [](vcl::TEdit* field, const QString& text) {
        return clickOn(field->Widget()) && pumpUntil([&] { return field->Edit()->hasFocus(); }, 10000)
            && xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")})
            && xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text});
    };
    // Save All over the files as they were listed, every row selected and none touched: no file
    // changes by a byte.
    const QMap<QString, QByteArray> before = wholeFiles(folder, names);
    const QRect top = view->visualRect(view->model()->index(0, 2));
    check(activate(window->Widget()) && clickAt(view->viewport()->mapToGlobal(top.center()))
              && pumpUntil([&] { return view->hasFocus(); }, kScreenProbeWaitMs)
              && xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")})
              && pumpUntil([&] { return int(window->cFileView->SelectedIndexes().size()) == count; }, 10000),
          QStringLiteral("every untouched row is selected"));
    QString seen;
    const bool untouchedSaved = clickAndSave(*window, window->btnSaveAll, seen);
    check(untouchedSaved,
          QStringLiteral("Save All over untouched rows ends") + (untouchedSaved ? QString() : seen));
    const QMap<QString, QByteArray> after = wholeFiles(folder, names);
    int same = 0;
    for (const QString& name : names)
        same += after.value(name) == before.value(name) && !before.value(name).isEmpty() ? 1 : 0;
    check(same == names.size()
              && QDir(folder).entryList({QStringLiteral("*.mp3")}, QDir::Files, QDir::Name) == names,
          QStringLiteral("Save All over untouched rows changes no byte: %1 of %2 files the same")
              .arg(same)
              .arg(names.size()));

    // A rename onto a name another file has: the sixth row alone, a new title typed, "Rename
    // files" with the pattern typed as the first row's name, Save. The message names the file
    // and why it kept its name; its title is saved under its old name; the other file stays whole.
    check(selectOnly(5), QStringLiteral("the sixth row alone is selected"));
    const QString kept = window->RowAt(5)->FileName();
    const QString taken = window->RowAt(0)->FileName();
    const QString title = QStringLiteral("Onto A Taken Name");
    check(typeInto(window->eTitle, title)
              && pumpUntil([&] { return window->RowAt(5)->Texts[kColTitle] == title; }, kScreenProbeWaitMs),
          QStringLiteral("xdotool typed the sixth row's title: ") + window->RowAt(5)->Texts[kColTitle]);
    QTabBar* renameTabs = window->Identification().tabLower->Tabs()->tabBar();
    const QString pattern = window->eFileFormat->Text();
    check(clickAt(renameTabs->mapToGlobal(renameTabs->tabRect(2).center()))
              && pumpUntil([&] { return window->cbRenameFiles->Widget()->isVisible(); }, 5000)
              && clickOn(window->cbRenameFiles->Widget())
              && pumpUntil([&] { return window->cbRenameFiles->Checked(); }, 5000)
              && clickOn(window->cbEditRenameDetails->Widget())
              && pumpUntil([&] { return window->eFileFormat->Enabled(); }, 5000),
          QStringLiteral("clicked \"Rename files\" and the pattern's \"Edit\""));
    check(typeInto(window->eFileFormat, QFileInfo(taken).completeBaseName())
              && pumpUntil(
                  [&] {
                      return !window->tmDeferredFilenameUpdate->Running()
                          && window->lblFileNewName->Caption() == taken;
                  },
                  kScreenProbeWaitMs),
          QStringLiteral("the preview shows the taken name: ") + window->lblFileNewName->Caption());
    {
        MessageAnswerer answer(screens, QStringLiteral("editing-0-kept-name"));
        const bool shown = clickAndSave(*window, window->btnSave, seen)
            && pumpUntil([&] { return !answer.Text().isEmpty(); }, kScreenProbeWaitMs);
        check(shown,
              QStringLiteral("the save of a rename onto a taken name shows a message")
                  + (shown ? QString() : seen));
        check(answer.Text().contains(folder + QLatin1Char('/') + kept + QStringLiteral(": ") + taken
                                     + QStringLiteral(" (a file of that name exists)")),
              QStringLiteral("the message names the file that kept its name, and why: ") + answer.Text());
    }
    const QMap<QString, QStringList> keptTitles
        = MutagenEasyFields(python, folder, {QStringLiteral("title")});
    check(QDir(folder).entryList({QStringLiteral("*.mp3")}, QDir::Files, QDir::Name) == names
              && keptTitles.value(kept).value(0) == title,
          QStringLiteral("the file kept its name with the typed title: ") + keptTitles.value(kept).value(0));
    check(wholeFiles(folder, {taken}).value(taken) == before.value(taken),
          QStringLiteral("the file of the taken name is unchanged"));
    check(audioDigest(folder + QLatin1Char('/') + kept) == audio.value(kept),
          QStringLiteral("the renamed file's audio is unchanged"));
    check(clickOn(window->cbEditRenameDetails->Widget()) && clickOn(window->cbRenameFiles->Widget())
              && pumpUntil(
                  [&] {
                      return !window->cbRenameFiles->Checked() && !window->cbEditRenameDetails->Checked()
                          && window->eFileFormat->Text() == pattern;
                  },
                  5000),
          QStringLiteral("renaming is off again with the pattern of the boxes"));

    // A click on the first row, Ctrl+A: every row selected, the first focused and shown.
    const QRect first = view->visualRect(view->model()->index(0, 2));
    // Ctrl+A goes to the list once the click has given it the focus.
    check(activate(window->Widget()) && clickAt(view->viewport()->mapToGlobal(first.center()))
              && pumpUntil([&] { return view->hasFocus(); }, kScreenProbeWaitMs)
              && xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")}),
          QStringLiteral("xdotool selected every row"));
    check(pumpUntil([&] { return int(window->cFileView->SelectedIndexes().size()) == count; }, 10000),
          QStringLiteral("every row is selected"));
    // What the rows show before the edit: the save writes these titles back unchanged.
    QMap<QString, QString> titles;
    for (int i = 0; i < count; ++i)
        titles.insert(window->RowAt(i)->FileName(), window->RowAt(i)->Texts[kColTitle]);
    // The pane shows the focused row once the list has been still.
    const bool settled = pumpUntil([&] { return !window->tmDelayedFocusedDataChange->Running(); }, 5000);
    const int focused = window->cFileView->FocusedIndex();
    check(settled && focused >= 0 && window->eArtist->Text() == window->RowAt(focused)->Texts[kColArtist],
          QStringLiteral("the artist field shows the focused row's artist"));

    // The new artist typed into the artist field spreads over the selected rows.
    const QString artist = QStringLiteral("Kites Harbour");
    // The keys go where the focus is once the click has been handled, not before.
    check(clickOn(window->eArtist->Widget())
              && pumpUntil([&] { return window->eArtist->Edit()->hasFocus(); }, 10000)
              && xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")})
              && pumpUntil([&] { return window->eArtist->Edit()->selectedText() == window->eArtist->Text(); },
                           10000)
              && xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), artist}),
          QStringLiteral("xdotool typed the artist"));
    const auto rowsWithArtist = [&] {
        int with = 0;
        for (int i = 0; i < count; ++i)
            with += window->RowAt(i)->Texts[kColArtist] == artist ? 1 : 0;
        return with;
    };
    check(pumpUntil([&] { return rowsWithArtist() == count; }, 10000),
          QStringLiteral("every row shows the typed artist: %1 of %2 (the field holds \"%3\")")
              .arg(rowsWithArtist())
              .arg(count)
              .arg(window->eArtist->Text()));
    vcl::TImage* lock = window->FieldLocks()[size_t(TEditField::Artist)];
    check(lock->Picture() == LockPicture(TLockPicture::Closed) && showsOwnPixels(lock->Widget()),
          QStringLiteral("the artist's lock is shown closed"));
    check(showsOwnPixels(window->pnlTagEdit->Widget()),
          QStringLiteral("the screen shows the tag pane's own pixels"));
    screenshot(screens, QStringLiteral("editing-1-locked"));

    // Save: mutagen reads the new artist from every file, the titles and the audio stay.
    check(clickOn(window->btnSave->Widget()), QStringLiteral("clicked Save"));
    check(pumpUntil([&] { return window->btnUndo->Enabled() && saved(*window); }, kScreenProbeWaitMs),
          QStringLiteral("the save ends with Undo enabled"));
    QMap<QString, QPair<QString, QString>> read = mutagenTags(python, folder);
    int right = 0;
    QString wrong;
    for (const QString& name : names) {
        const bool ok = read.value(name).first == artist && read.value(name).second == titles.value(name)
            && audioDigest(folder + QLatin1Char('/') + name) == audio.value(name);
        right += ok ? 1 : 0;
        if (!ok && wrong.isEmpty())
            wrong = QStringLiteral("; %1 reads \"%2\", \"%3\"")
                        .arg(name, read.value(name).first, read.value(name).second);
    }
    check(right == names.size(),
          QStringLiteral("mutagen reads the new artist and the row's title, audio unchanged: %1 of %2%3")
              .arg(right)
              .arg(names.size())
              .arg(wrong));
    const QMap<QString, QString> dumped = tagdumpArtists(tagdump, folder);
    int dumpedRight = 0;
    for (const QString& name : names)
        dumpedRight += dumped.value(name) == artist ? 1 : 0;
    check(dumpedRight == names.size(),
          QStringLiteral("zv-tagdump reads the new artist: %1 of %2").arg(dumpedRight).arg(names.size()));
    screenshot(screens, QStringLiteral("editing-2-saved"));

    // Undo writes the old artists back.
    check(clickOn(window->btnUndo->Widget()), QStringLiteral("clicked Undo"));
    check(pumpUntil([&] { return window->btnRedo->Enabled() && saved(*window); }, kScreenProbeWaitMs),
          QStringLiteral("the undo ends with Redo enabled"));
    read = mutagenTags(python, folder);
    right = 0;
    wrong.clear();
    for (const QString& name : names) {
        const bool ok = read.value(name).first == original.value(name).first
            && read.value(name).second == titles.value(name)
            && audioDigest(folder + QLatin1Char('/') + name) == audio.value(name);
        right += ok ? 1 : 0;
        if (!ok && wrong.isEmpty())
            wrong = QStringLiteral("; %1 reads \"%2\", \"%3\"")
                        .arg(name, read.value(name).first, read.value(name).second);
    }
    check(right == names.size(),
          QStringLiteral("after Undo mutagen reads the old artists, audio unchanged: %1 of %2%3")
              .arg(right)
              .arg(names.size())
              .arg(wrong));
    int rowsBack = 0;
    for (int i = 0; i < count; ++i) {
        const TFileRow* row = window->RowAt(i);
        rowsBack += row->Texts[kColArtist] == original.value(row->FileName()).first ? 1 : 0;
    }
    check(rowsBack == count, QStringLiteral("the rows show the old artists again"));

    // Rename files: the focused row's preview, then Save All renames every file to its row's name.
    // The options are on the lower tab "Rename Options".
    QTabBar* lowerTabs = window->Identification().tabLower->Tabs()->tabBar();
    check(clickAt(lowerTabs->mapToGlobal(lowerTabs->tabRect(2).center()))
              && pumpUntil([&] { return window->cbRenameFiles->Widget()->isVisible(); }, 5000),
          QStringLiteral("clicked the lower tab \"Rename Options\""));
    check(clickOn(window->cbRenameFiles->Widget()), QStringLiteral("clicked \"Rename files\""));
    check(pumpUntil([&] { return !window->tmDeferredFilenameUpdate->Running(); }, 5000)
              && window->lblFileNewName->Caption().endsWith(QStringLiteral(".mp3")),
          QStringLiteral("the preview shows a new name: ") + window->lblFileNewName->Caption());
    QStringList expected;
    for (int i = 0; i < count; ++i)
        expected << window->RowAt(i)->Texts[kColFileName];
    expected.sort();
    screenshot(screens, QStringLiteral("editing-3-rename-preview"));
    check(clickOn(window->btnSaveAll->Widget()), QStringLiteral("clicked Save All"));
    check(pumpUntil(
              [&] {
                  return saved(*window)
                      && QDir(folder).entryList({QStringLiteral("*.mp3")}, QDir::Files, QDir::Name)
                      == expected;
              },
              kScreenProbeWaitMs),
          QStringLiteral("the files carry the names the rows previewed"));
    QStringList shown;
    for (int i = 0; i < window->cFileView->Count(); ++i)
        shown << window->RowAt(i)->FileName();
    shown.sort();
    check(shown == expected, QStringLiteral("the list shows the renamed files once each"));
    screenshot(screens, QStringLiteral("editing-4-renamed"));

    // "Auto-Number" from the third row: renaming off, a click on the row, "05" typed into the
    // track field, a click on the button; the third row takes 06 and the rows below it follow
    // while their album is alike. Save All writes the numbers: mutagen reads each row's.
    check(clickOn(window->cbRenameFiles->Widget())
              && pumpUntil([&] { return !window->cbRenameFiles->Checked(); }, 5000),
          QStringLiteral("clicked \"Rename files\" off"));
    check(selectOnly(2), QStringLiteral("the third row alone is selected"));
    check(typeInto(window->eTrack, QStringLiteral("05"))
              && pumpUntil(
                  [&] {
                      return window->eTrack->Text() == QStringLiteral("05")
                          && window->FieldEditor().PendingField() == -1;
                  },
                  kScreenProbeWaitMs),
          QStringLiteral("xdotool typed 05 into the track field: ") + window->eTrack->Text());
    check(clickOn(window->btnAutoNumber->Widget())
              && pumpUntil([&] { return window->RowAt(2)->Texts[kColTrack] == QStringLiteral("06"); }, 10000),
          QStringLiteral("Auto-Number gives the third row 06, got ") + window->RowAt(2)->Texts[kColTrack]);
    check(!window->cbCountTrack->Checked(), QStringLiteral("\"Auto Number\" is off afterwards"));
    QMap<QString, int> numbers;
    for (int i = 0; i < window->cFileView->Count(); ++i)
        numbers.insert(window->RowAt(i)->FileName(), window->RowAt(i)->Texts[kColTrack].toInt());
    screenshot(screens, QStringLiteral("editing-5-numbered"));
    check(clickOn(window->btnSaveAll->Widget()), QStringLiteral("clicked Save All"));
    check(pumpUntil([&] { return saved(*window) && !window->RowAt(2)->HasBits(kAllFixedBits); },
                    kScreenProbeWaitMs),
          QStringLiteral("the numbering is saved"));
    const QMap<QString, int> tracks = mutagenTracks(python, folder);
    int sameTrack = 0;
    QString trackWrong;
    for (auto it = numbers.cbegin(); it != numbers.cend(); ++it) {
        sameTrack += tracks.value(it.key(), -1) == it.value() ? 1 : 0;
        if (tracks.value(it.key(), -1) != it.value() && trackWrong.isEmpty())
            trackWrong = QStringLiteral("; %1 reads %2, the row %3")
                             .arg(it.key())
                             .arg(tracks.value(it.key(), -1))
                             .arg(it.value());
    }
    check(sameTrack == numbers.size() && numbers.size() == count,
          QStringLiteral("mutagen reads every row's track number: %1 of %2%3")
              .arg(sameTrack)
              .arg(numbers.size())
              .arg(trackWrong));

    // Rename/Move: the rows are named as the options say, and the save buttons work, only with
    // "Preview Filename" down.
    QTabBar* mainTabs = window->tabTags->Tabs()->tabBar();
    check(clickAt(mainTabs->mapToGlobal(mainTabs->tabRect(kTabRenameMove).center()))
              && pumpUntil(
                  [&] {
                      return window->Tab() == kTabRenameMove
                          && window->btnShowRenameInfo->Widget()->isVisible();
                  },
                  5000),
          QStringLiteral("clicked the tab \"Rename/Move\""));
    check(clickOn(window->cbRenameFiles->Widget())
              && pumpUntil([&] { return window->cbRenameFiles->Checked(); }, 5000),
          QStringLiteral("clicked \"Rename files\""));
    check(!window->btnSaveAll->Enabled() && !window->btnSave->Enabled(),
          QStringLiteral("the save buttons wait for the preview"));
    screenshot(screens, QStringLiteral("editing-6-rename-move"));
    check(clickOn(window->btnShowRenameInfo->Widget())
              && pumpUntil([&] { return window->btnShowRenameInfo->Down(); }, 5000),
          QStringLiteral("clicked \"Preview Filename\""));
    check(window->btnSaveAll->Enabled() && window->btnSave->Enabled(),
          QStringLiteral("the save buttons work in the preview"));
    check(window->lblFileNewName->Caption()
              == window->RowAt(window->cFileView->FocusedIndex())->Texts[kColFileName],
          QStringLiteral("the focused row's new name is the preview's: ")
              + window->lblFileNewName->Caption());
    screenshot(screens, QStringLiteral("editing-7-preview"));

    window->Close();
    window.reset();
    return zv::test::ProbeFailures() == 0 ? 0 : 1;
}
