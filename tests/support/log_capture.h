#pragma once

#include <QString>
#include <QStringList>

namespace zv::test {

// Opens the program log on a fresh file of the test process's folder for the object's
// lifetime, so a test can read back the lines a unit wrote.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Closes the log and answers the lines written so far without their time stamps and without
    // the pause markers; the log is opened again (empty) for what follows.
    QStringList takeLines();

private:
    QString path_;
};

}  // namespace zv::test
