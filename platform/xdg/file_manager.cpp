/*
 * Shows a path by trying the desktop's file manager over D-Bus first and opening the containing
 * folder when that gives no reply. A folder skips D-Bus and opens directly, and both folder routes
 * go through openFolder, which prefers the function set by SetFolderOpener.
 */
#include "platform/xdg/file_manager.h"

#include <QDBusMessage>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace {

// A function-local static is built on first use; returning a reference lets the setter replace it.
std::function<bool(const QString&)>& folderOpener()
{
    static std::function<bool(const QString&)> opener;
    return opener;
}

bool openFolder(const QString& folder)
{
    if (folderOpener())
        return folderOpener()(folder);
    return QProcess::startDetached(QStringLiteral("xdg-open"), {folder});
}

// A file manager that answers: a reply within a short wait (one that is not there would keep
// the window waiting for D-Bus's own 25 s).
constexpr int kReplyTimeoutMs = 2000;

}  // namespace

void SetFolderOpener(std::function<bool(const QString& folder)> Opener)
{
    folderOpener() = std::move(Opener);
}

bool ShowInFileManager(const QString& Path, const QDBusConnection& Bus)
{
    const QFileInfo info(Path);
    if (!info.exists())
        return false;
    if (info.isDir())
        return openFolder(info.absoluteFilePath());
    if (Bus.isConnected()) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
        call << QStringList {QUrl::fromLocalFile(info.absoluteFilePath()).toString()} << QString();
        // An error or a timeout has another message type, so both fall through to the folder: for
        // "/a/b.mp3" that is "/a".
        if (Bus.call(call, QDBus::Block, kReplyTimeoutMs).type() == QDBusMessage::ReplyMessage)
            return true;
    }
    return openFolder(info.absolutePath());
}
