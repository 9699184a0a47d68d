/*
 * Builds a plain C application object for the renderer whose handler, on each new script context,
 * sets an object named cpp on the global object and a JS_COMMUNICATION function on it. Calls to
 * that function reach bridge_execute, which records the first sixteen into one static record,
 * beside counters for every render hook. Each object the runtime passes a hook is paired with
 * runtime_ref_received and runtime_ref_release, and each one passed onward goes through
 * runtime_ref_hand_over, so references stay balanced. Tests read the record through
 * bridge_observed.
 */
#include "bridge_app.h"

#include "borrowed_string.h"
#include "client_object.h"
#include "runtime_references.h"

#include <wchar.h>

/* Both the property name set on cpp and the function's own name, against which bridge_execute
   compares the name it is called with. */
static const char16 kFunctionName[] = L"JS_COMMUNICATION";
static const char16 kObjectName[] = L"cpp";

/* Static, so every count starts at zero; it accumulates across all contexts and browsers of the
   process. */
static bridge_observations observed;

const bridge_observations* bridge_observed(void) {
  return &observed;
}

/* The length is stored even when the text is too long to copy: a 70-unit string gives text_length
   70 with call->text left as it was. A null string copy leaves text_length at 0. */
static void record_first_argument(bridge_call* call, cef_v8value_t* value) {
  cef_string_userfree_t text;
  call->first_is_string = value->is_string(value);
  if (!call->first_is_string)
    return;
  text = value->get_string_value(value);
  if (!text)
    return;
  call->text_length = text->length;
  if (text->length <= BRIDGE_MAX_TEXT)
    wmemcpy(call->text, text->str, text->length);
  /* The userfree copy belongs to this function once returned, so it is freed here after copying. */
  cef_string_userfree_utf16_free(text);
}

static int CEF_CALLBACK bridge_execute(cef_v8handler_t* self,
                                       const cef_string_t* name,
                                       cef_v8value_t* object,
                                       size_t arguments_count,
                                       cef_v8value_t* const* arguments,
                                       cef_v8value_t** retval,
                                       cef_string_t* exception) {
  cef_string_t expected_name = {NULL, 0, NULL};
  bridge_call* call = NULL;
  size_t i;
  (void)self;
  (void)retval;
  (void)exception;
  /* Every value passed in is marked received here and released at the end, whatever path the call
     takes. */
  runtime_ref_received(object);
  for (i = 0; i < arguments_count; ++i)
    runtime_ref_received(arguments[i]);

  /* Calls past the sixteenth still raise call_count but have no slot: the seventeenth makes
     call_count 17 with call null, so it returns 0. */
  if (observed.call_count < BRIDGE_MAX_CALLS)
    call = &observed.calls[observed.call_count];
  ++observed.call_count;
  if (call) {
    /* A copy made by the runtime's allocator, freed by it again. */
    cef_string_utf16_set(kFunctionName, wcslen(kFunctionName), &expected_name, 1);
    /* The expected name is copied into a runtime-owned string because the comparison takes two
       string structs. */
    call->name_matches = cef_string_utf16_cmp(name, &expected_name) == 0;
    cef_string_utf16_clear(&expected_name);
    call->argument_count = arguments_count;
    if (arguments_count > 0)
      record_first_argument(call, arguments[0]);
  }

  runtime_ref_release(object);
  for (i = 0; i < arguments_count; ++i)
    runtime_ref_release(arguments[i]);
  /* Nonzero only for a recorded call named JS_COMMUNICATION with exactly one argument, a string;
     retval is never set. */
  return call && call->name_matches && arguments_count == 1 && call->first_is_string;
}

static cef_v8handler_t* bridge_handler_create(void) {
  /* No destroy hook is given: the handler holds nothing beyond its own struct. */
  cef_v8handler_t* handler = (cef_v8handler_t*)client_object_create(sizeof(cef_v8handler_t), NULL);
  handler->execute = bridge_execute;
  return handler;
}

static void set_property(cef_v8value_t* target, const char16* key, cef_v8value_t* value) {
  /* The key is borrowed, not copied, since it only has to last for the set_value_bykey call. */
  const cef_string_t key_string = borrowed_string(key);
  /* The caller's reference to value is handed over to the runtime here; properties_set counts only
     calls that report success. */
  if (target->set_value_bykey(target, &key_string, runtime_ref_hand_over(value),
                              V8_PROPERTY_ATTRIBUTE_NONE))
    ++observed.properties_set;
}

