// Card slots: price rules, recharge (first charge, later charges, no recharge at all),
// tints and markers, taps on battle cards (selection, refusal sound, locks), the chooser
// and its bar frames, the instant energizer card, and the shipped card templates. Cards
// are widgets built from a small template in a headless world. Frames are 1/60 s.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battlefield/battle_ui.h"
#include "battlefield/cards.h"
#include "core/game_manager.h"
#include "core/unit_record.h"
#include "platform/audio.h"
#include "platform/content.h"
#include "platform/physics.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace lb {
namespace {

constexpr float 帧 = 1.0f / 60.0f;

// Takes the record by value and writes the tag into it last, so a caller's record can add fields
// such as 种族_豌豆 but cannot override 标签.
Json 单位模板(const std::string& 标签, Json 记录 = Json::object()) {
  记录["标签"] = 标签;
  Json t = Json::object();
  t["tag"] = "单位";
  t["components"] = Json::object();
  t["components"]["Data_单位主属性"] = 记录;
  return t;
}

// Built on the first call and kept in a static, so the fixture's worlds share one content object.
// Nothing may be added to it inside a test, or the tests that run after it would see the change.
std::shared_ptr<Content> 内容() {
  static std::shared_ptr<Content> c = [] {
    auto c = Content::empty();
    c->add_layers_json("layers.json", Json::parse(R"({"layers": {"0": "Default", "5": "UI", "11": "待注册单位", "12": "单位"}})"));
    c->add_sounds_json("sounds.json", Json::parse(R"({"音效_选": {"length": 0.2}, "音效_错": {"length": 0.2}})"));
    c->add_pictures_json("pictures.json", Json::parse(R"({"图_绿框": {}, "图_紫框": {}, "图_蓝框": {}, "图_单位": {},
        "图_单位2": {}})"));
    // The child widgets have raycast_target off, so a tap anywhere on the card lands on the root's
    // Image, where the Button calls 点击. 绿卡 starts out true here, so a test that wants another
    // colour must clear it explicitly.
    Json t = Json::parse(R"({
      "测试卡": {"layer": "UI",
        "components": {
          "Image": {"picture": "图_蓝框", "size": [64, 86]},
          "Button": {"on_click": [{"target": "", "component": "Data_卡槽", "method": "点击"}]},
          "Data_卡槽": {"UI_价格": "价格", "UI_图像": "图像", "UI_图像框": "", "UI_冷却遮罩": "遮罩",
                        "UI_选择显示": "选择", "绿卡": true}},
        "children": [
          {"name": "图像", "components": {"Image": {"size": [50, 50], "raycast_target": false}}},
          {"name": "价格", "components": {"Text": {"size": [60, 20], "raycast_target": false}}},
          {"name": "遮罩", "components": {"Image": {"size": [64, 86], "raycast_target": false}}},
          {"name": "选择", "components": {"Image": {"size": [70, 90], "raycast_target": false}}}
        ]}
    })");
    t["Obj_普通"] = 单位模板("普通植物");
    t["Obj_迅猛萝猎手"] = 单位模板("迅猛萝猎手");
    t["Obj_骑士豌豆"] = 单位模板("骑士豌豆", {{"种族_豌豆", true}});
    t["Obj_霸王蕉"] = 单位模板("霸王蕉");
    t["Obj_兴奋剂"] = 单位模板("Z科技兴奋剂");
    t["Obj_无记录"] = Json::parse(R"({"components": {}})");
    c->add_templates_json("cards.json", t);
    c->finish();
    return c;
  }();
  return c;
}

// The world owns the objects behind these raw pointers. They are valid until the next 重建, as is
// any card or unit pointer a test holds.
class 卡槽夹具 : public ::testing::Test {
 public:
  std::unique_ptr<World> w;
  Mannger_游戏管理器* gm = nullptr;
  Mannger_UI管理器* ui = nullptr;
  Object* 卡栏 = nullptr;    // camp 1's bar
  Object* 选卡栏 = nullptr;  // camp 1's chooser
  Image* 信息图 = nullptr;
  Text* 信息文字 = nullptr;

  void SetUp() override { 重建(); }

  // Tears down the old world before building a new one. Table tests call it for each row so that
  // money, selection, registered units and playing sounds from one row cannot leak into the next.
  // Cards and units must be created after it, and manager settings made before it are lost.
  void 重建() {
    w.reset();
    WorldOptions o;
    o.content = 内容();
    o.seed = 11;
    w = std::make_unique<World>(o);
    gm = w->create("游戏管理器")->add_component<Mannger_游戏管理器>();
    Object* cv = w->create("Canvas");
    cv->add_component<Canvas>();
    ui = w->create("UI管理器", cv)->add_component<Mannger_UI管理器>();
    ui->阳光降落_冷却上限 = 0;
    // 500 pays for the default price of 100 and for the dearest full price used in the price
    // table, 300. The energizer test relies on it too: 500 − 150 = 350.
    ui->资源_阳光 = ui->资源_阳光2 = 500;
    ui->音效_选取卡槽 = {音("音效_选")};
    ui->音效_错误 = {音("音效_错")};
    ui->卡槽图像_绿卡 = 图("图_绿框");
    ui->卡槽图像_紫卡 = 图("图_紫框");
    卡栏 = w->create("卡栏", cv);
    选卡栏 = w->create("选卡栏", cv);
    ui->UI_卡牌框 = 卡栏->ref();
    Object* info = w->create("信息", cv);
    信息图 = info->add_component<Image>();
    信息文字 = w->create("信息文字", cv)->add_component<Text>();
    信息图->raycast_target = 信息文字->raycast_target = false;
    ui->UI_选卡信息图像 = Ref<Image>(信息图);
    ui->UI_选卡信息文字 = Ref<Text>(信息文字);
  }

