/*
 * Checks reference ownership in GRefPtr and the passing of results through out_ptr, using real
 * GLib objects. Finalizations counts the watched objects that have gone, and the tests compare
 * that count before and after the owning pointers leave their scope.
 */
#include "common/glib_ptr.hpp"

#include <gtest/gtest.h>

namespace zirfo {
namespace {

// Counts how many of the watched objects have been finalized.
class Finalizations {
 public:
  // A weak reference does not keep the object alive; its callback raises the counter when the
  // object is disposed of. The callback holds the address of count_, so this counter must outlive
  // each object it watches.
  template <typename T>
  T* watch(T* object) {
    g_object_weak_ref(G_OBJECT(object), [](gpointer count, GObject*) { ++*static_cast<int*>(count); }, &count_);
    return object;
  }
  int count() const { return count_; }

 private:
  int count_ = 0;
};

// Objects of this type start with a floating reference, which the first ref_sink takes over
// instead of adding one.
GInitiallyUnowned* new_floating_object() {
  return G_INITIALLY_UNOWNED(g_object_new(G_TYPE_INITIALLY_UNOWNED, nullptr));
}

TEST(GRefPtr, OwnsOneReferenceFromAdoptOrRefAndSharesItOnCopy) {
  Finalizations finalized;
  GObject* borrowed = finalized.watch(G_OBJECT(g_object_new(G_TYPE_OBJECT, nullptr)));
  {
    const auto adopted = GRefPtr<GObject>::adopt(finalized.watch(G_OBJECT(g_object_new(G_TYPE_OBJECT, nullptr))));
    const auto referenced = GRefPtr<GObject>::ref(borrowed);
    auto copy = adopted;
    EXPECT_EQ(copy.get(), adopted.get());
    // One reference is the test's own, the other belongs to `referenced`.
    EXPECT_EQ(borrowed->ref_count, 2u);
  }
  EXPECT_EQ(finalized.count(), 1);  // the adopted one; the borrowed one still has its owner
  g_object_unref(borrowed);
  EXPECT_EQ(finalized.count(), 2);
}

TEST(GRefPtr, SinksAFloatingReferenceSoAContainerCannotTakeIt) {
  for (const bool adopt : {true, false}) {
    Finalizations finalized;
    GInitiallyUnowned* floating = finalized.watch(new_floating_object());
    {
      const auto held = adopt ? GRefPtr<GInitiallyUnowned>::adopt(floating) : GRefPtr<GInitiallyUnowned>::ref(floating);
      EXPECT_FALSE(g_object_is_floating(held.get())) << adopt;
      // The floating reference itself became the owned one; a count of 2 would leave the object
      // alive after the scope.
      EXPECT_EQ(G_OBJECT(held.get())->ref_count, 1u) << adopt;
      // A container sinks what it is given: it must add a reference of its own, not take ours.
      g_object_unref(g_object_ref_sink(held.get()));
      // Had the reference still been floating, the sink would have claimed it and the unref would
      // have finalized the object.
      EXPECT_EQ(finalized.count(), 0) << adopt;
    }
    EXPECT_EQ(finalized.count(), 1) << adopt;
  }
}

TEST(OutPtr, GivesTheOwnerWhatTheCallStoresAndNothingWhenItStoresNothing) {
  GUniquePtr<GError> error;
  const GUniquePtr<GUri> refused(g_uri_parse("no url", G_URI_FLAGS_NONE, out_ptr(error)));
  EXPECT_FALSE(refused);
  // An assertion, because the next line reads through the pointer.
  ASSERT_TRUE(error);
  EXPECT_TRUE(g_error_matches(error.get(), G_URI_ERROR, G_URI_ERROR_FAILED)) << error->message;

  GUniquePtr<GError> untouched;
  const GUniquePtr<GUri> parsed(g_uri_parse("https://brelto.ch/", G_URI_FLAGS_NONE, out_ptr(untouched)));
  EXPECT_TRUE(parsed);
  // A successful parse stores no error, so the owner stays empty.
  EXPECT_FALSE(untouched);
}

}  // namespace
}  // namespace zirfo
