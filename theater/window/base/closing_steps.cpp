/*
 * Runs a closing step and turns whatever it throws into a log line and a false result.
 */
#include "theater/window/base/closing_steps.h"

#include "foundation/text/log.h"

#include <exception>

bool RunClosingStep(const QString& name, const std::function<void()>& step)
{
    try {
        step();
        return true;
    } catch (const std::exception& error) {
        LogError(QStringLiteral("Exception in FormClose: ") + name + QStringLiteral(": ")
                 + QString::fromUtf8(error.what()));
    } catch (...) {
        // Not a std::exception, so there is no error text to add.
        LogError(QStringLiteral("Exception in FormClose: ") + name);
    }
    return false;
}