  ClipRef 音(const std::string& n) const { return ClipRef{n, w->content().find_clip(n)}; }
  PictureRef 图(const std::string& n) const { return PictureRef{n, w->content().find_picture(n)}; }
  TemplateRef 模板(const std::string& n) const {
    TemplateRef r;
    r.name = n;
    r.tpl = w->content().find_template(n);
    return r;
  }

  // The unit and picture are assigned before setup runs, so setup can replace them. Both happen
  // before the card's first frame, so its first update already sees the final values. An empty tpl
  // leaves the card without a unit, which is what makes it an empty frame.
  Data_卡槽* 新卡(Object* parent, const std::string& tpl, const std::function<void(Data_卡槽&)>& setup = {}) {
    Object* o = w->instantiate("测试卡", Vec3{}, parent);
    auto* k = o->get<Data_卡槽>();
    if (!tpl.empty()) {
      k->资源_单位 = 模板(tpl);
      k->资源_图像 = 图("图_单位");
    }
    if (setup) setup(*k);
    return k;
  }
  // A battle card of camp 1's bar; charged unless the set-up says otherwise.
  Data_卡槽* 战斗卡(const std::string& tpl = "Obj_普通", int 价格 = 100,
                    const std::function<void(Data_卡槽&)>& setup = {}) {
    // Both prices get the same value because the price rule works from 资源_初始价格 and writes its
    // result to 资源_价格. The caller's setup runs last and can override the mode, price or camp.
    return 新卡(卡栏, tpl, [&](Data_卡槽& k) {
      k.模式_战斗框 = true;
      k.资源_初始价格 = k.资源_价格 = 价格;
      if (setup) setup(k);
    });
  }
  // Frames are filled in the order they are pushed into UI_卡牌框集, so the order of these calls
  // decides which one counts as the first free frame.
  Data_卡槽* 帧框() {
    Data_卡槽* k = 新卡(卡栏, "");
    k->模式_被选卡框 = true;
    ui->UI_卡牌框集.push_back(Ref<Data_卡槽>(k));
    return k;
  }
  // The values are distinct and non-zero so that a test can tell which fields were copied into a
  // frame: 3 and 9, for instance, would expose a swap of the two recharge limits.
  Data_卡槽* 选卡(const std::string& tpl = "Obj_普通", const std::function<void(Data_卡槽&)>& setup = {}) {
    return 新卡(选卡栏, tpl, [&](Data_卡槽& k) {
      k.模式_选卡框 = true;
      k.资源_价格 = 75;
      k.资源_信息文字 = "说明";
      k.冷却_上限值 = 3;
      k.冷却_默认上限值 = 9;
      k.种植_地面单位 = k.种植_普通 = true;
      if (setup) setup(k);
    });
  }

  // setup runs before 单位集_添加, so the manager receives the unit with its final race, size and camp.
  // The 100 HP makes it count as alive; the defaults place it in camp 1, row 2.
  Data_单位主属性* 登记(const std::string& 标签, int 阵营 = 1, int 行 = 2,
                        const std::function<void(Data_单位主属性&)>& setup = {}) {
    Object* o = w->create(标签);
    o->set_tag("单位");
    auto* d = o->add_component<Data_单位主属性>();
    d->标签 = 标签;
    d->设置阵营(阵营);
    d->生命值_上限值 = d->生命值_当前值 = 100;
    if (setup) setup(*d);
    gm->单位集_添加(行, d);
    return d;
  }

  // Counts sources that are still playing. The test clips last 0.2 s, or 12 frames, so a test has
  // to check soon after the tap; a later check could miss a sound that was in fact played.
  int 播放(const std::string& clip) const {
    int n = 0;
    for (Object* o : w->find_all_with_tag("音效"))
      if (auto* s = o ? o->get<AudioSource>() : nullptr; s && s->is_playing() && s->clip.name == clip) ++n;
    return n;
  }

  static float 色调(const Data_卡槽* k) { return k->UI_图像->color.r; }
};

// ---- price ----

