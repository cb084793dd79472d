// The studio-shortcut submenu: "Desktop" and one item per favourite of the studio, each
// starting the main program on that folder.

#include "foundation/files/shell_link.h"
#include "foundation/process/environment.h"
#include "foundation/process/instance_lookup.h"
#include "platform/vcl/menus.h"
#include "tray/tray_form.h"

#include <QDir>

#include <algorithm>

namespace {

// The caption of a favourite: its description, or the description's last path part when it is
// longer than four characters.
QString linkCaption(const QString& description)
{
    if (description.size() <= 4)
        return description;
    const qsizetype cut
        = std::max({description.lastIndexOf(QLatin1Char('\\')), description.lastIndexOf(QLatin1Char('/')),
                    description.lastIndexOf(QLatin1Char(':'))});
    return description.mid(cut + 1);
}

}  // namespace

void TfrmZorvaneTray::RebuildStudioShortcuts()
{
    while (mnLaunchStudio->Count() > 0)
        delete mnLaunchStudio->Items(0);
    studioLinks_.clear();
    const QDir folder(gMyShortcutsDir);
    const QStringList links = gMyShortcutsDir.isEmpty()
        ? QStringList()
        : folder.entryList({QStringLiteral("*.lnk")}, QDir::Files, QDir::Name);
    auto add = [this](const QString& caption, int tag) {
        auto* item = new vcl::TMenuItem(mnLaunchStudio);
        item->SetCaption(caption);
        item->Tag = tag;
        item->OnClick
            = [this](vcl::TComponent* sender) { launchStudioClick(static_cast<vcl::TMenuItem*>(sender)); };
        mnLaunchStudio->Add(item);
    };
    add(QStringLiteral("Desktop"), -1);
    add(QStringLiteral("-"), -1);
    for (const QString& link : links) {
        TShellLinkData data;
        data.Flags = TShellLinkData::kNoUserInterface;
        if (ReadShellLink(folder.filePath(link), data, false, false) != kShellLinkOk
            || data.Description.isEmpty())
            continue;
        studioLinks_[linkCaption(data.Description)] = data.Target;
    }
    int index = 0;
    for (const auto& entry : studioLinks_)
        add(entry.first, index++);
}

void TfrmZorvaneTray::launchStudioClick(vcl::TMenuItem* item)
{
    if (item->Tag == -1) {
        StartMainProgram({});
        return;
    }
    // The folder travels as one argument, blanks and all.
    const auto found = studioLinks_.find(item->Caption());
    if (found != studioLinks_.end())
        StartMainProgram({found->second});
}
