// What the endless save keeps of the beard vine, the corn dog and the overlord banana:
// the vine's shield, the dog's home (it comes back there, with a new kennel, wherever it
// was saved) and the banana held in place; and the giant, which comes back without its
// entrance.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battlefield/battle_ui.h"
#include "core/auxiliary_units.h"
#include "field_fixture.h"
#include "platform/settings.h"
#include "units/plants_close/corn_dog.h"

namespace lb::test {
namespace {

float 底线(int r) { return 4.0f - 2.5f * static_cast<float>(r - 1); }

TEST(新植物无尽存档, TheShieldTheHomeAndTheHoldComeBackWithTheBoard) {
  std::unique_ptr<Settings> 存储 = Settings::in_memory();
  auto 新世界 = [&] {
    WorldOptions o;
    o.content = 场上内容();
    o.seed = 5;
    o.frame_dt = 1.0f / 60.0f;
    o.settings = 存储.get();
    auto w = std::make_unique<World>(o);
    w->create("游戏管理器")->add_component<Mannger_游戏管理器>()->游戏属性_游戏速度 = 1;
    return w;
  };
  auto 找 = [](World& w, const std::string& 标签) {
    std::vector<Data_单位主属性*> out;
    for (auto* d : w.find_components<Data_单位主属性>())
      if (d->标签 == 标签 && !d->object().destroy_pending()) out.push_back(d);
    return out;
  };

  {
    auto w = 新世界();
    auto* ui = w->create("UI管理器")->add_component<Mannger_UI管理器>();
    Data_单位主属性* vine = w->instantiate("Obj_美须藤", Vec3(-6.3f, 底线(3), 0))->get<Data_单位主属性>();
    Data_单位主属性* dog = w->instantiate("Obj_玉米狗", Vec3(0, 底线(3), 0))->get<Data_单位主属性>();
    Data_单位主属性* ban = w->instantiate("Obj_霸王蕉", Vec3(2.1f, 底线(2), 0))->get<Data_单位主属性>();
    w->instantiate("Obj_贪食茄巨兽", Vec3(4.2f, 底线(4), 0));
    w->run_frames(3);
    vine->防具_当前值 = 600;
    ban->状态_无法移动 = true;
    dog->transform().set_position(Vec3(0, 底线(4), 0));  // away from home, mid-leap
    ui->无尽保存数据();
  }

  auto w = 新世界();
  auto* ui = w->create("UI管理器")->add_component<Mannger_UI管理器>();
  ui->无尽读取数据();
  w->run_frames(3);
  auto vines = 找(*w, "美须藤");
  ASSERT_EQ(vines.size(), 1u);
  // As it was, and regrowing at once: the quiet time before regrowth is not kept.
  EXPECT_NEAR(vines[0]->防具_当前值, 600, 5 * 1500 * 0.025f / 60);
  auto dogs = 找(*w, "玉米狗");
  ASSERT_EQ(dogs.size(), 1u);
  EXPECT_EQ(dogs[0]->transform().position(), Vec3(0, 底线(3), 0)) << "home, not where it was saved";
  EXPECT_EQ(dogs[0]->object().get<AI_玉米狗ai>()->初始位置, Vec3(0, 底线(3), 0));
  auto kennels = w->find_components<AI_玉米狗窝ai>();
  ASSERT_EQ(kennels.size(), 1u) << "one kennel: the saved board holds none";
  EXPECT_EQ(kennels[0]->transform().position(), Vec3(0, 底线(3), 0));
  auto bans = 找(*w, "霸王蕉");
  ASSERT_EQ(bans.size(), 1u);
  EXPECT_TRUE(bans[0]->状态_无法移动);
  EXPECT_EQ(bans[0]->状态机_状态, "stand") << "still held";
  auto giants = 找(*w, "贪食茄巨兽");
  ASSERT_EQ(giants.size(), 1u);
  EXPECT_NE(giants[0]->状态机_状态, "redy");
}

}  // namespace
}  // namespace lb::test