TEST_F(卡槽夹具, 价格规则表) {
  struct 用例 {
    const char* 名称;
    const char* 模板;
    int 底价;
    float 充能上限;
    const char* 场上标签;
    int 场上数量;
    int 价格;
    float 新充能上限;
  };
  // Two seedlings take the hunter from 50 to 30, and six take it to 0. Ten peas take 150 off the
  // knight and set its recharge to 15; with nine, a card that starts at 15 goes back to 30, so the
  // rule has to work in both directions. A recharge of 0 switches the knight's rule off
  // altogether.
  const 用例 表[] = {
      {"猎手随幼苗降价", "Obj_迅猛萝猎手", 50, 20, "迅猛萝幼苗", 2, 30, 20},
      {"六株幼苗让猎手免费", "Obj_迅猛萝猎手", 50, 20, "迅猛萝幼苗", 6, 0, 20},
      {"十个豌豆的骑士豌豆", "Obj_骑士豌豆", 300, 30, "豌豆", 10, 150, 15},
      {"九个豌豆的骑士豌豆", "Obj_骑士豌豆", 300, 15, "豌豆", 9, 300, 30},
      // The discount is bigger than the price: the card costs nothing, never less.
      {"便宜的骑士豌豆不倒贴", "Obj_骑士豌豆", 100, 30, "豌豆", 10, 0, 15},
      {"没有充能时间的骑士豌豆不变", "Obj_骑士豌豆", 300, 0, "豌豆", 10, 300, 0},
      {"别的卡用底价", "Obj_普通", 125, 20, "迅猛萝幼苗", 6, 125, 20},
  };
  for (const 用例& c : 表) {
    SCOPED_TRACE(c.名称);
    重建();
    // Rows run 1 to 5 and then wrap, so ten units stand two to a row and the rule must count
    // across the whole board. The pea flag is set on the seedlings as well, which must not matter
    // to the hunter's price.
    for (int i = 0; i < c.场上数量; ++i)
      登记(c.场上标签, 1, 1 + i % 5, [](Data_单位主属性& d) { d.种族_豌豆 = true; });
    Data_卡槽* k = 战斗卡(c.模板, c.底价, [&](Data_卡槽& k) { k.冷却_上限值 = c.充能上限; });
    w->step();
    EXPECT_EQ(k->资源_价格, c.价格);
    EXPECT_EQ(k->UI_价格->text, std::to_string(c.价格));
    EXPECT_FLOAT_EQ(k->冷却_上限值, c.新充能上限);
    // The base price must survive the update. If the discount were written back into it, the price
    // would fall again on the next frame.
    EXPECT_EQ(k->资源_初始价格, c.底价);
  }
}

// ---- recharge ----

TEST_F(卡槽夹具, 第一次充能用上限值以后用默认值) {
  Data_卡槽* k = 战斗卡("Obj_普通", 100, [](Data_卡槽& k) {
    k.冷却_上限值 = 10;
    k.冷却_默认上限值 = 30;
  });
  w->run_frames(590);  // 9.8 s plus the creation step
  EXPECT_FALSE(k->已充能());
  // The mask shows the part still to charge: at about 9.8 of 10 s its fill is roughly 0.02.
  EXPECT_NEAR(k->UI_冷却遮罩->fill_amount, 1 - k->冷却_当前值 / 10, 1e-5);
  EXPECT_GT(k->UI_冷却遮罩->fill_amount, 0);
  w->run_frames(20);
  EXPECT_TRUE(k->已充能());
  // When the first charge completes, the default limit moves into 冷却_上限值 and is zeroed, so the
  // move happens once. The current value jumps to 30 along with the limit; left at 10 it would
  // make the card look uncharged again.
  EXPECT_FLOAT_EQ(k->冷却_上限值, 30);
  EXPECT_FLOAT_EQ(k->冷却_当前值, 30);
  EXPECT_EQ(k->冷却_默认上限值, 0);
  EXPECT_FLOAT_EQ(k->UI_冷却遮罩->fill_amount, 0);

  // Placing restarts it (the cell sets 0): now the full 30 s.
  k->冷却_当前值 = 0;
  // 29 s falls short of the new 30 s limit; the 70 frames that follow bring the total to about
  // 30.2 s.
  w->run_frames(60 * 29);
  EXPECT_FALSE(k->已充能());
  w->run_frames(70);
  EXPECT_TRUE(k->已充能());
  EXPECT_FLOAT_EQ(k->冷却_当前值, 30);  // clamped, not past the top
}

TEST_F(卡槽夹具, 充能按游戏速度走) {
  Data_卡槽* k = 战斗卡("Obj_普通", 100, [](Data_卡槽& k) { k.冷却_上限值 = 100; });
  // Gets the creation frame out of the way, so that the first measured second holds exactly 60
  // charging frames.
  w->step();
  struct 用例 {
    float 速度;
    float 一秒后;
  };
  // The cases share one card because each compares against its own starting value. Together they
  // add 3 s to a limit of 100, so the clamp at the top cannot distort a result.
  for (const 用例& c : {用例{0, 0}, 用例{1, 1}, 用例{2, 2}}) {
    SCOPED_TRACE(c.速度);
    gm->游戏属性_游戏速度 = c.速度;
    const float 前 = k->冷却_当前值;
    w->run_frames(60);
    EXPECT_NEAR(k->冷却_当前值 - 前, c.一秒后, 1e-3);
  }
}

