#pragma once

#include <QString>

// Where the values of an installation are kept: the machine's (HKEY_LOCAL_MACHINE) and the
// classes' (HKEY_CLASSES_ROOT) stores. They belong to the installation, not to the user who
// installed it: the installer (zorvane-install) writes them beside the installed programs and
// every user of that installation reads them there. A user's own values (HKEY_CURRENT_USER)
// stay in that user's home. Any thread.
namespace registry {

// The installation's store folder of a program in `programFolder`: <prefix>/share/zorvane for a
// program installed into <prefix>/lib/zorvane (the layout of the install rules), empty for any
// other folder, such as a program run from the build tree, which keeps them in the user's data
// location.
QString InstallationStoreFolder(const QString& programFolder);

// The folder of this process's program file (links resolved); empty when it cannot be read.
QString RunningProgramFolder();

}  // namespace registry
