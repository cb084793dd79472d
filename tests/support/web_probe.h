#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace zv::test {

// What the web probe (tests/platform/vcl/web/probe) printed: one value per script, as the
// script gave it, and its exit code (-1 when it crashed or had to be ended).
struct WebProbeRun {
    int exitCode = -1;
    QStringList values;
    QString errors;
};

// Runs the probe at `probe` in env: it loads the page file in the real web view and runs the
// scripts in order. The engine's own library is not built for the address checker, so its
// new/delete pairs and what it keeps at exit are not reported in the probe.
WebProbeRun runWebProbe(const QString& probe, QProcessEnvironment env, const QString& page,
                        const QStringList& scripts);

}  // namespace zv::test