TEST_F(卡槽夹具, 没有充能时间的卡一直是满的) {
  Data_卡槽* k = 战斗卡("Obj_普通", 0);  // recharge 0/0, like the shovel
  for (int i = 0; i < 3; ++i) {
    w->step();
    EXPECT_TRUE(k->已充能());
    EXPECT_EQ(k->冷却_当前值, 0);
    // With both recharge values at 0, a plain current / limit would give NaN, which could reach
    // the mask and the tint. Several frames are run because the state must also hold after the
    // first update.
    EXPECT_FALSE(std::isnan(k->UI_冷却遮罩->fill_amount));
    EXPECT_EQ(k->UI_冷却遮罩->fill_amount, 0);
    EXPECT_EQ(色调(k), 1);
  }
  k->点击();
  EXPECT_TRUE(k->选中);
  EXPECT_EQ(播放("音效_错"), 0);
}

// ---- looks ----

TEST_F(卡槽夹具, 色调和选择标记表) {
  struct 用例 {
    const char* 名称;
    std::function<void(Data_卡槽&, Mannger_UI管理器&)> 布置;
    float 色调;
    bool 标记;
    Color 价格颜色;
  };
  const Color 白{1, 1, 1, 1}, 红{1, 0.25f, 0.25f, 1};
  auto 战斗 = [](Data_卡槽& k) {
    k.模式_战斗框 = true;
    k.资源_初始价格 = k.资源_价格 = 100;
  };
  // The rows fix the order of precedence: too little money (0.5) beats selected (0.3) and also
  // hides the marker. The price turns red for money alone, so a charging card keeps a white price.
  // Camp 3 counts as short although both stores of money hold 500. A selected chooser card darkens
  // but shows no marker, unlike a battle or info card.
  const 用例 表[] = {
      {"充好的战斗卡", [&](Data_卡槽& k, auto&) { 战斗(k); }, 1, false, 白},
      {"充能中的战斗卡", [&](Data_卡槽& k, auto&) {
         战斗(k);
         k.冷却_上限值 = 10;
       }, 0.6f, false, 白},
      {"钱不够的战斗卡", [&](Data_卡槽& k, Mannger_UI管理器& u) {
         战斗(k);
         u.资源_阳光 = 99;
       }, 0.5f, false, 红},
      {"选中的战斗卡", [&](Data_卡槽& k, auto&) {
         战斗(k);
         k.选中 = true;
       }, 0.3f, true, 白},
      {"钱不够盖过选中", [&](Data_卡槽& k, Mannger_UI管理器& u) {
         战斗(k);
         k.选中 = true;
         u.资源_阳光 = 0;
       }, 0.5f, false, 红},
      {"第三阵营的战斗卡算钱不够", [&](Data_卡槽& k, auto&) {
         战斗(k);
         k.阵营 = 3;
       }, 0.5f, false, 红},
      {"选卡框", [](Data_卡槽& k, auto&) { k.模式_选卡框 = true; }, 1, false, 白},
      {"选中的选卡框", [](Data_卡槽& k, auto&) {
         k.模式_选卡框 = true;
         k.选中 = true;
       }, 0.3f, false, 白},
      {"选中的信息框", [](Data_卡槽& k, auto&) {
         k.模式_信息框 = true;
         k.选中 = true;
       }, 0.3f, true, 白},
  };
  for (const 用例& c : 表) {
    SCOPED_TRACE(c.名称);
    重建();
    Data_卡槽* k = 新卡(卡栏, "Obj_普通", [&](Data_卡槽& k) { c.布置(k, *ui); });
    w->step();
    EXPECT_FLOAT_EQ(k->UI_图像->color.r, c.色调);
    // The picture is checked through red and the frame through green, which together show that
    // both widgets receive the tint and not just one.
    EXPECT_FLOAT_EQ(k->UI_图像框->color.g, c.色调);
    EXPECT_EQ(k->UI_选择显示->enabled, c.标记);
    EXPECT_EQ(k->UI_价格->color, c.价格颜色);
    EXPECT_TRUE(k->UI_图像->enabled);
    EXPECT_EQ(k->UI_图像->picture.name, "图_单位");
  }
}

TEST_F(卡槽夹具, 空卡藏起图像和价格) {
  Data_卡槽* k = 帧框();
  w->step();
  EXPECT_FALSE(k->UI_图像->enabled);
  EXPECT_FALSE(k->UI_价格->enabled);
  EXPECT_TRUE(k->UI_图像->picture.name.empty());
  EXPECT_EQ(k->UI_冷却遮罩->fill_amount, 0);
}

