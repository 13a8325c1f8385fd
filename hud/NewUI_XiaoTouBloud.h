#pragma once
// The thief bar: a health bar that follows the thief 0.8 world units above it and empties as the
// player taps the thief. Ten taps catch a thief from a full bar: it stops being tappable and
// leaves through the gate, and a speech bubble shows for a second. The bar closes by itself when
// the thief is gone. The hall hides the bar group while the thief rides the elevator.
//
// The hits are counted, not summed from tenths, so the tenth tap always catches the thief.
//
// Template fields: "tmpMe" (the bar's root), "Bloudsss" (the bar group), "Bloud" (the fill image),
// "ShowQiPao" (the bubble).
#include <cstdint>
#include <optional>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/tween.h"

namespace engine {
class Camera;
class Image;
}
class NPCgo_2D;

class NewUI_XiaoTouBloud : public engine::Component {
 public:
  static constexpr int kHitsToCatch = 10;
  static constexpr float kAbove = 0.8f;

  engine::ObjectRef tmpMe;
  engine::ObjectRef Bloudsss;
  engine::Ref<engine::Image> Bloud;
  engine::ObjectRef ShowQiPao;
  bool CanFlow = false;
  engine::Ref<NPCgo_2D> tmpXiaoTou;

  // A full bar over the thief, following it.
  void ShowMe(NPCgo_2D& XioaTou);
  // Shows or hides the bar group only.
  void CANsHOW(bool canShow);
  // One hit on the thief.
  void DisMe();
  // The caught-thief ending: the bubble for 1 s, then everything hidden and the thief forgotten.
  void CloseMe();
  int hits() const { return hits_; }

 protected:
  void readFields(const engine::TemplateFields& f) override;
  void start() override;
  void update() override;

 private:
  // Starts or stops following the thief; only a following bar steps each frame.
  void follow(bool on);
  // What the bar's place was last worked out from.
  struct Placement {
    const engine::Camera* camera;
    uint32_t thiefMoved;
    uint32_t cameraMoved;
    float lens;  // field of view, or orthographic size
    int width, height;
    bool operator==(const Placement&) const = default;
  };
  int hits_ = 0;
  std::optional<Placement> placed_;
  engine::Ref<engine::Camera> camera_;
  engine::TweenRef closing_;
};
