/*
 * Runs the to-go window by hand or by remote command: each folder becomes an album, each album a
 * job, and events are pumped until the window is closed. The form, the albums and the job-adding
 * lambda are shared with the remote's handlers, so these are removed before the form is freed. The
 * final state is printed while the form still exists.
 */
#include "tests/tools/zv-dialog/to_go_tool.h"

#include "covers/store/picture_files.h"
#include "foundation/files/wide_paths.h"
#include "library/model/album.h"
#include "library/model/cover_services.h"
#include "library/model/song_iterators.h"
#include "platform/vcl/list_box.h"
#include "platform/vcl/range_controls.h"
#include "platform/vcl/std_controls.h"
#include "theater/dialogs/to_go.h"
#include "theater/dialogs/to_go_form.h"

#include "tests/tools/zv-dialog/remote.h"

#include <QCoreApplication>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace zv::dialog {

namespace {

void printState(TfrmToGo& form)
{
    const TToGo& model = form.Model();
    int blue = 0;
    for (int i = 0; i < model.ItemCount(); ++i)
        blue += form.TargetColor(i) == vcl::clBlue ? 1 : 0;
    // The bars figure is taken from pbFile alone.
    Print(QStringLiteral("togo jobs=%1 items=%2 needed=%3 start=%4 blue=%5 copying=%6 bars=%7 target=%8")
              .arg(model.JobCount())
              .arg(model.ItemCount())
              .arg(model.NeededBytes(-1))
              .arg(form.StartState())
              .arg(blue)
              .arg(form.lblCopyFilename->Caption())
              .arg(form.pbFile->Visible() ? 1 : 0)
              .arg(model.GetTargetFolder()));
}

}  // namespace

int RunToGo(TTheaterDialogServices& services, const QStringList& folders, int slowCopyMs, Remote* remote)
{
    gFirstPictureFileHook
        = [](TModelItem* item, int kind) { return FirstPictureFile(item, kind, TPictureFileSettings {}); };
    // One entry per folder, in the same order, so that index i serves both albums and folders in
    // addJobs.
    std::vector<std::unique_ptr<TAlbum>> albums;
    for (const QString& folder : folders)
        albums.emplace_back(TAlbum::CreateFromFolder(ExcludeTrailingSlashW(folder), false));
    TfrmToGo* form = GetToGoForm(services);
    form->OpenFolder = [](const QString& folder) {
        Print(QStringLiteral("explore ") + folder);
        return true;
    };
    // With 0 or less the step hook is left unset and copies run at full speed.
    if (slowCopyMs > 0)
        form->OnCopyStep
            = [slowCopyMs] { std::this_thread::sleep_for(std::chrono::milliseconds(slowCopyMs)); };
    const auto addJobs = [&] {
        for (size_t i = 0; i < albums.size(); ++i) {
            const std::unique_ptr<TSongListIterator> songs
                = TSongListIterator::CreateForAlbum(albums[i].get());
            // The trailing slash goes first, so "/music/Live/" names its job "Live" and not an
            // empty string.
            AddJobFromSongs(services, *songs, ExtractFileNameW(ExcludeTrailingSlashW(folders[int(i)])));
        }
    };
    if (remote) {
        remote->Watch(form, QStringLiteral("to-go"));
        remote->AddCommand(QStringLiteral("togo"), [form](const QString&) { printState(*form); });
        // This handler captures locals by reference and must not outlive the call.
        remote->AddCommand(QStringLiteral("togo-add"), [&](const QString&) {
            addJobs();
            form->DrainComparisons();
            Print(QStringLiteral("togo-added"));
        });
    }
    addJobs();
    // Each pass sleeps until events arrive, then checks again; a window not showing by now ends
    // the loop at once.
    while (form->Showing())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    printState(*form);
    if (remote) {
        remote->AddCommand(QStringLiteral("togo"), nullptr);
        remote->AddCommand(QStringLiteral("togo-add"), nullptr);
    }
    FreeToGoForm();
    gFirstPictureFileHook = nullptr;
    return 0;
}

}  // namespace zv::dialog
