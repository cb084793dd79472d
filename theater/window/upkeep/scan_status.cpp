/*
 * Holds the passing texts about library scans and songs that cannot be played, and builds the
 * status line from them. A running scan sets ScanFolder, and its end clears that and may leave a
 * result. Results and play messages share one timer whose tick clears all the texts, so a new
 * message of either kind also prolongs the other.
 */
#include "theater/window/upkeep/scan_status.h"

#include "platform/vcl/timer.h"
#include "theater/window/base/texts.h"
#include "theater/window/base/timer.h"

#include <QFileInfo>

TScanStatus::TScanStatus(vcl::TComponent* owner, TScanStatusHost& host) : vcl::TComponent(owner), host_(host)
{
    tmHideLastScanMessage
        = NewStoppedTimer(this, kHideMessageMs, [this](vcl::TComponent*) { tmHideLastScanMessageTimer(); });
}

void TScanStatus::ShowScanFolder(const QString& folder)
{
    ScanFolder = folder;
}

void TScanStatus::ShowLastScan(const QString& folder, TAction action)
{
    ScanFolder.clear();
    // A scan that changed nothing leaves an earlier result, and the time it has left, as they
    // were.
    if (action == actNone)
        return;
    LastScanFolder = folder;
    LastScanAction = mgScanActionStrings.value(action);
    LastScanMessage = LastScanAction;
    RestartTimer(tmHideLastScanMessage);
}

void TScanStatus::ScanFailed()
{
    ScanFolder.clear();
    LastScanAction.clear();
}

void TScanStatus::ShowSongCannotPlay(const QString& path)
{
    // Only the file name is shown: "/music/a/b.mp3" gives "Cannot play: b.mp3".
    PlayMessage = QStringLiteral("Cannot play: ") + QFileInfo(path).fileName();
    RestartTimer(tmHideLastScanMessage);
    host_.SetRedrawNeeded();
}

void TScanStatus::tmHideLastScanMessageTimer()
{
    // A tick that arrives after the timer was stopped changes nothing, nor does one during
    // closing.
    if (host_.Closing() || !tmHideLastScanMessage->Enabled())
        return;
    ScanFolder.clear();
    LastScanFolder.clear();
    LastScanAction.clear();
    LastScanMessage.clear();
    PlayMessage.clear();
    tmHideLastScanMessage->SetEnabled(false);
    host_.SetRedrawNeeded();
}

// One action stands for the whole scan, with additions before updates and updates before removals:
// 1 added and 10 updated gives actAdded.
TScanStatus::TAction TScanStatus::ActionOfCounts(int added, int updated, int removed)
{
    if (added > 0)
        return actAdded;
    if (updated > 0)
        return actUpdated;
    if (removed > 0)
        return actRemoved;
    return actNone;
}

QString TScanStatus::StatusLine(bool scanning, const QString& statusFolder, const QString& currentFile,
                                const QString& idleText) const
{
    // A play message takes the place of the idle text only; during a scan the folder and file are
    // shown instead, as in "/music: b.mp3".
    if (!scanning)
        return PlayMessage.isEmpty() ? idleText : PlayMessage;
    return (ScanFolder.isEmpty() ? statusFolder : ScanFolder) + QStringLiteral(": ") + currentFile;
}
