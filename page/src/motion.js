// The page's motions, run with the Web Animations API whatever the system's reduced-motion
// preference says. Each motion ends by writing its final pose into the element's inline
// style and dropping the animation, so nothing keeps a stacking context or a compositing
// layer alive once the page is at rest.
import { useLayoutEffect } from "preact/hooks";

export const EASE_OUT = "cubic-bezier(0, 0, 0.58, 1)";

// Animates `element` through `keyframes`, then leaves it at `rest` (inline style).
export function animateToRest(element, keyframes, timing, rest) {
  const animation = element.animate(keyframes, { easing: EASE_OUT, fill: "forwards", ...timing });
  animation.finished.then(
    () => {
      Object.assign(element.style, rest);
      animation.cancel();
    },
    () => {}, // cancelled by a later motion of the same element, which sets its own rest
  );
  return animation;
}

// Sets an element's first pose before the first frame is painted, then runs its motion once.
export function useEntrance(ref, from, keyframes, timing, rest) {
  useLayoutEffect(() => {
    const element = ref.current;
    Object.assign(element.style, from);
    animateToRest(element, keyframes, timing, rest);
  }, []);
}

const RISEN = { opacity: "1", transform: "none" };

// The card rises 20 px into place while it fades in.
export function useRiseIn(ref) {
  useEntrance(
    ref,
    { opacity: "0", transform: "translateY(20px)" },
    [
      { opacity: 0, transform: "translateY(20px)" },
      { opacity: 1, transform: "translateY(0px)" },
    ],
    { duration: 500 },
    RISEN,
  );
}

// The version line fades in after the card has started to rise.
export function useFadeIn(ref) {
  useEntrance(ref, { opacity: "0" }, [{ opacity: 0 }, { opacity: 1 }], { duration: 500, delay: 300 }, { opacity: "1" });
}
