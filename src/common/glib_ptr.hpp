#pragma once

#include <brotli/decode.h>
#include <glib-object.h>

#include <memory>
#include <utility>

namespace zirfo {

// A strong reference to a GObject. Construction says how the reference was obtained:
// adopt() takes over a reference the caller already owns ("transfer full"),
// ref() takes a new one on a borrowed pointer ("transfer none").
template <typename T>
class GObjectPtr {
 public:
  GObjectPtr() = default;
  static GObjectPtr adopt(T* owned) { return GObjectPtr(owned); }
  static GObjectPtr ref(T* borrowed) {
    if (borrowed) g_object_ref(borrowed);
    return GObjectPtr(borrowed);
  }

  GObjectPtr(const GObjectPtr& other) : ptr_(other.ptr_) {
    if (ptr_) g_object_ref(ptr_);
  }
  GObjectPtr(GObjectPtr&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
  GObjectPtr& operator=(GObjectPtr other) noexcept {
    std::swap(ptr_, other.ptr_);
    return *this;
  }
  ~GObjectPtr() {
    if (ptr_) g_object_unref(ptr_);
  }

  T* get() const { return ptr_; }
  T* operator->() const { return ptr_; }
  explicit operator bool() const { return ptr_ != nullptr; }
  // Hands the reference to a callee that takes ownership ("transfer full").
  T* release() { return std::exchange(ptr_, nullptr); }

 private:
  explicit GObjectPtr(T* ptr) : ptr_(ptr) {}
  T* ptr_ = nullptr;
};

// Owners for the plain C types of GLib, one deleter per type.
struct GFreeDeleter {
  void operator()(void* p) const { g_free(p); }
};
struct GErrorDeleter {
  void operator()(GError* e) const { g_error_free(e); }
};
struct GBytesDeleter {
  void operator()(GBytes* b) const { g_bytes_unref(b); }
};
struct GUriDeleter {
  void operator()(GUri* u) const { g_uri_unref(u); }
};

// Not GLib, but owned the same way: the Brotli decoder of one decompression.
struct BrotliDecoderDeleter {
  void operator()(BrotliDecoderState* d) const { BrotliDecoderDestroyInstance(d); }
};

using GCharPtr = std::unique_ptr<gchar, GFreeDeleter>;
using GErrorPtr = std::unique_ptr<GError, GErrorDeleter>;
using GBytesPtr = std::unique_ptr<GBytes, GBytesDeleter>;
using GUriPtr = std::unique_ptr<GUri, GUriDeleter>;
using BrotliDecoderPtr = std::unique_ptr<BrotliDecoderState, BrotliDecoderDeleter>;

}  // namespace zirfo
