#pragma once

#include <webkit2/webkit2.h>

#include "common/glib_ptr.hpp"

// How the toolkit's own non-GObject types are freed, for GUniquePtr (common/glib_ptr.hpp).
namespace zirfo {

template <>
struct GDeleter<WebKitUserScript> {
  void operator()(WebKitUserScript* script) const { webkit_user_script_unref(script); }
};
template <>
struct GDeleter<WebKitUserContentFilter> {
  void operator()(WebKitUserContentFilter* filter) const { webkit_user_content_filter_unref(filter); }
};
template <>
struct GDeleter<GdkEvent> {
  void operator()(GdkEvent* event) const { gdk_event_free(event); }
};

}  // namespace zirfo
