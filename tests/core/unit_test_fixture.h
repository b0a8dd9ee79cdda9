#pragma once
// A small battle for the unit record's tests: a headless world with a game manager,
// a stand-in battle UI manager and unit objects built in code.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/battle_link.h"
#include "core/game_manager.h"
#include "core/output.h"
#include "core/unit_record.h"
#include "platform/content.h"
#include "platform/physics.h"
#include "platform/world.h"

namespace lb::test {

// Records every damage message its object receives and counts revenge shots.
class 测试钩子 : public Component {
  LB_COMPONENT(测试钩子)
 public:
  struct 命中 {
    float 伤害值;
    伤害_攻击类型 攻击类型;
    伤害_属性类型 属性类型;
    伤害_弹药类型 弹药类型;
    bool 穿透;
    ObjectRef 攻击者;
  };
  std::vector<命中> 命中记录;
  int 复仇次数 = 0;
  std::function<void()> 复仇回调;
  static void reflect(TypeBuilder& b);
  void 事件响应_伤害(float d, 伤害_攻击类型 at, 伤害_属性类型 pa, 伤害_弹药类型 am, bool p, ObjectRef x) {
    命中记录.push_back({d, at, pa, am, p, x});
  }
  void 复仇菇攻击() {
    ++复仇次数;
    if (复仇回调) 复仇回调();
  }
};

// A shot's record as far as the damage receiver reads it.
class 测试子弹记录 : public Component {
  LB_COMPONENT(测试子弹记录)
 public:
  bool 特性_双倍抗性 = false;
  static void reflect(TypeBuilder& b);
};

// A status visual: remembers whom it was told to follow.
class 测试状态特效 : public Component {
  LB_COMPONENT(测试状态特效)
 public:
  Ref<Data_单位主属性> 跟随;
  float 高度 = -1;
  static void reflect(TypeBuilder& b);
  void 设置跟随(ObjectRef u, float h) {
    跟随 = Ref<Data_单位主属性>(u ? u->get<Data_单位主属性>() : nullptr);
    高度 = h;
  }
};

// Owns the stand-in battle UI manager's registration.
class 测试所有者 : public Component {
  LB_COMPONENT(测试所有者)
 public:
  static void reflect(TypeBuilder&) {}
};

struct 假战斗 : 战斗接口 {
  std::string 标签;
  bool 冰花 = false;
  int 阳光[3] = {0, 0, 0};
  bool 大锅_[3] = {false, false, false};
  bool 保险_[3] = {false, false, false};
  std::vector<卡槽视图> 卡[3];

  std::string 挑战关卡标签() const override { return 标签; }
  bool 状态_冰花() const override { return 冰花; }
  void 资源_增加(int c, int n) override { 阳光[c] += n; }
  bool 大锅(int c) const override { return 大锅_[c]; }
  bool Z科技保险公司(int c) const override { return 保险_[c]; }
  std::vector<卡槽视图> 卡牌框集(int c) override { return 卡[c]; }
};

// The templates the record creates by name, each a plain object that can be counted.
inline Json 基础模板() {
  return Json::parse(R"({
    "Obj_普通僵尸": {"tag": "单位", "components": {"Data_单位主属性": {"标签": "普通僵尸", "生命值_当前值": 10}}},
    "Obj_普通小鬼": {"tag": "单位", "components": {"Data_单位主属性": {"标签": "普通小鬼", "生命值_当前值": 5}}},
    "Obj_小喷菇": {"tag": "单位", "components": {"Data_单位主属性": {"标签": "小喷菇", "生命值_当前值": 3}}},
    "Obj_霸王蕉": {"components": {"Data_单位主属性": {"标签": "霸王蕉"}}},
    "Obj_豌豆射手": {"components": {"Data_单位主属性": {"标签": "豌豆射手"}}},
    "Tx_特效_根除者召唤": {"tag": "特效_召唤"},
    "TX_特效_毒蝎草毒素爆炸": {"tag": "特效_毒素爆炸"},
    "Tx_特效_毒蝎草Buff": {"tag": "特效_毒蝎草Buff", "components": {"测试状态特效": {}}},
    "TX_水花": {"tag": "特效_水花"}
  })");
}

class 单位夹具 : public ::testing::Test {
 protected:
  std::shared_ptr<Content> content;
  std::unique_ptr<World> w;
  Mannger_游戏管理器* gm = nullptr;
  假战斗 ui;

  void SetUp() override { 建世界(1.0f / 60.0f); }
  void TearDown() override {
    战斗接口::注销(所有者_);
    w.reset();
  }

  void 建世界(float dt) {
    content = Content::empty();
    content->add_templates_json("fixture.json", 基础模板());
    content->add_sounds_json("sounds.json", Json::parse(R"({"音效_忍者僵尸烟雾弹": {"length": 1}, "音效_水花": {"length": 1}})"));
    content->add_scene_json("empty.json", Json::parse(R"({"name": "空", "objects": []})"));
    content->finish();
    WorldOptions o;
    o.content = content;
    o.frame_dt = dt;
    w = std::make_unique<World>(o);
    gm = w->create("游戏管理器")->add_component<Mannger_游戏管理器>();
  }

  // Registers the stand-in battle UI manager (on a persistent object, so it outlives a scene unload).
  void 开启战斗() {
    Object* o = w->create("UI管理器");
    o->set_persistent(true);
    所有者_ = o->add_component<测试所有者>();
    战斗接口::注册(所有者_, &ui);
  }

  Data_单位主属性* 单位(Vec3 pos, const std::function<void(Data_单位主属性&)>& setup = {}) {
    Object* o = w->create("单位");
    o->set_tag("单位");
    o->transform().set_position(pos);
    auto* d = o->add_component<Data_单位主属性>();
    auto* c = o->add_component<BoxCollider>();
    c->body = true;
    d->生命值_上限值 = d->生命值_当前值 = 100;
    d->设置阵营(2);
    d->判断_前进方向 = d->判断_当前方向 = -1;
    if (setup) setup(*d);
    return d;
  }

  // An attacker object: a unit of the given camp at x, or a bare object when camp is 0.
  Object* 攻击者(float x, int camp = 1) {
    Object* o = w->create("攻击者");
    o->transform().set_position(Vec3(x, 0, 0));
    if (camp) {
      auto* d = o->add_component<Data_单位主属性>();
      d->设置阵营(camp);
    }
    return o;
  }

  static void 打(Data_单位主属性* d, float dmg, 伤害_攻击类型 at = 伤害_攻击类型::钝伤,
                 伤害_属性类型 pa = 伤害_属性类型::能量, 伤害_弹药类型 am = 伤害_弹药类型::直线弹药,
                 bool pierce = false, Object* x = nullptr) {
    输出::输出_伤害(x, &d->object(), dmg, at, pa, am, pierce);
  }

  int 数标签(const std::string& tag) const {
    int n = 0;
    for (Object* o : w->find_all_with_tag(tag))
      if (o && !o->destroy_pending()) ++n;
    return n;
  }

  std::vector<Data_单位主属性*> 按标签(const std::string& tag) const {
    std::vector<Data_单位主属性*> out;
    for (auto* d : w->find_components<Data_单位主属性>())
      if (d->标签 == tag && !d->object().destroy_pending()) out.push_back(d);
    return out;
  }

 private:
  测试所有者* 所有者_ = nullptr;
};

}  // namespace lb::test
