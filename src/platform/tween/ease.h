#pragma once

namespace quorlen {

// `Unset` stands for the default, `OutQuad`.
enum class Ease {
  Unset,
  Linear,
  // clang-format off
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
  // clang-format on
};

// The part of the way that is covered at the part `t` of the time.
float Eased(Ease ease, float t);

}  // namespace quorlen