TEST_F(卡槽夹具, 卡框图片跟卡色走) {
  struct 用例 {
    bool 紫, 绿, 蓝;
    const char* 框;
  };
  // Blue wins over green and green over purple. With all three flags set, the expected picture is
  // the one the template already carries.
  for (const 用例& c : {用例{true, false, false, "图_紫框"}, 用例{true, true, false, "图_绿框"},
                        用例{false, true, false, "图_绿框"}, 用例{true, true, true, "图_蓝框"}}) {
    SCOPED_TRACE(c.框);
    重建();
    Data_卡槽* k = 新卡(卡栏, "Obj_普通", [&](Data_卡槽& k) {
      k.紫卡 = c.紫;
      k.绿卡 = c.绿;
      k.蓝卡 = c.蓝;
    });
    w->step();
    EXPECT_EQ(k->UI_图像框->picture.name, c.框);
  }
}

// ---- taps on battle cards ----

TEST_F(卡槽夹具, 点击选中再点取消点别的转移) {
  Data_卡槽* a = 战斗卡();
  Data_卡槽* b = 战斗卡();
  // The cards are 64 wide and would otherwise lie on top of each other. The simulated tap further
  // down goes by screen position, so it needs 甲's card in the clear.
  a->transform().set_local_position({-100, 0, 0});
  b->transform().set_local_position({100, 0, 0});
  w->step();
  a->点击();
  EXPECT_TRUE(a->选中);
  EXPECT_EQ(ui->全局_当前选择卡槽.get(), a);
  a->点击();
  EXPECT_FALSE(a->选中);
  EXPECT_EQ(ui->全局_当前选择卡槽, nullptr);
  a->点击();
  b->点击();
  EXPECT_FALSE(a->选中);
  EXPECT_TRUE(b->选中);
  EXPECT_EQ(ui->全局_当前选择卡槽.get(), b);
  EXPECT_EQ(播放("音效_错"), 0);

  // Through the card's button, as a player's tap lands.
  w->ui().click(*w, *a->UI_图像框);
  w->run_frames(2);
  EXPECT_TRUE(a->选中);
  EXPECT_FALSE(b->选中);
}

// The shovel sits apart from the bar, under another parent: taking it still lets go of
// the bar's card, and the other way round; the other camp's choice is its own.
TEST_F(卡槽夹具, 一个阵营只标记它选中的那张卡) {
  Object* 铲子区 = w->create("铲子区", ui->object().parent());
  Object* 卡栏2 = w->create("卡栏2", ui->object().parent());
  Data_卡槽* 豌豆 = 战斗卡();
  Data_卡槽* 铲子 = 新卡(铲子区, "Obj_普通", [](Data_卡槽& k) { k.模式_战斗框 = true; });
  Data_卡槽* 对方 = 新卡(卡栏2, "Obj_普通", [](Data_卡槽& k) {
    k.模式_战斗框 = true;
    k.阵营 = 2;
  });
  w->step();
  // Joins the flag and the visible marker, so a card expected to be unmarked must have both off.
  auto 标记 = [&](Data_卡槽* k) { return k->选中 || k->UI_选择显示->enabled; };
  struct 步 {
    Data_卡槽* 点;
    Data_卡槽* 一号选中;  // camp 1's selected card afterwards, the only one marked
  } 步骤[] = {{豌豆, 豌豆}, {铲子, 铲子}, {豌豆, 豌豆}, {豌豆, nullptr}, {铲子, 铲子}, {铲子, nullptr}};
  // Selected once, before the steps begin. It has to stay selected through all six taps on camp
  // 1's cards.
  对方->点击();
  int i = 0;
  for (const 步& s : 步骤) {
    SCOPED_TRACE(i++);
    s.点->点击();
    w->step();
    EXPECT_EQ(ui->全局_当前选择卡槽.get(), s.一号选中);
    for (Data_卡槽* k : {豌豆, 铲子}) EXPECT_EQ(标记(k), k == s.一号选中) << (k == 豌豆 ? "豌豆" : "铲子");
    EXPECT_TRUE(对方->选中);
    EXPECT_EQ(ui->全局_当前选择卡槽2.get(), 对方);
  }
}

TEST_F(卡槽夹具, 用不了的卡播错误音或者不出声) {
  struct 用例 {
    const char* 名称;
    std::function<void(卡槽夹具&, Data_卡槽&)> 布置;
    bool 错误音;
  };
  // Refusals a player can wait out or pay for make a sound, as does a card of camp 3; a locked
  // card and the limit of two 霸王蕉 stay silent.
  const 用例 表[] = {
      {"充能中", [](卡槽夹具&, Data_卡槽& k) { k.冷却_上限值 = 5; }, true},
      {"钱不够", [](卡槽夹具& f, Data_卡槽&) { f.ui->资源_阳光 = 50; }, true},
      {"第三阵营", [](卡槽夹具&, Data_卡槽& k) { k.阵营 = 3; }, true},
      {"锁住", [](卡槽夹具&, Data_卡槽& k) { k.无法使用 = true; }, false},
      {"已经有两个霸王蕉", [](卡槽夹具& f, Data_卡槽& k) {
         k.资源_单位 = f.模板("Obj_霸王蕉");
         f.登记("霸王蕉");
         f.登记("霸王蕉");
       }, false},
  };
  for (const 用例& c : 表) {
    SCOPED_TRACE(c.名称);
    重建();
    Data_卡槽* k = 战斗卡();
    // No frame runs between this change and the tap, so 点击 must judge the card from its current
    // values and not from results cached by an earlier update.
    c.布置(*this, *k);
    k->点击();
    EXPECT_FALSE(k->选中);
    EXPECT_EQ(ui->全局_当前选择卡槽, nullptr);
    EXPECT_EQ(播放("音效_错"), c.错误音 ? 1 : 0);
  }
}

