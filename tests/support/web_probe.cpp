/*
 * Runs the probe program to its end, or ends it after 90 seconds, and turns its standard output
 * into one string per non-empty line.
 */
#include "tests/support/web_probe.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

namespace zv::test {

WebProbeRun runWebProbe(const QString& probe, QProcessEnvironment env, const QString& page,
                        const QStringList& scripts)
{
    const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
    // Ours go after the caller's options, because the address sanitizer lets the later setting of
    // a name win.
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               (asan.isEmpty() ? QString() : asan + QLatin1Char(':'))
                   + QStringLiteral("new_delete_type_mismatch=0:detect_leaks=0"));
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(probe, QStringList {page} + scripts);
    if (!process.waitForFinished(90000)) {
        process.kill();
        process.waitForFinished();
    }
    WebProbeRun run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    const QStringList lines
        = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Each line is a bare JSON value, so brackets make it a document: "a" is read as ["a"]. A
    // value that is not a string becomes an empty one.
    for (const QString& line : lines)
        run.values << QJsonDocument::fromJson("[" + line.toUtf8() + "]").array().at(0).toString();
    run.errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}

}  // namespace zv::test
