// The studio window's commands on whole folders: favourites made of folders and of the library's
// start folders, a folder renamed after its mp3 tags, and a folder copied or moved into a folder
// of the other tree.
#include "foundation/files/shell_file_operations.h"
#include "foundation/gui/shell_list.h"
#include "foundation/gui/shell_tree.h"
#include "foundation/process/environment.h"
#include "foundation/system/settings_store.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/tool_bars.h"
#include "studio/editing/file_moves.h"
#include "studio/editing/folder_commands.h"
#include "studio/editing/multi_file_commands.h"
#include "studio/editing/tag_saver.h"
#include "studio/window/studio_window.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QWidget>

namespace studio_window_folders_detail {

constexpr int kAddToFavorites = 32776;
constexpr int kRenameAfterMp3Tag = 32850;
constexpr int kCopyToFirst = 32900;
constexpr int kMoveToFirst = 33000;
// The other tree's root must be a real folder below "/" (more than two characters).
constexpr int kShortestTargetRoot = 3;

// The copy and move targets of the folder tree `other` (the one the menu was not opened on).
std::vector<TCopyTarget> TargetsOf(const TShellTree& other)
{
    const QString root = other.Root();
    if (root.size() < kShortestTargetRoot)
        return {};
    QStringList subfolders;
    for (const QString& name : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        subfolders.append(root + QLatin1Char('/') + name);
    return CopyMoveTargets(root, other.SelectedPath(), subfolders);
}

}  // namespace studio_window_folders_detail

using namespace studio_window_folders_detail;

void TfZorvane::buildFolderCommands()
{
    btnImportFavorites = new vcl::TToolButton(this);
    btnImportFavorites->Name = QStringLiteral("btnImportFavorites");
    btnImportFavorites->SetParent(ToolBar4);
    btnImportFavorites->SetCaption(QStringLiteral("Import"));
    btnImportFavorites->SetHint(QStringLiteral("Import Directories from 'Theater'"));
    btnImportFavorites->SetShowHint(true);
    btnImportFavorites->OnClick = [this](vcl::TComponent*) { btnImportFavoritesClick(); };
}

void TfZorvane::refillFavorites()
{
    if (cShortcutView->Folder() == gMyShortcutsDir)
        cShortcutView->Refill();
    else
        cShortcutView->SetFolder(gMyShortcutsDir);
}

void TfZorvane::btnImportFavoritesClick()
{
    if (!gSettings || gMyShortcutsDir.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int made = ImportStartFoldersAsFavorites(*gSettings, gMyShortcutsDir);
    QApplication::restoreOverrideCursor();
    if (made > 0)
        refillFavorites();
}

void TfZorvane::FolderTreeCommand(TShellTree* tree, int command)
{
    const QString folder = tree->SelectedPath();
    if (folder.isEmpty())
        return;
    if (command == kAddToFavorites) {
        if (!AddFolderFavorite(gMyShortcutsDir, folder).isEmpty())
            refillFavorites();
        return;
    }
    if (command == kRenameAfterMp3Tag) {
        RenameFolderAfterTagOf(tree);
        return;
    }
    // Copy and move go to the other tree's places: there are none before the second tree is made.
    TShellTree* other = tree == cFileTree ? cFileTree2 : cFileTree;
    if (!other)
        return;
    const std::vector<TCopyTarget> targets = TargetsOf(*other);
    const bool move = command >= kMoveToFirst;
    const size_t index = size_t(command - (move ? kMoveToFirst : kCopyToFirst));
    if (command < kCopyToFirst || index >= targets.size() || targets[index].Path.isEmpty())
        return;
    const QString& target = targets[index].Path;
    if (!move) {
        ShellCopyFolder(folder, target);
        other->Refresh();
        return;
    }
    // The player lets go of a song of the folder before the folder leaves.
    if (TSavePlayer* player = savePlayer();
        player && player->CurrentFile().startsWith(folder + QLatin1Char('/')))
        player->Stop();
    if (!MoveFolderInto(folder, target).isEmpty()) {
        tree->Refresh();
        other->Refresh();
    }
}

void TfZorvane::folderTreeContextMenu(TShellTree* tree)
{
    if (tree->SelectedPath().isEmpty())
        return;
    vcl::TPopupMenu menu(this);
    const auto add = [&](vcl::TMenuItem* parent, const QString& caption, int command) {
        auto* item = new vcl::TMenuItem(&menu);
        item->SetCaption(caption);
        item->Tag = command;
        if (command != 0)
            item->OnClick = [this, tree, command](vcl::TComponent*) { FolderTreeCommand(tree, command); };
        parent->Add(item);
        return item;
    };
    add(menu.Items(), QStringLiteral("Add to Favorites"), kAddToFavorites);
    add(menu.Items(), QStringLiteral("-"), 0);
    if (FolderHoldsMp3Files(tree->SelectedPath())) {
        add(menu.Items(), QStringLiteral("Rename after mp3Tag"), kRenameAfterMp3Tag)->Name
            = QStringLiteral("mnRenameAfterMp3Tag");
        add(menu.Items(), QStringLiteral("-"), 0);
    }
    TShellTree* other = tree == cFileTree ? cFileTree2 : cFileTree;
    const std::vector<TCopyTarget> targets
        = cFileTree2 && cFileTree2->Visible() ? TargetsOf(*other) : std::vector<TCopyTarget>();
    if (!targets.empty()) {
        for (const auto& [caption, first] : {std::pair {QStringLiteral("Copy to"), kCopyToFirst},
                                             std::pair {QStringLiteral("Move to"), kMoveToFirst}}) {
            vcl::TMenuItem* sub = add(menu.Items(), caption, 0);
            for (size_t i = 0; i < targets.size(); ++i)
                add(sub, targets[i].Path.isEmpty() ? QStringLiteral("-") : targets[i].Caption,
                    first + int(i));
        }
        add(menu.Items(), QStringLiteral("-"), 0);
    }
    menu.Popup(QCursor::pos().x(), QCursor::pos().y());
}
