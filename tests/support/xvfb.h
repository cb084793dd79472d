#pragma once

#include <QProcess>
#include <QString>

namespace zv::test {

// An Xvfb server on the first free display from :90, ended with the object. Tests that need a
// real X server skip with why() when display() is empty (Xvfb missing or not starting).
class Xvfb {
public:
    Xvfb();
    ~Xvfb();
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;
    QString display() const { return display_; }
    QString why() const { return why_; }

private:
    void stop();
    QProcess process_;
    QString display_;
    QString why_;
};

}  // namespace zv::test