static void CEF_CALLBACK on_context_created(cef_render_process_handler_t* self,
                                            cef_browser_t* browser,
                                            cef_frame_t* frame,
                                            cef_v8context_t* context) {
  cef_string_t function_name = {NULL, 0, NULL};
  cef_v8value_t* global;
  cef_v8value_t* function;
  cef_v8value_t* object;
  (void)self;
  runtime_ref_received(browser);
  runtime_ref_received(frame);
  runtime_ref_received(context);
  ++observed.contexts_created;

  /* get_global hands back a reference, so it goes through the same received and release pairing as
     the arguments. */
  global = (cef_v8value_t*)runtime_ref_received(context->get_global(context));
  cef_string_utf16_set(kFunctionName, wcslen(kFunctionName), &function_name, 1);
  /* The new handler's only reference goes to the function. */
  function = (cef_v8value_t*)runtime_ref_received(
      cef_v8value_create_function(&function_name, bridge_handler_create()));
  /* The name is cleared right after the function is created, since it is only needed for that
     call. */
  cef_string_utf16_clear(&function_name);
  object = (cef_v8value_t*)runtime_ref_received(cef_v8value_create_object(NULL));

  if (global && object) {
    /* set_property hands one reference of object to global, so an extra one is taken first: object
       is still needed below and released at the end. */
    runtime_ref_add(object);
    set_property(global, kObjectName, object);
  }
  if (object && function) {
    set_property(object, kFunctionName, function);
    /* Its reference now belongs to object's property, so clearing the pointer keeps the release
       below from giving it back a second time; when object is null, function keeps its reference
       and that release drops it. */
    function = NULL;
  }

  /* Releases run in reverse order of receipt. */
  runtime_ref_release(function);
  runtime_ref_release(object);
  runtime_ref_release(global);
  runtime_ref_release(context);
  runtime_ref_release(frame);
  runtime_ref_release(browser);
}

static void CEF_CALLBACK on_context_released(cef_render_process_handler_t* self,
                                             cef_browser_t* browser,
                                             cef_frame_t* frame,
                                             cef_v8context_t* context) {
  (void)self;
  ++observed.contexts_released;
  /* Nothing is kept past the hook, so each argument is released right after it is marked received. */
  runtime_ref_release(runtime_ref_received(browser));
  runtime_ref_release(runtime_ref_received(frame));
  runtime_ref_release(runtime_ref_received(context));
}

static void CEF_CALLBACK on_render_thread_created(cef_render_process_handler_t* self,
                                                  cef_list_value_t* extra_info) {
  (void)self;
  ++observed.render_threads_created;
  runtime_ref_release(runtime_ref_received(extra_info));
}

static void CEF_CALLBACK on_browser_created(cef_render_process_handler_t* self,
                                            cef_browser_t* browser) {
  (void)self;
  ++observed.browsers_created;
  runtime_ref_release(runtime_ref_received(browser));
}

static void CEF_CALLBACK on_browser_destroyed(cef_render_process_handler_t* self,
                                              cef_browser_t* browser) {
  (void)self;
  ++observed.browsers_destroyed;
  runtime_ref_release(runtime_ref_received(browser));
}

/* The hooks left null are missing members that the runtime must skip. */
static cef_render_process_handler_t* render_process_handler_create(void) {
  cef_render_process_handler_t* handler = (cef_render_process_handler_t*)client_object_create(
      sizeof(cef_render_process_handler_t), NULL);
  handler->on_render_thread_created = on_render_thread_created;
  handler->on_browser_created = on_browser_created;
  handler->on_browser_destroyed = on_browser_destroyed;
  handler->on_context_created = on_context_created;
  handler->on_context_released = on_context_released;
  return handler;
}

/* Because cef is the first member, the cef_app_t* the runtime passes back has the same address as
   the bridge_app and can be cast to it. */
typedef struct bridge_app {
  cef_app_t cef; /* first: the runtime sees only this */
  cef_render_process_handler_t* handler;
} bridge_app;

static cef_render_process_handler_t* CEF_CALLBACK get_render_process_handler(cef_app_t* self) {
  cef_render_process_handler_t* handler = ((bridge_app*)self)->handler;
  /* The caller gets its own reference; the app keeps the one it took at creation. */
  handler->base.add_ref(&handler->base);
  return handler;
}

/* Runs when the app's last reference goes and gives back the app's reference to the handler. */
static void destroy_app(cef_base_t* self) {
  cef_render_process_handler_t* handler = ((bridge_app*)self)->handler;
  handler->base.release(&handler->base);
}

cef_app_t* bridge_app_create(void) {
  bridge_app* app = (bridge_app*)client_object_create(sizeof(bridge_app), destroy_app);
  /* The runtime knows only cef_app_t; our own fields lie past its size. */
  app->cef.base.size = sizeof(cef_app_t);
  app->cef.get_render_process_handler = get_render_process_handler;
  /* The handler's first reference belongs to the app and is given back in destroy_app. */
  app->handler = render_process_handler_create();
  return &app->cef;
}
