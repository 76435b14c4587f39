#pragma once

// Lets a test hold the page's motions still: every animation the page starts is paused at
// its beginning until the test plays it, so its keyframes and timing can be read from
// getAnimations() however slow the test is, and a second click can land mid-motion.

#include <webkit2/webkit2.h>

#include <string>

#include "harness.hpp"
#include "webview/webkit_ptr.hpp"

namespace zirfo::test::page_motion {

inline const char* const kHoldScript = R"js(
(() => {
  const animate = Element.prototype.animate;
  window.__motion = {
    hold: true,
    held: [],
    // Plays what is held; later motions are held again while `hold` is set. A motion the page
    // cancelled while it was held stays cancelled: playing it would start it over.
    play() {
      this.held.splice(0).forEach((animation) => {
        if (animation.playState !== 'idle') animation.play();
      });
    },
    release() { this.hold = false; this.play(); },
  };
  Element.prototype.animate = function (...args) {
    const animation = animate.apply(this, args);
    if (window.__motion.hold) {
      animation.pause();
      window.__motion.held.push(animation);
    }
    return animation;
  };
})();
)js";

// Installs the hold in every document and reloads, so the page mounts with its motions held.
inline void hold_from_mount(HostSession& host) {
  WebKitUserContentManager* scripts = webkit_web_view_get_user_content_manager(host.view());
  const GUniquePtr<WebKitUserScript> script(webkit_user_script_new(kHoldScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr,
                                                                   nullptr));
  webkit_user_content_manager_add_script(scripts, script.get());  // takes its own reference
  host.reload();
}

// The animations running on the element a script expression names, as JSON: the animated
// properties of each keyframe, then the duration, delay and easing.
inline std::string motions_of(HostSession& host, const std::string& element) {
  return host.eval("(" + element + R"js().getAnimations().map((animation) => {
      const timing = animation.effect.getTiming();
      return {
        keyframes: animation.effect.getKeyframes().map((frame) => {
          const pose = {};
          for (const property of ['opacity', 'transform']) if (property in frame) pose[property] = frame[property];
          return pose;
        }),
        duration: timing.duration, delay: timing.delay, easing: timing.easing,
      };
    }))js");
}

inline bool wait_until_still(HostSession& host) { return host.wait_for("document.getAnimations().length === 0"); }

}  // namespace zirfo::test::page_motion
