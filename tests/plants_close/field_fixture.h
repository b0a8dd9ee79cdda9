#pragma once
// A small field for the close-range plants: the shipped content, a game manager and
// (where a test asks) a battle UI manager, plants made from their shipped templates
// and enemies built in code, both registered in their row lists directly.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battlefield/battle_ui.h"
#include "battlefield/pickups.h"
#include "core/game_manager.h"
#include "core/unit_record.h"
#include "platform/armature.h"
#include "platform/content.h"
#include "platform/world.h"

namespace lb::test {

// Records every damage message its object receives.
class 植物测试钩子 : public Component {
  LB_COMPONENT(植物测试钩子)
 public:
  struct 命中 {
    float 伤害值;
    伤害_攻击类型 攻击类型;
    伤害_属性类型 属性类型;
    伤害_弹药类型 弹药类型;
    bool 穿透;
  };
  std::vector<命中> 命中记录;
  int 防具命中 = 0;
  static void reflect(TypeBuilder& b) {
    b.receiver("事件响应_伤害", &植物测试钩子::事件响应_伤害);
    b.receiver("事件响应_防具伤害", &植物测试钩子::事件响应_防具伤害);
  }
  void 事件响应_伤害(float d, 伤害_攻击类型 at, 伤害_属性类型 pa, 伤害_弹药类型 am, bool p, ObjectRef) {
    命中记录.push_back({d, at, pa, am, p});
  }
  void 事件响应_防具伤害(float, 伤害_攻击类型, 伤害_属性类型, 伤害_弹药类型, ObjectRef) { ++防具命中; }
};

inline const std::shared_ptr<const Content>& 场上内容() {
  static std::shared_ptr<const Content> c = Content::load(Content::default_dir());
  return c;
}

class 场上夹具 : public ::testing::Test {
 protected:
  static constexpr float dt = 1.0f / 60.0f;
  std::unique_ptr<World> w;
  Mannger_游戏管理器* gm = nullptr;
  Mannger_UI管理器* ui = nullptr;

  // Tables of cases call it again for a fresh field per case.
  void SetUp() override {
    w.reset();
    ui = nullptr;
    WorldOptions o;
    o.content = 场上内容();
    o.seed = 7;
    o.frame_dt = dt;
    w = std::make_unique<World>(o);
    gm = w->create("游戏管理器")->add_component<Mannger_游戏管理器>();
    gm->游戏属性_游戏速度 = 1;
  }
  void TearDown() override { w.reset(); }

  Mannger_UI管理器& 界面() {
    if (!ui) ui = w->create("UI管理器")->add_component<Mannger_UI管理器>();
    return *ui;
  }

  // A unit from its shipped template at (x, y), registered in row `行`.
  Data_单位主属性* 放(const std::string& tpl, float x, int 行, float y = 0) {
    Object* o = w->instantiate(tpl, Vec3(x, y, 0));
    if (!o) return nullptr;
    auto* d = o->get<Data_单位主属性>();
    d->判断_行 = 行;
    gm->单位集_添加(行, d);
    return d;
  }
  template <class T>
  T* 行为(Data_单位主属性* d) {
    return d ? d->object().get<T>() : nullptr;
  }

  // An enemy (or, with 阵营 1, an ally) made in code, with a hook that records its hits.
  Data_单位主属性* 敌人(float x, int 行, float hp = 1000, int 阵营 = 2, float y = 0) {
    Object* o = w->create("敌人");
    o->set_tag("单位");
    o->transform().set_position({x, y, 0});
    auto* d = o->add_component<Data_单位主属性>();
    o->add_component<植物测试钩子>();
    d->生命值_上限值 = d->生命值_当前值 = hp;
    d->设置阵营(阵营);
    d->判断_前进方向 = 阵营 == 1 ? 1 : -1;
    d->判断_行 = 行;
    gm->单位集_添加(行, d);
    return d;
  }
  static const std::vector<植物测试钩子::命中>& 命中(Data_单位主属性* d) {
    return d->object().get<植物测试钩子>()->命中记录;
  }

  // Suns made since the last call, in the order they appeared, with where they appeared.
  struct 新阳光 {
    int 值;
    int 阵营;
    Vec3 位置;
    float 尺寸;
  };
  std::vector<新阳光> 收阳光() {
    std::vector<新阳光> out;
    for (auto* s : w->find_components<Data_阳光>()) {
      if (s->从天而降) continue;  // sky sun is the battle UI manager's
      bool seen = false;
      for (auto& r : 已见_) seen = seen || r.get() == s;
      if (seen) continue;
      已见_.push_back(Ref<Data_阳光>(s));
      out.push_back({s->阳光值, s->阵营, s->transform().position(), s->transform().local_scale().x});
    }
    return out;
  }
  // Runs frames, collecting every sun that appears.
  std::vector<新阳光> 跑(int frames) {
    std::vector<新阳光> all;
    for (int i = 0; i < frames; ++i) {
      w->step();
      for (auto& s : 收阳光()) all.push_back(s);
    }
    return all;
  }
  int 秒(float s) const { return static_cast<int>(s / dt + 0.5f); }
  // Runs frames until the condition holds, at most for the seconds given; whether it held.
  bool 直到(const std::function<bool()>& 成立, float 秒数) {
    for (int i = 0; i < 秒(秒数); ++i) {
      if (成立()) return true;
      w->step();
    }
    return 成立();
  }

 private:
  std::vector<Ref<Data_阳光>> 已见_;
};

}  // namespace lb::test
