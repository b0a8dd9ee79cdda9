// A tiny component for the fixture scene that headless runs and determinism
// checks use until the game's own scenes exist: it wanders on the seeded random source.
#include "platform/physics.h"
#include "platform/world.h"

namespace lb::app {

class Wanderer : public Component {
  LB_COMPONENT(Wanderer)
 public:
  float speed = 1;
  int touches = 0;
  static void reflect(TypeBuilder& b) {
    b.field("speed", &Wanderer::speed).field("touches", &Wanderer::touches);
    b.method("bump_speed", &Wanderer::bump_speed);
  }
  void bump_speed() { speed += 1; }
  void on_frame() override {
    float dx = world().random().range(-1.0f, 1.0f) * speed * world().dt();
    float dy = world().random().range(-1.0f, 1.0f) * speed * world().dt();
    transform().translate({dx, dy, 0});
  }
  void on_trigger_enter(BoxCollider&) override { ++touches; }
};
LB_REGISTER(Wanderer)

}  // namespace lb::app
