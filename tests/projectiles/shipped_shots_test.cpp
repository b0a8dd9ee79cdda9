// The shipped shot and effect templates: every shot ends through its own death (so no
// shot can be left on the field for want of a clip or event), every status visual
// follows its unit, and the shipped pea becomes the shipped fire pea at a torchwood.
#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "core/unit_record.h"
#include "effects/status_visual.h"
#include "platform/armature.h"
#include "platform/content.h"
#include "platform/physics.h"
#include "platform/world.h"
#include "projectiles/fire_shots.h"
#include "projectiles/projectile_record.h"
#include "shipped_content.h"

namespace lb {
namespace {

// Gathers the shipped JSON into one Content and calls finish after the last addition. The result
// is shared, so a test must not change it.
std::shared_ptr<Content> 射弹内容() {
  auto c = Content::empty();
  c->add_layers_json("layers.json", 读内容("layers.json"));
  c->add_pictures_json("pictures/projectiles.json", 读内容("pictures/projectiles.json"));
  c->add_sounds_json("sounds/projectiles.json", 读内容("sounds/projectiles.json"));
  c->add_armature_json("armatures/pea_shot.json", 读内容("armatures/pea_shot.json"));
  c->add_templates_json("templates/projectiles.json", 读内容("templates/projectiles.json"));
  加载射弹内容(*c);
  c->finish();
  return c;
}

class 出厂射弹 : public ::testing::Test {
 protected:
  std::unique_ptr<World> w;
  void SetUp() override {
    // Built by the first SetUp and kept, so calling SetUp again inside a loop makes a new World
    // without reading the files again.
    static auto c = 射弹内容();
    WorldOptions o;
    o.content = c;
    o.seed = 9;
    w = std::make_unique<World>(o);
    w->create("游戏管理器")->add_component<Mannger_游戏管理器>();
  }
  std::vector<std::string> 名(const std::string& prefix) const {
    std::vector<std::string> out;
    // rfind with position 0 can match at the start alone, which makes this a case-sensitive prefix
    // test.
    for (auto& n : w->content().template_names())
      if (n.rfind(prefix, 0) == 0) out.push_back(n);
    return out;
  }
};

TEST_F(出厂射弹, EveryShotEndsThroughItsOwnDeath) {
  const auto names = 名("BT_子弹_");
  // Without this floor an empty or shortened name list would let the loop below pass while
  // checking little or nothing.
  ASSERT_GE(names.size(), 35u);
  for (const std::string& n : names) {
    SCOPED_TRACE(n);
    // A fresh world per template keeps one shot's leftovers out of the next case. Pointers into
    // the previous world dangle from here on.
    SetUp();
    Data_子弹主属性* s = 子弹_创建(*w, TemplateRef{n, w->content().find_template(n)}, Vec3(0, 0, 0));
    ASSERT_NE(s, nullptr);
    s->判断_阵营 = 1;
    s->判断_高度 = 1;
    s->生命值_当前值 = 0;  // spent at once
    // The raw pointer s must not be used once the shot is destroyed; the Ref turns false instead.
    const Ref<Data_子弹主属性> r(s);
    w->run_frames(90);
    EXPECT_FALSE(r);
  }
}

TEST_F(出厂射弹, EveryStatusVisualFollowsItsUnitWhileItsTimerRuns) {
  std::vector<std::string> names = 名("TX_");
  // Added by hand because its prefix is spelled Tx_, which the search for TX_ does not match.
  names.push_back("Tx_特效_毒蝎草Buff");
  int visuals = 0;
  for (const std::string& n : names) {
    SetUp();
    // Only the status visuals among the effects.
    Object* probe = w->instantiate(n, Vec3(0, 0, 0));
    auto* v = probe ? probe->get<TX_状态特效>() : nullptr;
    if (!v) continue;
    SCOPED_TRACE(n);
    ++visuals;
    Object* u = w->create("单位");
    u->transform().set_position({2, 1, 0});
    auto* d = u->add_component<Data_单位主属性>();
    d->生命值_当前值 = 100;  // healthy: a poisoned unit at 0 would burst
    // 计时 is a pointer to member that picks the timer in the unit record this visual watches, so
    // one line serves the different visuals.
    d->*(v->设置().计时) = 1;
    状态特效_设置跟随(probe, *d, 1.5f);
    const ObjectRef alive = probe->ref();
    w->run_frames(5);
    ASSERT_TRUE(alive);
    // The unit stands at y = 1 and the follow height is 1.5, hence 2.5.
    EXPECT_NEAR(probe->transform().position().y, 2.5f, 1e-5f);
    EXPECT_FALSE(v->object().get_in_children<Armature>()->current().empty()) << "its clip plays";
    d->*(v->设置().计时) = 0;
    const ObjectRef r = probe->ref();
    w->run_frames(2);
    EXPECT_FALSE(r);
  }
  EXPECT_EQ(visuals, 23) << "the 22 members and the toxin visual the record loads by name";
}

TEST_F(出厂射弹, ThePeaBecomesTheFirePeaAtATorchwood) {
  Object* t = w->create("火炬树桩");
  t->set_layer(w->layer("单位"));
  t->transform().set_position({1.5f, 0, 0});
  auto* d = t->add_component<Data_单位主属性>();
  d->设置阵营(1);
  d->生命值_当前值 = 100;
  d->特性_点燃豌豆 = true;
  auto* c = t->add_component<BoxCollider>();
  c->size = {0.6f, 1};
  c->offset = {0, 0.5f};
  c->body = true;
  Data_子弹主属性* s = 子弹_创建(*w, TemplateRef{"BT_子弹_豌豆射手", w->content().find_template("BT_子弹_豌豆射手")},
                                Vec3(0, 0, 0));
  s->判断_阵营 = 1;
  s->生命值_上限值 = s->生命值_当前值 = 1;
  s->移动_方向 = {1, 0};
  s->移动_移动速度 = 12;
  s->碰撞_碰撞箱上位置 = 0;
  // 20 frames are a third of a second, or 4 units at speed 12, well past the torchwood's box from
  // 1.2 to 1.8.
  w->run_frames(20);
  auto fire = w->find_components<BAI_火焰豌豆子弹ai>();
  // Exactly one: the overlap with the torchwood lasts several steps but must convert the pea once.
  ASSERT_EQ(fire.size(), 1u);
  EXPECT_FLOAT_EQ(fire[0]->溅射伤害, 20);
  EXPECT_EQ(fire[0]->骨架()->current(), "hzd_stand");
}

}  // namespace
}  // namespace lb
