#pragma once

// The one export of the QtWebEngine module: makes a view that reports to events (which outlives
// it); the caller owns the view.

namespace vcl::web {
class TWebView;
class TWebViewEvents;
}  // namespace vcl::web

using TWebEngineCreateView = vcl::web::TWebView* (*)(vcl::web::TWebViewEvents* events);
inline constexpr const char* kWebEngineEntryName = "ZvWebEngineCreateView";
inline constexpr const char* kWebEngineModuleFile = "libzv_vcl_webengine.so";
