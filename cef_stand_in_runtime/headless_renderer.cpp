/*
 * Plays a renderer sub-process against the application's CefRenderProcessHandler, driven by
 * switches on the command line. executeProcess parses the command line and returns -1 when there
 * is no type, as for the browser process. Otherwise it makes the channel named by a switch active
 * for the call and clears it before returning. For a renderer, runRenderer asks the application
 * for its handlers, and a Run fires the start hooks. The Run then walks the switches in order: a
 * browser, a page loaded into a new frame with its own context and scripts, a reload, a message or
 * a crash. finish releases every context before any browser is destroyed, and each hook and step
 * is recorded.
 */
#include "headless_renderer.h"

#include "browser_impl.h"
#include "list_value_impl.h"
#include "channel.h"
#include "page_loader.h"
#include "process_message_impl.h"
#include "renderer_crash.h"
#include "string_codec.h"
#include "v8_context_impl.h"

#include <cwchar>
#include <memory>
#include <string>
#include <vector>

namespace {

// The registrar and the request implement none of their members here, so the
// application can hold them but not use them: no scheme gets registered.
class SchemeRegistrarImpl : public CefSchemeRegistrar {
  IMPLEMENT_REFCOUNTING(SchemeRegistrarImpl);
};

class RequestImpl : public CefRequest {
  IMPLEMENT_REFCOUNTING(RequestImpl);
};

std::string number(long long value) {
  return std::to_string(value);
}

// One loaded frame: its browser, the frame, and the page it came from, which a reload loads again.
struct FrameSlot {
  CefRefPtr<BrowserImpl> browser;
  CefRefPtr<FrameImpl> frame;
  CefString page;
};

// One run of the renderer; the steps of the command line drive it.
class Run {
 public:
  // The handler may be null, for an application without one; every hook call checks for that.
  explicit Run(CefRefPtr<CefRenderProcessHandler> handler) : handler_(handler) {}

  // The two start hooks always fire in this order, before any browser exists.
  void start() {
    record("hook render-thread-created");
    if (handler_)
      handler_->OnRenderThreadCreated(new ListValueImpl);
    record("hook webkit-initialized");
    if (handler_)
      handler_->OnWebKitInitialized();
  }

  void newBrowser() {
    // Identifiers count browsers from 1, so the second browser of a run gets 2.
    CefRefPtr<BrowserImpl> browser = new BrowserImpl(static_cast<int>(browsers_.size()) + 1);
    browsers_.push_back(browser);
    record("hook browser-created browser=" + number(browser->GetIdentifier()));
    if (handler_)
      handler_->OnBrowserCreated(browser.get());
  }

  // Without a browser, one is made first; the frame goes into the latest browser and is its main
  // frame only when that browser has none yet.
  void load(const CefString& page) {
    if (browsers_.empty())
      newBrowser();
    CefRefPtr<BrowserImpl> browser = browsers_.back();
    const bool main = browser->frames().empty();
    // Frame identifiers count across all browsers from 1 and equal their position in frames_ plus
    // one, which is what reload relies on.
    CefRefPtr<FrameImpl> frame =
        new FrameImpl(static_cast<int64>(frames_.size()) + 1, browser.get(), main, page);
    browser->addFrame(frame);
    frames_.push_back({browser, frame, page});
    if (handler_)
      handler_->GetLoadHandler();
    createContextAndRun(frames_.back());
  }

  void reload(int frameNumber) {
    // A number that is out of range is recorded rather than fatal; text that is not a number
    // parses as 0 and lands here.
    if (frameNumber < 1 || static_cast<size_t>(frameNumber) > frames_.size()) {
      record("reload frame=" + number(frameNumber) + " unknown-frame");
      return;
    }
    FrameSlot& slot = frames_[static_cast<size_t>(frameNumber) - 1];
    CefRefPtr<CefRequest> request = new RequestImpl;
    // Only a handler returning true cancels the reload; without a handler, nothing cancels it.
    const bool cancelled =
        handler_ && handler_->OnBeforeNavigation(slot.browser.get(), slot.frame.get(), request,
                                                 NAVIGATION_RELOAD, false);
    record("navigation frame=" + number(frameNumber) +
           " type=reload cancelled=" + (cancelled ? "1" : "0"));
    if (cancelled)
      return;
    // The old context is released before the new one is created, so the handler sees released,
    // then created, for the same frame under a new context id.
    releaseContext(slot);
    createContextAndRun(slot);
  }

  void deliver(const CefString& name) {
    if (browsers_.empty())
      newBrowser();
    CefRefPtr<BrowserImpl> browser = browsers_.back();
    CefRefPtr<CefProcessMessage> message = new ProcessMessageImpl(name);
    // The message goes to the latest browser as if sent by the browser process; handled is false
    // without a handler.
    const bool handled =
        handler_ && handler_->OnProcessMessageReceived(browser.get(), PID_BROWSER, message);
    record("received browser=" + number(browser->GetIdentifier()) + " name=" + toHexUnits(name) +
           " handled=" + (handled ? "1" : "0"));
  }

  void finish() {
    // Contexts go first, while their frames and browsers are still attached.
    for (FrameSlot& slot : frames_)
      releaseContext(slot);
    for (CefRefPtr<BrowserImpl>& browser : browsers_) {
      if (handler_)
        handler_->OnBrowserDestroyed(browser.get());
      for (const auto& frame : browser->frames())
        frame->detach();
      browser->detachFrames();
    }
    // Clearing the slots drops their browser references, so the counts recorded below hold only
    // browsers_ and whatever the handler kept.
    frames_.clear();
    for (CefRefPtr<BrowserImpl>& browser : browsers_) {
      // Ours is the only reference left unless something kept the browser.
      record("hook browser-destroyed browser=" + number(browser->GetIdentifier()) +
             " references=" + number(browser->references()));
    }
    browsers_.clear();
  }

