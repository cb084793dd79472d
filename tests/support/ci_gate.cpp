/*
 * Reads CI afresh at each call, ignoring case and outer spaces.
 */
#include "tests/support/ci_gate.h"

#include <QByteArray>

namespace zv::test {

bool inCi()
{
    const QByteArray ci = qgetenv("CI").trimmed().toLower();
    return !ci.isEmpty() && ci != "false" && ci != "0";
}

}  // namespace zv::test
