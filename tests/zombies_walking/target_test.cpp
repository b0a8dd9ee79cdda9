// The zombie's target choice: the nearest unit of its row that it can eat, measured
// to the near side of the candidate's body (its thickness), with ties keeping the
// earlier unit of the row list.
#include <functional>
#include <vector>

#include "zombie_fixture.h"

namespace lb::test {
namespace {

struct 候选 {
  float x;
  float 厚度 = 0.3f;
  int 行 = 1;
  std::function<void(Data_单位主属性&)> 设 = {};
};

struct 目标例 {
  const char* 名;
  std::vector<候选> 候选们;  // in row-list order
  int 期望;                    // index of the chosen candidate, −1 for none
  float 尺寸 = 1;
};

// The zombie stands at x = 0 facing −1 with reach 0.4 and cannot move.
class 目标 : public 僵尸夹具 {};

TEST_F(目标, ChoosesTheNearestEdibleUnitOfItsRow) {
  const 目标例 例[] = {
      {"in reach", {{-0.6f}}, 0},
      {"just out of reach", {{-0.75f}}, -1},
      {"nearest wins whatever the list order", {{-0.65f}, {-0.45f}, {-0.55f}}, 1},
      {"thickness counts toward nearness", {{-0.5f, 0.1f}, {-0.6f, 0.3f}}, 1},
      {"equally near keeps the earlier", {{-0.5f}, {-0.5f}}, 0},
      {"behind by less than its thickness", {{0.25f, 0.3f}}, 0},
      {"behind by more than its thickness", {{0.35f, 0.3f}}, -1},
      {"another row, never", {{-0.5f, 0.3f, 2}}, -1},
      {"the same camp", {{-0.5f, 0.3f, 1, [](Data_单位主属性& d) { d.设置阵营(2); }}}, -1},
      {"dead", {{-0.5f, 0.3f, 1, [](Data_单位主属性& d) { d.生命值_当前值 = 0; }}}, -1},
      {"hidden", {{-0.5f, 0.3f, 1, [](Data_单位主属性& d) { d.状态_潜行 = 1; }}}, -1},
      {"lying flat", {{-0.5f, 0.3f, 1, [](Data_单位主属性& d) { d.判断_碰撞类型 = 单位_碰撞类型::伏地; }}}, -1},
      {"underground", {{-0.5f, 0.3f, 1, [](Data_单位主属性& d) { d.判断_碰撞类型 = 单位_碰撞类型::地底; }}}, -1},
      {"flying", {{-0.5f, 0.3f, 1, [](Data_单位主属性& d) { d.判断_碰撞类型 = 单位_碰撞类型::飞行; }}}, -1},
      {"low", {{-0.5f, 0.3f, 1, [](Data_单位主属性& d) { d.判断_碰撞类型 = 单位_碰撞类型::低矮; }}}, 0},
      {"low in the air", {{-0.5f, 0.3f, 1, [](Data_单位主属性& d) { d.判断_碰撞类型 = 单位_碰撞类型::低空; }}}, 0},
      {"the skipped one is nearer but hidden", {{-0.6f}, {-0.4f, 0.3f, 1, [](Data_单位主属性& d) { d.状态_潜行 = 1; }}}, 0},
      {"reach grows with size", {{-1.0f}}, 0, 2.0f},
  };
  for (const 目标例& c : 例) {
    SCOPED_TRACE(c.名);
    SetUp();
    Data_单位主属性* z = 放("Obj_普通僵尸", 0);
    z->状态_无法移动 = true;
    z->属性修正_尺寸 = c.尺寸;
    std::vector<Data_单位主属性*> ps;
    for (const 候选& k : c.候选们) {
      Data_单位主属性* p = 植物(k.x, k.行, k.厚度);
      if (k.设) k.设(*p);
      ps.push_back(p);
    }
    w->run_frames(12);
    Data_单位主属性* want = c.期望 < 0 ? nullptr : ps[static_cast<size_t>(c.期望)];
    EXPECT_EQ(z->判断_当前目标.get(), want);
    EXPECT_EQ(z->状态机_状态, want ? "attack" : "stand");
  }
}

TEST_F(目标, ANearerUnitTakesOverAndTheSearchRunsEvenInDeath) {
  Data_单位主属性* z = 放("Obj_普通僵尸", 0);
  z->状态_无法移动 = true;
  Data_单位主属性* far = 植物(-0.65f);
  w->run_frames(12);
  ASSERT_EQ(z->判断_当前目标.get(), far);
  Data_单位主属性* near = 植物(-0.45f);
  w->run_frames(12);
  EXPECT_EQ(z->判断_当前目标.get(), near);

  // The search goes on while the zombie dies.
  z->生命值_当前值 = 0;
  w->step();
  ASSERT_EQ(z->状态机_状态, "death");
  Data_单位主属性* nearest = 植物(-0.35f);
  w->run_frames(12);
  EXPECT_EQ(z->判断_当前目标.get(), nearest);
}

TEST_F(目标, UnregisteredZombieSearchesNothingAndWalks) {
  Data_单位主属性* z = 放("Obj_普通僵尸", 0);
  z->判断_行 = 0;  // listed in row 1, but not yet told so by a row area
  植物(-0.5f);
  w->run_frames(30);
  EXPECT_FALSE(z->判断_当前目标);
  EXPECT_EQ(z->状态机_状态, "walk");
}

TEST_F(目标, DestroyedTargetIsDroppedAndTheZombieWalksOn) {
  Data_单位主属性* z = 放("Obj_普通僵尸", 0);
  Data_单位主属性* p = 植物(-0.5f);
  w->run_frames(12);
  ASSERT_EQ(z->状态机_状态, "attack");
  w->destroy(&p->object());
  w->run_frames(3);  // gone at the end of the next frame; then "stand", then "walk"
  EXPECT_FALSE(z->判断_当前目标);
  EXPECT_EQ(z->状态机_状态, "walk");
}

}  // namespace
}  // namespace lb::test
