// The shout text: thrown up by its plant, it falls, bounces twice on the plant's ground
// line (3, then 1.5) and lies there, fades over its last second of life and goes; in
// game time, with its sideways drift easing in real time.
#include <cmath>

#include "effect_fixture.h"
#include "effects/shout_text.h"
#include "platform/render.h"

namespace lb::test {
namespace {

class 字幕测试 : public 特效战场 {
 protected:
  Json 模板() const override {
    Json t = Json::object();
    t["Data_测试字幕"] = Json::parse(R"({"components": {"Data_嘈杂石榴字幕主属性": {"图像": "图像", "Y厚度": 0.3}},
        "children": [{"name": "图像", "components": {"TextRenderer": {"size": 24, "color": [1, 0.9, 0.2, 1]}}}]})");
    return t;
  }
  Data_嘈杂石榴字幕主属性* 喊(float 尺寸 = 1, float 高度 = 0) {
    Object* o = w->create("石榴");
    o->transform().set_position({2, 1, 0});
    auto* d = o->add_component<Data_单位主属性>();
    d->属性修正_尺寸 = 尺寸;
    d->判断_高度 = 高度;
    return Data_嘈杂石榴字幕主属性::创建(*w, TemplateRef{"Data_测试字幕", w->content().find_template("Data_测试字幕")}, *d,
                                       "砰");
  }
  static Transform& 图(Data_嘈杂石榴字幕主属性* s) { return s->图像->transform(); }
  static TextRenderer* 字(Data_嘈杂石榴字幕主属性* s) { return s->图像->get<TextRenderer>(); }
};

TEST_F(字幕测试, TheCreatorSizesRaisesAndGroundsTheWord) {
  auto* s = 喊(1.15f, 0.5f);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(字(s)->text, "砰");
  EXPECT_NEAR(图(s).local_scale().x, 0.025f * 1.15f, 1e-6f);
  EXPECT_NEAR(图(s).local_position().y, 0.5f + 1.75f * 1.15f, 1e-6f);
  EXPECT_FLOAT_EQ(s->Y落点, 1);
  EXPECT_FLOAT_EQ(s->尺寸, 1.15f);
  w->step();
  EXPECT_GE(s->Y速度, 4 - 16 / 60.0f - 1e-4f);
  EXPECT_LE(s->Y速度, 6);
  EXPECT_LE(std::fabs(s->X速度), 4);
}

TEST_F(字幕测试, TheWordBouncesTwiceThenLiesOnTheLineAndFadesOutInOneSecond) {
  auto* s = 喊();
  s->生命周期 = 100;  // long enough to see every landing
  const ObjectRef r = s->object().ref();
  const float 线 = 1 + 0.3f;
  std::vector<float> speeds;  // the vertical speed right after each landing
  int landed = 0;
  for (int i = 0; i < 600 && landed < 5; ++i) {
    w->step();
    if (s->落地次数 > landed) {
      landed = s->落地次数;
      speeds.push_back(s->Y速度);
      EXPECT_NEAR(图(s).position().y, 线, 1e-5f);
    }
    EXPECT_GE(图(s).position().y, 线 - 1e-5f);
  }
  ASSERT_GE(speeds.size(), 3u);
  EXPECT_FLOAT_EQ(speeds[0], 3);
  EXPECT_FLOAT_EQ(speeds[1], 1.5f);
  EXPECT_LT(speeds[2], 0) << "from the third landing on it is not bounced again";
  EXPECT_TRUE(r);

  // A fresh word lives 1 s of game time and fades during its last two thirds.
  SetUp();
  auto* t = 喊();
  const ObjectRef tr = t->object().ref();
  w->run_frames(20);
  EXPECT_FLOAT_EQ(字(t)->color.a, 1);
  w->run_frames(20);
  EXPECT_NEAR(字(t)->color.a, 1.5f - 1.5f * 40 / 60.0f, 0.02f);
  EXPECT_FLOAT_EQ(字(t)->color.r, 1);
  EXPECT_FLOAT_EQ(字(t)->color.g, 0.9f);
  w->run_frames(21);
  EXPECT_FALSE(tr);
}

TEST_F(字幕测试, PausedItHoldsItsPlaceAndLifeButItsDriftStillEases) {
  auto* s = 喊();
  w->step();
  const float x = s->transform().position().x, y = 图(s).position().y, life = s->生命周期, vx = s->X速度;
  gm->游戏属性_游戏速度 = 0;
  w->run_frames(60);
  EXPECT_FLOAT_EQ(s->transform().position().x, x);
  EXPECT_FLOAT_EQ(图(s).position().y, y);
  EXPECT_FLOAT_EQ(s->生命周期, life);
  EXPECT_LT(std::fabs(s->X速度), std::fabs(vx) * 0.1f);
}

TEST_F(字幕测试, AtDoubleSpeedItLivesHalfASecond) {
  gm->游戏属性_游戏速度 = 2;
  auto* s = 喊();
  const ObjectRef r = s->object().ref();
  w->run_frames(29);
  EXPECT_TRUE(r);
  w->run_frames(2);
  EXPECT_FALSE(r);
}

TEST_F(字幕测试, ALargerPlantThrowsItsWordFartherInProportion) {
  std::vector<float> dx, dy;
  for (float size : {1.0f, 1.15f}) {
    SetUp();  // the same seed: the same throw
    auto* s = 喊(size);
    const float x0 = s->transform().position().x, y0 = 图(s).position().y;
    w->run_frames(10);
    dx.push_back(s->transform().position().x - x0);
    dy.push_back(图(s).position().y - y0);
  }
  ASSERT_NE(dx[0], 0);
  EXPECT_NEAR(dx[1] / dx[0], 1.15f, 1e-3f);
  EXPECT_NEAR(dy[1] / dy[0], 1.15f, 1e-3f);
}

}  // namespace
}  // namespace lb::test