TEST_F(卡槽夹具, 霸王蕉只数自己阵营的而沙盒不限) {
  // Three stand on the board but just one belongs to camp 1, below the limit of two. Counting both
  // camps would refuse the tap.
  Data_卡槽* k = 战斗卡("Obj_霸王蕉");
  登记("霸王蕉");
  登记("霸王蕉", 2);
  登记("霸王蕉", 2);
  k->点击();
  EXPECT_TRUE(k->选中);

  重建();
  ui->沙盒模式 = true;
  k = 战斗卡("Obj_霸王蕉");
  登记("霸王蕉");
  登记("霸王蕉");
  k->点击();
  EXPECT_TRUE(k->选中);
}

TEST_F(卡槽夹具, 对战中已准备的阵营不理点击) {
  ui->模式_PVP = true;
  Data_卡槽* k1 = 战斗卡();
  Data_卡槽* k2 = 战斗卡("Obj_普通", 100, [](Data_卡槽& k) { k.阵营 = 2; });
  // Blocks camp 1 alone: camp 2's card still selects, and the choice goes into 全局_当前选择卡槽2.
  ui->阵营1已准备 = true;
  k1->点击();
  k2->点击();
  EXPECT_FALSE(k1->选中);
  EXPECT_TRUE(k2->选中);
  EXPECT_EQ(ui->全局_当前选择卡槽2.get(), k2);
}

TEST_F(卡槽夹具, 兴奋剂只给自己阵营的小活物) {
  // The first unit meets every condition. The other three each break one: body size, being alive
  // in the biological sense, and camp.
  Data_单位主属性* 小 = 登记("小鬼", 1);
  Data_单位主属性* 大 = 登记("巨人", 1, 3, [](auto& d) { d.判断_体型 = 2; });
  Data_单位主属性* 机械 = 登记("机器", 1, 4, [](auto& d) { d.判断_生物 = false; });
  Data_单位主属性* 敌 = 登记("敌人", 2);
  Data_卡槽* k = 战斗卡("Obj_兴奋剂", 150, [](Data_卡槽& k) {
    k.点击立即触发 = true;
    k.冷却_默认上限值 = 20;
  });
  k->点击();
  EXPECT_FLOAT_EQ(小->状态_Z科技兴奋剂, 8);
  EXPECT_FLOAT_EQ(大->状态_Z科技兴奋剂, 0);
  EXPECT_FLOAT_EQ(机械->状态_Z科技兴奋剂, 0);
  EXPECT_FLOAT_EQ(敌->状态_Z科技兴奋剂, 0);
  EXPECT_EQ(ui->资源_阳光, 350);
  EXPECT_EQ(k->冷却_当前值, 0);
  EXPECT_FALSE(k->选中);

  // Recharging now: refused without a sound.
  k->冷却_上限值 = 20;
  // Clearing the effect makes a wrongly accepted second tap visible. The limit had to be set by
  // hand because no frame has run to move the default of 20 into it; with a limit of 0 the card
  // would still count as charged.
  小->状态_Z科技兴奋剂 = 0;
  k->点击();
  EXPECT_FLOAT_EQ(小->状态_Z科技兴奋剂, 0);
  EXPECT_EQ(ui->资源_阳光, 350);
  EXPECT_EQ(播放("音效_错"), 0);

  // An instant card of another tag does nothing at all.
  Data_卡槽* 别的 = 战斗卡("Obj_普通", 100, [](Data_卡槽& k) { k.点击立即触发 = true; });
  别的->点击();
  EXPECT_EQ(ui->资源_阳光, 350);
  EXPECT_FALSE(别的->选中);
}

// ---- the chooser and the bar ----

