#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace zv::test {

// Installs this build into prefix (cmake --install), then does the installer's work for the
// user of env (<prefix>/lib/zorvane/zorvane-install), as a user does after installing. Returns
// an empty text on success, else what the failing step wrote. Main thread only.
QString installBuild(const QString& prefix, const QProcessEnvironment& env);

}  // namespace zv::test