 private:
  void createContextAndRun(FrameSlot& slot) {
    CefRefPtr<V8ContextImpl> context =
        new V8ContextImpl(++contextCount_, slot.browser.get(), slot.frame.get());
    // The frame holds the context before OnContextCreated, so the handler can reach it through the
    // frame.
    slot.frame->setContext(context.get());
    const std::string where = "browser=" + number(slot.browser->GetIdentifier()) +
                              " frame=" + number(slot.frame->GetIdentifier()) +
                              " context=" + number(context->id());
    record("hook context-created " + where);
    if (handler_) {
      ContextScope scope(context.get());
      handler_->OnContextCreated(slot.browser.get(), slot.frame.get(), context.get());
    }
    // The page loads only after the hook, so anything the handler set up on the context exists
    // when the scripts run.
    const Page page = loadPage(slot.page);
    if (!page.loaded)
      record("load-failed " + where + " page=" + toHexUnits(slot.page));
    for (const PageScript& script : page.scripts) {
      CefString error;
      // A failing script is recorded and does not stop the ones after it.
      if (!context->run(script.source, script.name, nullptr, error))
        record("script-error " + where + " text=" + toHexUnits(error));
    }
    record("loaded " + where + " scripts=" + number(static_cast<long long>(page.scripts.size())));
  }

  void releaseContext(FrameSlot& slot) {
    CefRefPtr<CefV8Context> context = slot.frame->context();
    // A frame without a context is skipped, so a slot is never released twice.
    if (!context)
      return;
    auto* impl = static_cast<V8ContextImpl*>(context.get());
    record("hook context-released browser=" + number(slot.browser->GetIdentifier()) +
           " frame=" + number(slot.frame->GetIdentifier()) + " context=" + number(impl->id()));
    if (handler_) {
      ContextScope scope(impl);
      handler_->OnContextReleased(slot.browser.get(), slot.frame.get(), context);
    }
    // The frame drops the context only after the hook has seen it, and the context is released
    // last.
    slot.frame->setContext(nullptr);
    impl->release();
  }

  CefRefPtr<CefRenderProcessHandler> handler_;
  std::vector<CefRefPtr<BrowserImpl>> browsers_;
  std::vector<FrameSlot> frames_;
  int contextCount_ = 0;
};

int exitCodeFrom(const ParsedCommandLine& commandLine) {
  const CefString text = commandLine.value("stand-in-exit-code");
  // No switch gives 0, and text that is not a number also gives 0; "3" gives 3.
  return text.empty() ? 0 : static_cast<int>(std::wcstol(text.ToWString().c_str(), nullptr, 10));
}

int runRenderer(const ParsedCommandLine& commandLine, CefRefPtr<CefApp> application) {
  const int exitCode = exitCodeFrom(commandLine);
  CefRefPtr<CefRenderProcessHandler> handler;
  std::string appHooks = "app=0";
  if (application) {
    // The registrar can register nothing, which is why custom-schemes is always recorded as 0.
    application->OnRegisterCustomSchemes(new SchemeRegistrarImpl);
    CefRefPtr<CefResourceBundleHandler> bundle = application->GetResourceBundleHandler();
    CefRefPtr<CefBrowserProcessHandler> browserHandler = application->GetBrowserProcessHandler();
    handler = application->GetRenderProcessHandler();
    appHooks = std::string("app=1 custom-schemes=0") +
               " resource-bundle-handler=" + (bundle ? "1" : "0") +
               " browser-process-handler=" + (browserHandler ? "1" : "0") +
               " render-process-handler=" + (handler ? "1" : "0");
  }
  record("execute-process type=renderer " + appHooks);

  Run run(handler);
  run.start();
  // Switches act in command-line order; a crash ends the process on the spot, so later switches
  // and finish never run.
  for (const auto& entry : commandLine.switches) {
    const CefString& name = entry.first;
    if (name == CefString("stand-in-browser"))
      run.newBrowser();
    else if (name == CefString("stand-in-page"))
      run.load(entry.second);
    else if (name == CefString("stand-in-reload"))
      run.reload(static_cast<int>(std::wcstol(entry.second.ToWString().c_str(), nullptr, 10)));
    else if (name == CefString("stand-in-message"))
      run.deliver(entry.second);
    else if (name == CefString("stand-in-crash"))
      crashRenderer();
  }
  run.finish();
  // The handler reference is dropped before the exit is recorded.
  handler = nullptr;
  record("exit code=" + number(exitCode));
  return exitCode;
}

}  // namespace

int executeProcess(const CefString& commandLineText, CefRefPtr<CefApp> application) {
  const ParsedCommandLine commandLine = parseCommandLine(commandLineText);
  const CefString type = commandLine.value("type");
  if (type.empty())
    return -1;  // the browser process: CEF returns at once
  // The channel lives only for this call, and the active pointer is cleared before returning.
  const Channel channel(commandLine.value("stand-in-channel"));
  setActiveChannel(&channel);
  int exitCode = 0;
  if (type == CefString("renderer")) {
    exitCode = runRenderer(commandLine, application);
  } else {
    // Other sub-process types have nothing to run here.
    exitCode = exitCodeFrom(commandLine);
    // Any type other than renderer is recorded as hex units.
    record("execute-process type=" + toHexUnits(type));
    record("exit code=" + number(exitCode));
  }
  setActiveChannel(nullptr);
  return exitCode;
}
