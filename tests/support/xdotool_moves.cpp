/*
 * Rewrites xdotool command chains so that a move to where the pointer already rests does not wait
 * for motion. The rewriting itself is a pure pass over the words that tracks the pointer from move
 * to move; the overload taking an environment first asks xdotool for the starting place, and the
 * run function applies that to this process's display.
 */
#include "tests/support/xdotool_moves.h"

#include <QProcess>
#include <QRegularExpression>

#include <optional>

namespace zv::test {
namespace {

// Every option of an xdotool command starts with two dashes; a negative number has one.
bool isOption(const QString& word)
{
    return word.startsWith(QLatin1String("--"));
}

// Reads the X= and Y= lines of the tool's shell-style output; a failed run or a missing line gives
// no position.
std::optional<QPoint> pointerOf(const QProcessEnvironment& environment)
{
    QProcess tool;
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral("xdotool"), {QStringLiteral("getmouselocation"), QStringLiteral("--shell")});
    if (!tool.waitForFinished(30000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return std::nullopt;
    static const QRegularExpression x(QStringLiteral("^X=(-?\\d+)$"), QRegularExpression::MultilineOption);
    static const QRegularExpression y(QStringLiteral("^Y=(-?\\d+)$"), QRegularExpression::MultilineOption);
    const QString text = QString::fromUtf8(tool.readAllStandardOutput());
    const auto mx = x.match(text);
    const auto my = y.match(text);
    if (!mx.hasMatch() || !my.hasMatch())
        return std::nullopt;
    return QPoint(mx.captured(1).toInt(), my.captured(1).toInt());
}

}  // namespace

QStringList WithoutStillMoveWaits(const QStringList& arguments, QPoint pointer)
{
    QStringList out;
    // Empty once a move's end cannot be told; no wait is removed until an absolute move sets it
    // again.
    std::optional<QPoint> at = pointer;
    for (qsizetype i = 0; i < arguments.size();) {
        if (arguments[i] != QLatin1String("mousemove")
            && arguments[i] != QLatin1String("mousemove_relative")) {
            out << arguments[i++];
            continue;
        }
        // One move: its options, then its target.
        const bool relative = arguments[i] == QLatin1String("mousemove_relative");
        out << arguments[i++];
        QStringList options;
        bool placed = !relative;
        while (i < arguments.size() && isOption(arguments[i])) {
            const QString& option = arguments[i];
            options << arguments[i++];
            // Options with a value, which put the target somewhere other than the screen's.
            if (option == QLatin1String("--window") || option == QLatin1String("--screen")
                || option == QLatin1String("--delay")) {
                // The option's value is taken along with it, or it would be read as the X
                // coordinate below.
                placed = placed && option != QLatin1String("--window");
                if (i < arguments.size())
                    options << arguments[i++];
            }
        }
        bool xNumber = false;
        bool yNumber = false;
        const int x = i < arguments.size() ? arguments[i].toInt(&xNumber) : 0;
        const int y = i + 1 < arguments.size() ? arguments[i + 1].toInt(&yNumber) : 0;
        const bool absolute = placed && xNumber && yNumber;
        // From 5,5 the chain "mousemove --sync 5 5 click 1 mousemove --sync 9 5" loses only its
        // first --sync.
        if (absolute && at && *at == QPoint(x, y))
            options.removeAll(QStringLiteral("--sync"));
        // The coordinates are not consumed here; the next passes copy them as ordinary words.
        out << options;
        at = absolute ? std::optional<QPoint>(QPoint(x, y)) : std::nullopt;
    }
    return out;
}

QStringList WithoutStillMoveWaits(const QStringList& arguments, const QProcessEnvironment& environment)
{
    if (!arguments.contains(QStringLiteral("mousemove")) || !arguments.contains(QStringLiteral("--sync")))
        return arguments;
    const std::optional<QPoint> pointer = pointerOf(environment);
    // With the pointer's place unknown the chain runs as written, waits included.
    return pointer ? WithoutStillMoveWaits(arguments, *pointer) : arguments;
}

bool RunXdotoolHere(const QStringList& arguments)
{
    // A tool that cannot start or crashes gives a negative result, so it counts as failure too.
    return QProcess::execute(QStringLiteral("xdotool"),
                             WithoutStillMoveWaits(arguments, QProcessEnvironment::systemEnvironment()))
        == 0;
}

}  // namespace zv::test