TEST_F(卡槽夹具, 选卡填进第一个空框再点放回) {
  std::vector<Data_卡槽*> 框;
  for (int i = 0; i < 3; ++i) 框.push_back(帧框());
  Data_卡槽* 甲 = 选卡();
  Data_卡槽* 乙 = 选卡("Obj_迅猛萝猎手", [](Data_卡槽& k) { k.紫卡 = true; });
  // 甲 goes into frame 0 and 乙 into frame 1. The link is stored on both sides, so either the
  // chooser card or the frame can undo the choice later.
  甲->点击();
  乙->点击();
  EXPECT_TRUE(甲->选中);
  EXPECT_EQ(框[0]->选卡关联.get(), 甲);
  EXPECT_EQ(甲->选卡关联.get(), 框[0]);
  EXPECT_EQ(框[1]->选卡关联.get(), 乙);
  EXPECT_EQ(框[0]->资源_单位.get(), 甲->资源_单位.get());
  EXPECT_EQ(框[0]->资源_价格, 75);
  EXPECT_EQ(框[0]->资源_图像.name, "图_单位");
  EXPECT_EQ(框[0]->资源_信息文字, "说明");
  EXPECT_FLOAT_EQ(框[0]->冷却_上限值, 3);
  EXPECT_FLOAT_EQ(框[0]->冷却_默认上限值, 9);
  EXPECT_TRUE(框[0]->种植_地面单位);
  EXPECT_TRUE(框[0]->种植_普通);
  EXPECT_TRUE(框[1]->紫卡);
  EXPECT_EQ(播放("音效_选"), 2);
  // The chooser shows the card last looked at.
  EXPECT_EQ(信息图->picture.name, "图_单位");
  EXPECT_EQ(信息文字->text, "说明");

  // Tapping a taken chooser card gives its frame back.
  甲->点击();
  EXPECT_FALSE(甲->选中);
  // An emptied frame returns to its blank values, green flag included, so nothing of the old card
  // carries over to the next one placed there.
  EXPECT_FALSE(框[0]->资源_单位);
  EXPECT_EQ(框[0]->资源_价格, 0);
  EXPECT_TRUE(框[0]->绿卡);
  EXPECT_FALSE(框[0]->种植_普通);
  EXPECT_EQ(框[0]->选卡关联, nullptr);

  // Tapping a filled frame empties it and frees its chooser card.
  框[1]->点击();
  EXPECT_FALSE(框[1]->资源_单位);
  EXPECT_FALSE(框[1]->紫卡);
  EXPECT_FALSE(乙->选中);
  乙->点击();
  EXPECT_EQ(框[0]->选卡关联.get(), 乙);  // the first free frame again
}

TEST_F(卡槽夹具, 信息卡切换选中并清空信息栏) {
  Data_卡槽* 甲 = 选卡();
  Data_卡槽* 信息 = 新卡(选卡栏, "Obj_普通", [](Data_卡槽& k) { k.模式_信息框 = true; });
  // 甲 needs a free frame; without one its tap would do nothing and there would be no info text to
  // clear.
  帧框();
  甲->点击();
  EXPECT_EQ(信息文字->text, "说明");
  信息->点击();
  EXPECT_TRUE(信息->选中);
  EXPECT_TRUE(信息文字->text.empty());
  EXPECT_TRUE(信息图->picture.name.empty());
  EXPECT_EQ(信息图->color.a, 0);
  信息->点击();
  EXPECT_FALSE(信息->选中);
}

TEST_F(卡槽夹具, 框满了再选什么都不做) {
  for (int i = 0; i < 6; ++i) 帧框();
  std::vector<Data_卡槽*> 卡;
  for (int i = 0; i < 7; ++i) 卡.push_back(选卡());
  for (Data_卡槽* k : 卡) k->点击();
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(卡[i]->选中);
  EXPECT_FALSE(卡[6]->选中);
  EXPECT_EQ(卡[6]->选卡关联, nullptr);
  EXPECT_EQ(播放("音效_选"), 6);
}

TEST_F(卡槽夹具, 固定卡自己占框且放不回去) {
  Data_卡槽* 框1 = 帧框();
  帧框();
  Data_卡槽* 固 = 选卡("Obj_普通", [](Data_卡槽& k) { k.固定 = true; });
  // The pinned card claims its frame during an update, without a tap, so a frame has to run before
  // the checks.
  w->step();
  EXPECT_TRUE(固->选中);
  EXPECT_EQ(框1->选卡关联.get(), 固);
  EXPECT_TRUE(框1->固定);
  固->点击();
  EXPECT_TRUE(固->选中);
  框1->点击();
  EXPECT_TRUE(框1->资源_单位);
  // The claim is made from an update, so more frames are run to show that the card does not go on
  // to take the second frame.
  w->run_frames(3);
  EXPECT_EQ(ui->UI_卡牌框集[1]->选卡关联, nullptr);  // it took one frame only
}

TEST_F(卡槽夹具, 开战后选卡不再改卡栏) {
  Data_卡槽* 框1 = 帧框();
  Data_卡槽* 框2 = 帧框();
  Data_卡槽* 甲 = 选卡();
  Data_卡槽* 乙 = 选卡();
  甲->点击();
  ui->开始战斗 = true;
  // Turns the frames into battle cards, the empty one too. The base price is taken over here: the
  // 75 copied from the chooser card becomes 资源_初始价格.
  for (Data_卡槽* f : {框1, 框2}) f->成为战斗框();
  甲->点击();
  乙->点击();
  EXPECT_TRUE(甲->选中);
  EXPECT_FALSE(乙->选中);
  EXPECT_EQ(框1->选卡关联.get(), 甲);
  EXPECT_TRUE(框1->资源_单位);
  EXPECT_FALSE(框2->资源_单位);
  EXPECT_EQ(播放("音效_选"), 1);

  // The bar card itself is now a battle card: it selects instead of emptying.
  EXPECT_EQ(框1->资源_初始价格, 75);
  // The frame copied a first recharge of 3 s and no frame has run since. Without filling it by
  // hand, the tap would be refused as still charging.
  框1->冷却_当前值 = 框1->冷却_上限值;
  框1->点击();
  EXPECT_TRUE(框1->资源_单位);
  EXPECT_TRUE(框1->选中);
}

