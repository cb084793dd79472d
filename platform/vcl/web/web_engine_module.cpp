#include "platform/vcl/web/web_engine_module.h"

#include "platform/vcl/web/engine/web_engine_entry.h"

#include <dlfcn.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QOpenGLContext>
#include <QStringList>

// Qt's own setter of the context every other context shares with (exported by Qt GUI, not in
// its public headers); the application object calls it at its start when asked to share.
void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace vcl::web {
namespace {

struct TWebEngineModule {
    bool prepared = false;
    bool tried = false;
    TWebEngineCreateView create = nullptr;
};

TWebEngineModule gWebEngineModule;

QStringList webEngineModulePaths()
{
    QStringList paths;
    const QString programFolder = QCoreApplication::applicationDirPath();
    if (!programFolder.isEmpty())
        paths << programFolder + QLatin1Char('/') + QLatin1String(kWebEngineModuleFile);
    // Tests and tools run from the build tree, where the module has a folder of its own; an
    // installed program never looks there.
    const QString buildTree = QDir(QStringLiteral(ZV_BUILD_TREE)).canonicalPath();
    const QString program = QDir(programFolder).canonicalPath();
    if (!buildTree.isEmpty() && (program == buildTree || program.startsWith(buildTree + QLatin1Char('/'))))
        paths << QStringLiteral(ZV_WEB_MODULE_DIR "/") + QLatin1String(kWebEngineModuleFile);
    return paths;
}

// The engine's sandbox cannot start for root; the user's own choice is left as it is.
void allowEngineAsRoot()
{
    if (::geteuid() != 0 || qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        return;
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qWarning("Running as root: the web view's sandbox is switched off (QTWEBENGINE_DISABLE_SANDBOX=1).");
}

// What the application object does at its start when contexts are shared, done when the first
// view is made: an OpenGL context made at the start loads the whole OpenGL stack (on a machine
// without a GPU the software renderer with its compiler), which a start that never shows a page
// pays for nothing. As at the start, the context is shared even when it could not be made: the
// engine then renders without the GPU. It ends with the application object, as its own would.
void shareOpenGLContexts()
{
    if (QOpenGLContext::globalShareContext())
        return;
    // Qt warns that the attribute belongs before the application's start, where it would make
    // this same context; made here by hand, the warning would only mislead whoever reads the log.
    static QtMessageHandler gPrevious = nullptr;
    gPrevious = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& at, const QString& text) {
        if (!text.contains(QLatin1String("AA_ShareOpenGLContexts")))
            gPrevious(type, at, text);
    });
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    qInstallMessageHandler(gPrevious);
    auto* context = new QOpenGLContext;
    context->setFormat(QSurfaceFormat::defaultFormat());
    context->create();
    qt_gl_set_global_share_context(context);
    qAddPostRoutine([] {
        delete QOpenGLContext::globalShareContext();
        qt_gl_set_global_share_context(nullptr);
    });
}

TWebEngineCreateView loadWebEngineModule()
{
    if (gWebEngineModule.tried)
        return gWebEngineModule.create;
    gWebEngineModule.tried = true;
    if (!gWebEngineModule.prepared) {
        // The engine would fail to find a shared context and end the program.
        qWarning("The web view is not available: the program did not prepare it before its start.");
        return nullptr;
    }
    allowEngineAsRoot();
    // Before the engine's library loads: its start looks for the shared context.
    shareOpenGLContexts();
    QString failures;
    for (const QString& path : webEngineModulePaths()) {
        void* module = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            failures += QLatin1Char('\n') + QString::fromLocal8Bit(::dlerror());
            continue;
        }
        // Never closed: the engine keeps threads and views of the module's code alive.
        if (void* entry = ::dlsym(module, kWebEngineEntryName)) {
            gWebEngineModule.create = reinterpret_cast<TWebEngineCreateView>(entry);
            return gWebEngineModule.create;
        }
        failures
            += QLatin1Char('\n') + path + QStringLiteral(": no entry ") + QLatin1String(kWebEngineEntryName);
        ::dlclose(module);
    }
    qWarning("The web view module could not be loaded; web pages are not shown:%s", qPrintable(failures));
    return nullptr;
}

}  // namespace

void PrepareWebEngine()
{
    gWebEngineModule.prepared = true;
}

std::unique_ptr<TWebView> CreateWebEngineView(TWebViewEvents& events)
{
    const TWebEngineCreateView create = loadWebEngineModule();
    return create ? std::unique_ptr<TWebView>(create(&events)) : nullptr;
}

bool WebEngineModuleLoaded()
{
    return gWebEngineModule.create != nullptr;
}

}  // namespace vcl::web
