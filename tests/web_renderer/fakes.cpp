/*
 * Test doubles for the renderer bridge. units copies a CefString element by element into UTF-16
 * code units. RecordingBrowser::SendProcessMessage keeps a copy of each message's name, argument
 * types and string values in sent, and always reports success. ProbeHandler::Execute picks its
 * answer by function name.
 */
#include "fakes.h"

std::u16string units(const CefString& text) {
  std::u16string out;
  for (size_t i = 0; i < text.length(); ++i)
    out.push_back(static_cast<char16_t>(text.c_str()[i]));
  return out;
}

bool RecordingBrowser::SendProcessMessage(CefProcessId target,
                                          CefRefPtr<CefProcessMessage> message) {
  SentMessage copy{target, units(message->GetName()), 0, {}, {}};
  CefRefPtr<CefListValue> list = message->GetArgumentList();
  copy.size = list->GetSize();
  for (size_t i = 0; i < copy.size; ++i) {
    copy.types.push_back(list->GetType(static_cast<int>(i)));
    // GetString is called for every argument, whatever its type.
    copy.strings.push_back(units(list->GetString(static_cast<int>(i))));
  }
  sent.push_back(copy);
  return true;
}

bool ProbeHandler::Execute(const CefString& name,
                           CefRefPtr<CefV8Value>,
                           const CefV8ValueList&,
                           CefRefPtr<CefV8Value>& retval,
                           CefString& exception) {
  if (name == CefString("fail")) {
    exception = "boom 中文";
    return true;
  }
  if (name == CefString("answer")) {
    retval = CefV8Value::CreateString("forty-two");
    return true;
  }
  // "silent" is handled with nothing set; any other name returns false, meaning not handled.
  return name == CefString("silent");
}
