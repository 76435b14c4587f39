#pragma once

#include <glib-object.h>

#include <memory>
#include <utility>

// The two owners of C library objects, so that no bare g_free()/g_object_unref() sits in
// logic: GUniquePtr<T> for a value with one owner, GRefPtr<T> for a reference-counted GObject.
// Where a call hands over ownership, say so at the call (`// transfer full`).
namespace zirfo {

// Frees a value with `free_function`.
template <auto free_function>
struct FreedBy {
  template <typename T>
  void operator()(T* value) const {
    free_function(value);
  }
};

// How a C type is freed: one specialisation per type. A type without one does not compile.
// Types of the toolkit specialise it where the toolkit is used (webview/webkit_ptr.hpp).
template <typename T>
struct GDeleter;
template <>
struct GDeleter<char> : FreedBy<g_free> {};
template <>
struct GDeleter<GError> : FreedBy<g_error_free> {};
template <>
struct GDeleter<GBytes> : FreedBy<g_bytes_unref> {};
template <>
struct GDeleter<GVariant> : FreedBy<g_variant_unref> {};
template <>
struct GDeleter<GUri> : FreedBy<g_uri_unref> {};
template <>
struct GDeleter<GChecksum> : FreedBy<g_checksum_free> {};
template <>
struct GDeleter<GMainContext> : FreedBy<g_main_context_unref> {};
template <>
struct GDeleter<GMainLoop> : FreedBy<g_main_loop_unref> {};
template <>
struct GDeleter<GHashTable> : FreedBy<g_hash_table_unref> {};
template <>
struct GDeleter<GKeyFile> : FreedBy<g_key_file_unref> {};
template <>
struct GDeleter<GDateTime> : FreedBy<g_date_time_unref> {};
template <>
struct GDeleter<GMarkupParseContext> : FreedBy<g_markup_parse_context_unref> {};
// A list whose cells are the caller's and whose data are not ("transfer container").
template <>
struct GDeleter<GList> : FreedBy<g_list_free> {};
// A thread pool stops as its owner goes: the tasks running finish, the queued ones are dropped.
template <>
struct GDeleter<GThreadPool> {
  void operator()(GThreadPool* pool) const { g_thread_pool_free(pool, TRUE, TRUE); }
};
// A NULL-terminated string vector (GStrv) with its strings: GUniquePtr<char*>.
template <>
struct GDeleter<char*> : FreedBy<g_strfreev> {};

// The one owner of a GLib value: `GUniquePtr<char> text(g_strdup(...));  // transfer full`.
template <typename T>
using GUniquePtr = std::unique_ptr<T, GDeleter<T>>;

// Hands a GUniquePtr to a C out-parameter and lets it own what the call stores there, when
// the call's full expression ends:
//   GUniquePtr<GError> error;
//   if (!g_spawn_async(..., out_ptr(error))) report(error->message);
template <typename T>
class OutPtr {
 public:
  explicit OutPtr(GUniquePtr<T>& owner) : owner_(owner) {}
  ~OutPtr() { owner_.reset(stored_); }
  OutPtr(const OutPtr&) = delete;
  OutPtr& operator=(const OutPtr&) = delete;

  operator T**() && { return &stored_; }

 private:
  GUniquePtr<T>& owner_;
  T* stored_ = nullptr;  // GLib requires an error out-parameter to start out empty
};

template <typename T>
OutPtr<T> out_ptr(GUniquePtr<T>& owner) {
  return OutPtr<T>(owner);
}

// A strong reference to a GObject. Construction says how the reference was obtained:
// adopt() takes over a reference the caller already owns ("transfer full"), ref() takes a
// new one on a borrowed pointer ("transfer none"). Both sink a floating reference, so the
// pointer always owns a full one that a container taking the object cannot steal.
template <typename T>
class GRefPtr {
 public:
  GRefPtr() = default;
  static GRefPtr adopt(T* owned) {
    if (owned && g_object_is_floating(owned)) g_object_ref_sink(owned);  // floating -> ours
    return GRefPtr(owned);
  }
  static GRefPtr ref(T* borrowed) {
    if (borrowed) g_object_ref_sink(borrowed);
    return GRefPtr(borrowed);
  }

  GRefPtr(const GRefPtr& other) : ptr_(other.ptr_) {
    if (ptr_) g_object_ref(ptr_);
  }
  GRefPtr(GRefPtr&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
  GRefPtr& operator=(GRefPtr other) noexcept {
    std::swap(ptr_, other.ptr_);
    return *this;
  }
  ~GRefPtr() {
    if (ptr_) g_object_unref(ptr_);
  }

  T* get() const { return ptr_; }
  T* operator->() const { return ptr_; }
  explicit operator bool() const { return ptr_ != nullptr; }
  // Hands the reference to a callee that takes ownership ("transfer full").
  T* release() { return std::exchange(ptr_, nullptr); }

 private:
  explicit GRefPtr(T* ptr) : ptr_(ptr) {}
  T* ptr_ = nullptr;
};

}  // namespace zirfo
