#pragma once

// Showing a file or a folder in the desktop's file manager: a file is shown selected through
// the file manager's D-Bus interface (org.freedesktop.FileManager1.ShowItems); where no file
// manager answers there, its folder opens with xdg-open, as a folder alone does. Main thread.

#include <QDBusConnection>
#include <QString>

#include <functional>

// False when nothing could be started (the path does not exist, or xdg-open failed).
bool ShowInFileManager(const QString& Path, const QDBusConnection& Bus = QDBusConnection::sessionBus());

// A seam for tests: what opens a folder. An empty function restores xdg-open.
void SetFolderOpener(std::function<bool(const QString& folder)> Opener);
