// The stand-in runtime behaves as CEF does where the renderer and these tests
// rely on it: handler results, property attributes and value access.
#include "client_app_renderer.h"
#include "fakes.h"
#include "page_run.h"

#include "include/capi/cef_app_capi.h"
#include "include/capi/cef_render_process_handler_capi.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace {

// The real bridge, plus a "probe" object with functions and properties of
// every attribute, and a report of what the value API saw.
class ProbeApp : public ClientAppRenderer {
 public:
  // Results of value API calls made from C++ while the context is set up, in call order; the test
  // compares them with a fixed list.
  std::vector<std::string> seen;

  void OnContextCreated(CefRefPtr<CefBrowser> browser,
                        CefRefPtr<CefFrame> frame,
                        CefRefPtr<CefV8Context> context) override {
    // The base call comes first so that the cpp bridge object exists before HasValue("cpp") below
    // looks for it.
    ClientAppRenderer::OnContextCreated(browser, frame, context);
    CefRefPtr<CefV8Value> global = context->GetGlobal();
    // One handler serves all four functions and dispatches on the name given to CreateFunction;
    // "decline" falls through to false, so the script gets undefined.
    CefRefPtr<CefV8Handler> handler = new ProbeHandler;
    CefRefPtr<CefV8Value> probe = CefV8Value::CreateObject(nullptr);
    for (const char* name : {"fail", "answer", "decline", "silent"})
      probe->SetValue(name, CefV8Value::CreateFunction(name, handler), V8_PROPERTY_ATTRIBUTE_NONE);
    // Read-only, so the script's assignment of 5 leaves the value at 1.
    probe->SetValue("fixed", CefV8Value::CreateInt(1), V8_PROPERTY_ATTRIBUTE_READONLY);
    // Not enumerable, so Object.keys in the script leaves it out of the key list.
    probe->SetValue("hidden", CefV8Value::CreateBool(true), V8_PROPERTY_ATTRIBUTE_DONTENUM);
    // Not deletable, so DeleteValue("kept") is expected to return false.
    probe->SetValue("kept", CefV8Value::CreateNull(), V8_PROPERTY_ATTRIBUTE_DONTDELETE);
    global->SetValue("probe", probe, V8_PROPERTY_ATTRIBUTE_NONE);

    seen.push_back(std::string("has cpp ") + (global->HasValue("cpp") ? "yes" : "no"));
    CefRefPtr<CefV8Value> cpp = global->GetValue("cpp");
    CefRefPtr<CefV8Value> function = cpp->GetValue("JS_COMMUNICATION");
    seen.push_back(std::string("bridge function ") + (function->IsFunction() ? "yes" : "no") + " " +
                   function->GetFunctionName().ToString());
    seen.push_back(std::string("delete kept ") + (probe->DeleteValue("kept") ? "yes" : "no"));
    // Hidden is not enumerable but can still be deleted, so the delete succeeds and HasValue then
    // reports it gone.
    const bool deleted = probe->DeleteValue("hidden");
    const bool stillThere = probe->HasValue("hidden");
    seen.push_back(std::string("delete hidden ") + (deleted ? "yes" : "no") +
                   (stillThere ? " still there" : " gone"));
    CefRefPtr<CefV8Value> text = CefV8Value::CreateString("\xF0\x9F\x98\x80");
    // The expected list fixes how many units the CefString returned by GetStringValue has for this
    // byte sequence.
    seen.push_back("string units " + std::to_string(text->GetStringValue().length()));
  }
};

TEST(StandInRuntime, HandlerResultsValuesAndAttributesBehaveAsInCef) {
  // The test's own reference; the HasOneRef check at the end shows the runtime released every
  // reference it took.
  CefRefPtr<ProbeApp> app = new ProbeApp;
  // Each send passes a string through the bridge, and texts() returns them in send order.
  const PageRunResult result =
      PageRun()
          .script(
              "var send = cpp.JS_COMMUNICATION;\n"
              "try { probe.fail(); send('no throw'); } catch (e) {\n"
              "  send((e instanceof Error) + ' ' + e.message); }\n"
              "send(probe.answer());\n"
              "send(String(probe.decline()) + ' ' + String(probe.silent()));\n"
              "probe.fixed = 5; send('fixed ' + probe.fixed);\n"
              "send('keys ' + Object.keys(probe).join(','));")
          .runWith(app.get());
  EXPECT_TRUE(recordsOf(result.records, "script-error").empty()) << result.problems();
  // The handler's exception text must arrive in the script as an Error whose message is that text.
  EXPECT_EQ(result.texts(), (std::vector<std::u16string>{
                                u"true boom 中文", u"forty-two", u"undefined undefined", u"fixed 1",
                                u"keys fail,answer,decline,silent,fixed,kept"}));
  EXPECT_EQ(app->seen, (std::vector<std::string>{
                           "has cpp yes", "bridge function yes JS_COMMUNICATION", "delete kept no",
                           "delete hidden yes gone", "string units 2"}));
  EXPECT_TRUE(app->HasOneRef());  // the runtime dropped all of its references
}

