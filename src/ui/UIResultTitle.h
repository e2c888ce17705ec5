#pragma once
// A result screen's title: plays a motion, a colour sequence and an optional pop, and reports
// once when all of them have finished. Waiting for the pop keeps the result's button from
// coming in over a title still growing.
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "motion/RepetitiveAffectedObjectTransform.h"
#include "motion/SimpleAnim.h"
#include "ui/UIGraphicColorChanger.h"

class UIResultTitle : public engine::Behaviour {
 public:
  // Authored; neither sequence may loop, or the end never comes.
  engine::Ref<RepetitiveAffectedObjectTransform> _repetitiveAffectedObjectTransform;
  engine::Ref<UIGraphicColorChanger> _uiGraphicColorChanger;
  // Optional pop-in, played from its default clip with the others and waited for like them.
  engine::Ref<SimpleAnim> _popAnim;

  bool _isShow = false;
  bool _isEnd = false;
  engine::Event<> EndEvent;

  void Init();
  void Show();

  void Update() override;
};
