#pragma once

#include <webkit2/webkit2.h>

#include "common/glib_ptr.hpp"

// How the toolkit's own non-GObject types are freed, for GUniquePtr (common/glib_ptr.hpp).
namespace zirfo {

template <>
struct GDeleter<WebKitUserScript> : FreedBy<webkit_user_script_unref> {};
template <>
struct GDeleter<WebKitUserContentFilter> : FreedBy<webkit_user_content_filter_unref> {};
template <>
struct GDeleter<GdkEvent> : FreedBy<gdk_event_free> {};
// An array of keys, as gdk_keymap_get_entries_for_keyval() hands it out.
template <>
struct GDeleter<GdkKeymapKey> : FreedBy<g_free> {};
template <>
struct GDeleter<GtkTargetList> : FreedBy<gtk_target_list_unref> {};
template <>
struct GDeleter<cairo_surface_t> : FreedBy<cairo_surface_destroy> {};
template <>
struct GDeleter<PangoAttrList> : FreedBy<pango_attr_list_unref> {};

}  // namespace zirfo
