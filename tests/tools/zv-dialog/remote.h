#pragma once

// zv-dialog's remote control for a test driving it on an X server: it tells when a dialog is
// on the screen and answers commands on standard input, one a line:
//   state        "group TEXT" (the library manager's scan group caption), "status TEXT" (its
//                counts line), then "state end"
//   row PATH     the tree row of PATH (its parent opened, the row scrolled into view):
//                "row bold=0|1 color=#rrggbb|none flags=N rect=X,Y,W,H selected=0|1" (screen
//                coordinates of the part of the row the tree shows), or "row none"
//   shot NAME    NAME-painted.png (the dialog's own picture of its client area) and
//                NAME-shown.png (the server's pixels there) into the shots folder; answers
//                "shot NAME same" or "shot NAME differ"
//   focus        "focus CLASS TEXT": the class of the widget with the keyboard focus ("none"
//                without one) and, for a text box, its text
// and the commands a dialog adds of its own (AddCommand).
// Each command is answered once the window input that came before it has been handled.
// Main thread only.

#include <QByteArray>
#include <QString>

#include <functional>
#include <map>
#include <memory>

class QSocketNotifier;
class QTimer;
class TfrmFolderBrowser;

namespace vcl {
class TForm;
}

namespace zv::dialog {

// One line on standard output, flushed.
void Print(const QString& line);

class Remote {
public:
    explicit Remote(const QString& shotsFolder);
    ~Remote();

    // Prints "ready NAME X Y W H" (the client area on the screen) once the form is exposed and
    // has the keyboard focus.
    void Watch(vcl::TForm* form, const QString& name);
    void SetLibraryManager(TfrmFolderBrowser* browser) { browser_ = browser; }
    // A command of one dialog's own: the handler gets the text after the command's name and
    // prints the answer. An empty handler removes the command.
    void AddCommand(const QString& name, std::function<void(const QString& argument)> handler);

private:
    void command(const QString& line);
    void shot(const QString& name);
    void row(const QString& path);
    void focus();

    QString shots_;
    std::unique_ptr<QSocketNotifier> input_;
    std::unique_ptr<QTimer> watch_;
    QByteArray pending_;
    vcl::TForm* form_ = nullptr;
    QString name_;
    bool activationAsked_ = false;
    TfrmFolderBrowser* browser_ = nullptr;
    std::map<QString, std::function<void(const QString&)>> commands_;
};

}  // namespace zv::dialog