TEST_F(卡槽夹具, 无尽模式解锁过的霸王蕉开局就能用) {
  for (int 存档 : {0, 1}) {
    SCOPED_TRACE(存档);
    重建();
    ui->无尽模式 = true;
    w->settings().set_int("无尽存档_霸王蕉", 存档);
    // Starts locked, with a price of 1, so that an unlock shows in all three results: usable,
    // price 300 and the second picture. With a stored 0 the card must keep what it was given.
    Data_卡槽* k = 战斗卡("Obj_霸王蕉", 1, [&](Data_卡槽& k) {
      k.无法使用 = true;
      k.资源_图像2 = 图("图_单位2");
    });
    w->step();
    EXPECT_EQ(k->无法使用, 存档 == 0);
    EXPECT_EQ(k->资源_价格, 存档 ? 300 : 1);
    EXPECT_EQ(k->资源_图像.name, 存档 ? "图_单位2" : "图_单位");
  }
}

// ---- the shipped card templates ----

TEST(卡槽模板, 铲子卡和豌豆射手卡) {
  // Uses the real shipped content instead of the small test templates, so changes to those card
  // files can break this test.
  static std::shared_ptr<Content> content = Content::load(Content::default_dir());
  WorldOptions o;
  o.content = content;
  World w(o);
  w.create("游戏管理器")->add_component<Mannger_游戏管理器>();
  Object* cv = w.create("Canvas");
  cv->add_component<Canvas>();
  auto* ui = w.create("UI管理器", cv)->add_component<Mannger_UI管理器>();
  ui->阳光降落_冷却上限 = 0;
  ui->资源_阳光 = 100;
  Object* 栏 = w.create("卡栏", cv);
  ui->UI_卡牌框 = 栏->ref();

  Object* s = w.instantiate("卡槽_铲子", Vec3{}, cv);
  ASSERT_NE(s, nullptr);
  auto* 铲 = s->get<Data_卡槽>();
  ASSERT_NE(铲, nullptr);
  auto* 框 = w.instantiate("UI_卡牌框", Vec3{}, 栏)->get<Data_卡槽>();
  框->模式_被选卡框 = true;
  ui->UI_卡牌框集.push_back(Ref<Data_卡槽>(框));
  auto* 豌豆 = w.instantiate("卡槽_豌豆射手", Vec3{}, cv)->get<Data_卡槽>();
  // Moves the two cards 600 apart so that each simulated tap hits the card it is meant for.
  s->transform().set_local_position({-300, 0, 0});
  豌豆->transform().set_local_position({300, 0, 0});
  w.step();
  // The template names no widget paths: the card finds its own.
  ASSERT_NE(铲->UI_图像.get(), nullptr);
  ASSERT_NE(铲->UI_价格.get(), nullptr);
  ASSERT_NE(铲->UI_冷却遮罩.get(), nullptr);
  ASSERT_NE(铲->UI_选择显示.get(), nullptr);
  EXPECT_EQ(&铲->UI_图像框->object(), s);

  // The shovel needs no recharge and no money.
  EXPECT_TRUE(铲->已充能());
  EXPECT_EQ(铲->UI_冷却遮罩->fill_amount, 0);
  EXPECT_EQ(铲->资源_单位.name, "Bt_铲子");
  // With no money left, the shovel must still be selectable. The 100 is put back afterwards for
  // the pea card.
  ui->资源_阳光 = 0;
  w.ui().click(w, *铲->UI_图像框);
  w.run_frames(2);
  EXPECT_TRUE(铲->选中);
  EXPECT_EQ(ui->全局_当前选择卡槽.get(), 铲);
  ui->资源_阳光 = 100;

  EXPECT_EQ(豌豆->卡标签(), "豌豆射手");
  w.ui().click(w, *豌豆->UI_图像框);
  w.run_frames(2);
  EXPECT_EQ(框->卡标签(), "豌豆射手");
  ui->开始战斗 = true;
  框->成为战斗框();
  w.step();
  EXPECT_FALSE(框->已充能());
  // Together with the step before it this makes 126 frames, or 2.1 s. That is enough for the
  // shorter first charge, after which the limit becomes the regular 7.5 s.
  w.run_frames(125);
  EXPECT_TRUE(框->已充能());
  EXPECT_FLOAT_EQ(框->冷却_上限值, 7.5f);
  EXPECT_EQ(框->资源_价格, 100);
}

}  // namespace
}  // namespace lb
