/*
 * Forwards a JavaScript call from the renderer to the browser process: Execute accepts only
 * JS_COMMUNICATION with one string, puts that string as the single argument of a process message
 * of the same name, and sends it through the browser stored at construction.
 */
#include "zel_v8_handler.h"

#include "include/cef_process_message.h"
#include "include/cef_values.h"

const char kJsCommunication[] = "JS_COMMUNICATION";

ZelV8Handler::ZelV8Handler(CefRefPtr<CefBrowser> browser) : browser_(browser) {}

bool ZelV8Handler::Execute(const CefString& name,
                           CefRefPtr<CefV8Value> /*object*/,
                           const CefV8ValueList& arguments,
                           CefRefPtr<CefV8Value>& /*retval*/,
                           CefString& /*exception*/) {
  // Returning false leaves calls under any other name unhandled here, and no message is sent for
  // them.
  if (name != CefString(kJsCommunication))
    return false;
  // No value is converted to text: only a single string is passed on.
  if (arguments.size() != 1 || !arguments[0] || !arguments[0]->IsString())
    return false;

  CefRefPtr<CefProcessMessage> message = CefProcessMessage::Create(kJsCommunication);
  CefRefPtr<CefListValue> list = message->GetArgumentList();
  list->SetSize(1);
  list->SetString(0, arguments[0]->GetStringValue());
  browser_->SendProcessMessage(PID_BROWSER, message);
  return true;
}
