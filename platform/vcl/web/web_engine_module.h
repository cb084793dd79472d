#pragma once

// The QtWebEngine view, which lives in a module of its own (libzv_vcl_webengine.so) opened with
// dlopen when the first page view is made: the engine brings some fifty libraries, tens of MB
// of memory and a start-up cost that the theater, the mini player and a studio that never shows
// a web page do without. The module is looked for beside the program, then, for programs run
// from the build tree, in the build tree.
//
// Run as root, the engine refuses to start inside its sandbox: then, and only when the user has
// not decided it, QTWEBENGINE_DISABLE_SANDBOX is set before the module loads, and that is said
// once in the log. Main thread only.

#include "platform/vcl/web/web_view.h"

#include <memory>

namespace vcl::web {

// Programs that may show a web page call this before they make their QApplication. It loads
// nothing: the OpenGL context the engine shares with the program's windows is made with the
// first view, so that a start that shows no page loads no OpenGL. Without it no view is made
// (said once in the log).
void PrepareWebEngine();

// A new view that reports to events; nullptr when the module cannot be loaded or the program
// was not prepared (said once).
std::unique_ptr<TWebView> CreateWebEngineView(TWebViewEvents& events);

// Whether the module has been loaded by this process.
bool WebEngineModuleLoaded();

}  // namespace vcl::web
