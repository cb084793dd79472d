// zv-input-probe: one X client with a form of its own on the display of DISPLAY, driven through
// its standard input, one command a line:
//   "held VK"  answers "held VK yes" or "held VK no" (the input state's answer for the key)
// It prints "ready ID" once its form is on the screen (ID: the form's X window id), "state
// active" and "state inactive" as the application's state changes, and "pressed VK" for each
// key press the form receives. It ends when its input closes.
#include "platform/vcl/forms.h"
#include "platform/vcl/input_state.h"
#include "tests/support/probe_commands.h"

#include <QApplication>
#include <QWidget>

namespace {

// The first paint follows the server's expose: the form is mapped and can take the focus.
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            zv::test::ProbeSay(QStringLiteral("ready %1").arg(static_cast<QWidget*>(watched)->winId()));
        }
        return false;
    }

private:
    bool painted_ = false;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QObject::connect(&app, &QGuiApplication::applicationStateChanged, [](Qt::ApplicationState state) {
        zv::test::ProbeSay(QLatin1String(state == Qt::ApplicationActive ? "state active" : "state inactive"));
    });
    vcl::TForm form(nullptr, QStringLiteral("TInputProbe"));
    form.SetKeyPreview(true);
    form.OnKeyDown = [](vcl::TComponent*, int& key, vcl::TShiftState) {
        zv::test::ProbeSay(QStringLiteral("pressed %1").arg(key));
    };
    FirstPaint firstPaint;
    form.Widget()->installEventFilter(&firstPaint);
    form.Widget()->resize(200, 100);
    form.Widget()->show();
    zv::test::ProbeCommands commands([](const QString& line) {
        if (line.startsWith(QLatin1String("held "))) {
            const int key = line.mid(5).toInt();
            zv::test::ProbeSay(QStringLiteral("held %1 %2")
                                   .arg(key)
                                   .arg(QLatin1String(vcl::GetKeyState(key) < 0 ? "yes" : "no")));
        } else {
            zv::test::ProbeSay(QStringLiteral("unknown ") + line);
        }
    });
    return app.exec();
}