// A client struct built by hand, as a plain-C client builds it: it counts
// its references and the calls it gets.
template <typename Struct>
struct HandBuilt {
  // s must be the first member, and base the first member of s, so that of can cast a cef_base_t
  // pointer back to the wrapper.
  Struct s;
  // The test expects 0 for the app at the end, so the runtime must release the reference it was
  // given exactly once.
  int references = 1;  // the one handed to the runtime
  int calls = 0;

  explicit HandBuilt(size_t size) {
    // Zeroing first leaves every function the test does not set as null.
    s = {};
    // The runtime may read only members that lie within this size.
    s.base.size = size;
    // Captureless lambdas convert to the plain function pointers the C struct needs.
    s.base.add_ref = [](cef_base_t* self) { ++of(self)->references; };
    s.base.release = [](cef_base_t* self) -> int { return --of(self)->references == 0; };
    s.base.has_one_ref = [](cef_base_t* self) -> int { return of(self)->references == 1; };
  }
  static HandBuilt* of(void* self) { return reinterpret_cast<HandBuilt*>(self); }
};

using AppStruct = HandBuilt<cef_app_t>;
using HandlerStruct = HandBuilt<cef_render_process_handler_t>;

// C callbacks get only the app struct, so the handler to hand out is reached through this global;
// each case sets it and clears it after the run.
HandlerStruct* g_handler = nullptr;

cef_render_process_handler_t* CEF_CALLBACK handOutHandler(cef_app_t* self) {
  ++AppStruct::of(self)->calls;
  // The app still counts as asked even when it has no handler to give.
  if (!g_handler)
    return nullptr;
  // This extra reference is the one the runtime must release; the test's own keeps the count at 1
  // afterwards.
  g_handler->s.base.add_ref(&g_handler->s.base);  // one reference for the runtime
  return &g_handler->s;
}

void CEF_CALLBACK countWebKit(cef_render_process_handler_t* self) {
  ++HandlerStruct::of(self)->calls;
}

void CEF_CALLBACK countContext(cef_render_process_handler_t* self,
                               cef_browser_t* browser,
                               cef_frame_t* frame,
                               cef_v8context_t* context) {
  // Adding 100 keeps the two callbacks apart in one counter: 101 means one context creation plus
  // one WebKit start.
  HandlerStruct::of(self)->calls += 100;
  // The callee owns the references it is given, so each one is released here.
  for (cef_base_t* given : {&browser->base, &frame->base, &context->base})
    given->release(given);
}

TEST(StandInRuntime, ReadsClientStructsOnlyWithinTheirSizeAndReleasesThemOnce) {
  const struct {
    const char* title;
    size_t appSize;
    bool withHandler;
    size_t handlerSize;
    int appCalls;
    // For example, a handler struct that ends before on_context_created expects 1, since only the
    // WebKit callback lies within its size.
    int handlerCalls;  // 1 per OnWebKitInitialized, 100 per OnContextCreated
  } cases[] = {
      {"full structs", sizeof(cef_app_t), true, sizeof(cef_render_process_handler_t), 1, 101},
      {"app ends before get_render_process_handler",
       offsetof(cef_app_t, get_render_process_handler), true, sizeof(cef_render_process_handler_t),
       0, 0},
      {"no handler", sizeof(cef_app_t), false, 0, 1, 0},
      {"handler ends before on_context_created", sizeof(cef_app_t), true,
       offsetof(cef_render_process_handler_t, on_context_created), 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    AppStruct app(c.appSize);
    app.s.get_render_process_handler = handOutHandler;
    HandlerStruct handler(c.handlerSize);
    handler.s.on_web_kit_initialized = countWebKit;
    handler.s.on_context_created = countContext;
    g_handler = c.withHandler ? &handler : nullptr;

    // The runtime should pass back the 3 given here as the exit code.
    const PageRunResult result = PageRun().script("var x = 1;").runWithStruct(&app.s, 3);
    g_handler = nullptr;

    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(app.calls, c.appCalls);
    EXPECT_EQ(handler.calls, c.handlerCalls);
    EXPECT_EQ(app.references, 0);
    EXPECT_EQ(handler.references, 1);  // only the test's own is left
    const auto start = recordsOf(result.records, "execute-process");
    ASSERT_EQ(start.size(), 1u);
    // The runtime reports "1" only when it asked the app and got a handler back.
    EXPECT_EQ(start[0].field("render-process-handler"), c.appCalls && c.withHandler ? "1" : "0");
    // The first browser-destroyed hook record must report a reference count of "1".
    EXPECT_EQ(recordsOf(result.records, "hook", "browser-destroyed")[0].field("references"), "1");
  }
}

}  // namespace
