#pragma once

// The theater's registration with the remote-control software, which loads the remote-control
// plug-in (remote-plugin/) from the registry entry it finds under its own key. The software's
// keys never exist on Linux unless something made them, so in practice nothing is written and
// its options page stays hidden. Touches only the registry store (the current user's and, for
// the check, the machine's).

#include <QString>

// The software's machine key opens for reading: it is installed, and its page can be shown.
bool RemoteSoftwareInstalled();

// Under the current user's "Software\ATI Technologies\MultiMedia\Remote Control", only when
// that key already exists: with `enable` the sub-key "Plug-Ins\Zorvane" is made with
// "Filename" (the plug-in module in the program folder) and "Enabled" 1; without it the
// sub-key goes. Fails silently; false when nothing was changed.
bool RegisterRemotePlugin(bool enable, const QString& programFolder);

// The plug-in's file in the program folder.
QString RemotePluginPath(const QString& programFolder);
