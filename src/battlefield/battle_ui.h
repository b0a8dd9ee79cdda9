#pragma once
// The battle scene's hub: both camps' money, the selected card of each camp, the card
// bars, the mode flags, the start and end of the battle, pause, double speed, defeat
// and victory. Its frame step (the HUD: sky sun, pickups under the pointer, pause keys,
// the money cap, taps on special plants) lives in hud.cpp.
#include <string>
#include <vector>

#include "core/battle_link.h"
#include "platform/object.h"
#include "platform/resource_refs.h"

namespace lb {

class Data_卡槽;
class Data_单位主属性;
class Mannger_UI管理器;
class Data_刷怪器;
class Text;
class Image;
class Button;
class Slider;
class Dropdown;
class InputField;
class Toggle;

// The core layer asks its questions through 战斗接口. The manager's fields share names
// with that interface's methods (游戏结束, 模式_PVP, ...), so the overrides sit in this
// base and read the fields of the manager they belong to.
class 战斗接口_UI管理器 : public 战斗接口 {
 public:
  std::string 挑战关卡标签() const override;
  bool 状态_冰花() const override;
  bool 已选卡槽(int 阵营) const override;
  void 资源_增加(int 阵营, int 数量) override;
  bool 大锅(int 阵营) const override;
  bool Z科技保险公司(int 阵营) const override;
  std::vector<卡槽视图> 卡牌框集(int 阵营) override;
  bool 游戏结束() const override;
  void 设置游戏结束(bool v) override;
  bool 模式_PVP() const override;
  void 分数_增加(int 阵营) override;
  void 僵尸到达底线() override;

 private:
  Mannger_UI管理器& self();
  const Mannger_UI管理器& self() const;
};

class Mannger_UI管理器 : public Component, public 战斗接口_UI管理器 {
  LB_COMPONENT(Mannger_UI管理器)
 public:
  // The scene's instance; a handle, so a manager of an ended scene reads as none.
  static inline Ref<Mannger_UI管理器> GetMannger;
  static Mannger_UI管理器* get() { return GetMannger.get(); }

  // The money cap: income stops at it, and once per frame it also trims money set directly.
  static constexpr int 资源上限 = 9975;

  float 状态判断间隔 = 0;
  bool 状态_冰花 = false;

  // Versus readiness and perks.
  bool 阵营1已准备 = false, 阵营2已准备 = false;
  bool 阵营1准备充分 = false, 阵营2准备充分 = false;
  bool 阵营1大锅 = false, 阵营2大锅 = false;
  bool 阵营1Z科技保险公司 = false, 阵营2Z科技保险公司 = false;
  Ref<Object> 按钮_隐藏阵营1, 按钮_隐藏阵营2;
  Ref<Object> UI_阵营1胜利, UI_阵营2胜利;
  Ref<Object> 分数框, 分数1, 失去分数1, 分数2, 失去分数2, 分数3, 失去分数3;
  Ref<Object> 阵营2分数框, 阵营2分数1, 阵营2失去分数1, 阵营2分数2, 阵营2失去分数2, 阵营2分数3, 阵营2失去分数3;
  int 分数 = 0, 阵营2分数 = 0;

  bool 开始战斗 = false;
  ClipList 音效_种植植物, 音效_种植植物_水中, 音效_铲子, 音效_错误, 音效_选取卡槽, 音效_游戏胜利,
      音效_游戏失败;
  bool 模式_PVP = false;
  bool 已准备 = false;
  Ref<Object> UI_PVP卡槽选择框1, UI_PVP卡槽选择框2;
  std::string 挑战关卡标签;
  // The camp the player plays outside versus, from the level data ("玩家阵营"): 2 sends
  // the zombies against plants the level places. Fixed for the battle, so it is no
  // editor field and no part of the world's state.
  int 玩家阵营 = 1;

  TemplateRef 物体_卡牌框;
  TemplateRef 物体_字幕;
  TemplateRef 物体_阳光;
  float 阳光降落_冷却 = 0;
  float 阳光降落_冷却上限 = 15;
  PictureRef 卡槽图像_绿卡, 卡槽图像_紫卡;
  bool 游戏结束 = false;
  int 卡牌框数 = 6;

  Ref<Object> UI_总选卡框, UI_总选卡框2;
  Ref<Object> UI_卡牌框, UI_卡牌框2;
  Ref<Object> UI_选择卡牌框;
  Ref<Object> UI_僵尸预览;
  Ref<Object> UI_游戏失败, UI_游戏失败_无尽;
  Ref<Text> UI_游戏失败文字_无尽;
  Ref<Object> UI_游戏胜利_无尽;
  Ref<Object> UI_暂停菜单;
  Ref<Data_刷怪器> UI_刷怪器;
  Ref<Image> UI_选卡信息图像, UI_选卡信息图像2;
  Ref<Image> UI_加速按钮图像;
  Ref<Text> UI_选卡信息文字, UI_选卡信息文字2;
  Ref<Text> UI_关卡名称;
  Ref<Text> UI_无尽波数;
  Ref<Button> 开始战斗按钮, 开始战斗按钮2;
  Ref<Button> 无尽_查看按钮;
  Ref<Slider> 暂停菜单_音效, 暂停菜单_音乐;
  Ref<Button> 无尽_UI_继续游戏;
  bool 无尽模式 = false, 沙盒模式 = false;

  // Sandbox panel widgets (read each frame in the sandbox).
  Ref<Dropdown> 沙盒数据栏_阵营, 沙盒数据栏_方向;
  Ref<Image> 沙盒数据栏_暂停;
  Ref<InputField> 沙盒数据栏_生命值, 沙盒数据栏_临界值, 沙盒数据栏_防具值, 沙盒数据栏_攻击力, 沙盒数据栏_移动速度,
      沙盒数据栏_移动动画, 沙盒数据栏_攻击动画, 沙盒数据栏_攻击范围, 沙盒数据栏_尺寸;
  Ref<Toggle> 沙盒数据栏_无法移动, 沙盒数据栏_无法攻击, 沙盒数据栏_植物叠加, 沙盒数据栏_无敌, 沙盒数据栏_白天;

  float PVP植物收入_上限 = 0, PVP植物收入 = 0, PVP僵尸收入_上限 = 0, PVP僵尸收入 = 0;

  // Sandbox values kept from the panel.
  int 沙盒数据_阵营 = 1;
  float 沙盒数据_方向 = 1;
  float 沙盒数据_生命值 = 0, 沙盒数据_临界值 = 0, 沙盒数据_防具值 = 0, 沙盒数据_攻击力 = 0, 沙盒数据_移动速度 = 0;
  float 沙盒数据_移动动画 = 1, 沙盒数据_攻击动画 = 1, 沙盒数据_攻击范围 = 0, 沙盒数据_尺寸 = 1;
  bool 沙盒数据_无法移动 = false, 沙盒数据_无法攻击 = false, 沙盒数据_植物叠加 = false, 沙盒数据_无敌 = false;

  // The frames made at set-up, in creation order.
  std::vector<Ref<Data_卡槽>> UI_卡牌框集, UI_卡牌框集2;
  Ref<Text> UI_阳光框, UI_阳光框2;
  int 资源_阳光 = 0, 资源_阳光2 = 0;
  Ref<Data_卡槽> 全局_当前选择卡槽, 全局_当前选择卡槽2;

  static void reflect(TypeBuilder& b);

  // ---- camps ----
  int& 资源(int 阵营) { return 阵营 == 1 ? 资源_阳光 : 资源_阳光2; }
  Ref<Data_卡槽>& 当前选择卡槽(int 阵营) { return 阵营 == 1 ? 全局_当前选择卡槽 : 全局_当前选择卡槽2; }
  std::vector<Ref<Data_卡槽>>& 卡牌框集_of(int 阵营) { return 阵营 == 1 ? UI_卡牌框集 : UI_卡牌框集2; }
  // The player's chooser and bar (camp 1's unless the player sends the zombies).
  Ref<Object>& 玩家总选卡框() { return 玩家阵营 == 2 ? UI_总选卡框2 : UI_总选卡框; }
  Ref<Object>& 玩家卡牌框() { return 玩家阵营 == 2 ? UI_卡牌框2 : UI_卡牌框; }
  // The money counter a camp's pickups fly to.
  Text* 阳光框(int 阵营) const { return 阵营 == 1 ? UI_阳光框.get() : UI_阳光框2.get(); }

  // ---- start and end ----
  // The battle starts: game speed 1 and 开始战斗. The spawner's start calls it.
  void 开始();
  // Defeat, outside versus mode. Acts only while the game speed is above 0.
  void 游戏失败() override;
  // Claims the battle's one result: true the first time, false once a victory or a
  // defeat has been settled in this scene. The spawner's victory and the defeat ask it,
  // so only the first of the two takes effect, even without a game manager.
  bool 结算();
  // Versus results: act unconditionally; their callers test the speed.
  void PVP僵尸胜利() override;
  void PVP植物胜利();

  // Endless stages scale the counts of a spawner by S (set-up of the level data).
  void 无尽关卡数量(float S, Data_刷怪器& D);

  // ---- endless mode (endless.cpp) ----
  // Buttons of the endless battle: a new run, the saved run, the stage of the counter.
  void 无尽新游戏();
  void 无尽继续游戏();
  void 无尽下一波();
  // The endless victory saves the whole board, the money and the counters in one
  // transaction of the stored settings.
  void 无尽保存数据();
  // Set-up in endless mode: the saved board comes back before the card bars are built.
  void 无尽读取数据();
  // Shows or hides the card chooser, for a look at the board under it.
  void 无尽查看();

  // ---- versus (versus.cpp) ----
  // Ready buttons: each hands over its own label; the camp's flag follows the label,
  // then 准备 toggles it and starts the battle when the other camp is waiting.
  void 阵营1开始准备(ObjectRef T);
  void 阵营2开始准备(ObjectRef T);
  void PVP准备(ObjectRef T);
  void PVP开始();
  void 隐藏阵营1();
  void 隐藏阵营2();

  // ---- sandbox (sandbox.cpp) ----
  void 沙盒按钮_暂停();
  void 沙盒按钮_初始化();
  // A card selected in the sandbox writes its template's values into the panel;
  // deselecting it empties them.
  void 沙盒_填写面板(const Data_卡槽& 卡);
  void 沙盒_清空面板();
  // Planting in the sandbox applies the panel to the new unit.
  void 沙盒_应用(Data_单位主属性& d);

  // ---- pause and double speed ----
  void 打开暂停菜单();
  void 游戏加速();
  void aa();
  void bb();
  void cc();
  void dd();
  void ee();

  void on_wake() override;
  void on_start() override;
  void on_frame() override;
  void on_destroy() override;

  // The HUD steps, one frame's worth (hud.cpp); on_frame runs them in order.
  void HUD_冰花检查();
  void HUD_PVP分数灯();
  void HUD_点击特殊植物();
  void HUD_资源上限();
  void HUD_暂停按键();
  void HUD_沙盒面板();
  void HUD_天降阳光();
  void HUD_PVP收入();
  void HUD_开始按钮();
  void HUD_阳光框与拾取();

 private:
  // Set-up at creation: card bars, level data and preview.
  void 初始化();
  // The units a level stands on the field before the battle (tombstones, the plants the
  // player's zombies face).
  void 放置关卡单位(const std::string& 关卡id);
  void 创建卡牌框(Object* 卡牌框, std::vector<Ref<Data_卡槽>>& 集);
  // Toggles 1 ⇄ 2 unless the battle has ended; speed 0 stays.
  void 切换加速();
  // A result (victory or defeat) has been paid out in this scene.
  bool 已结算_ = false;
  // A rewarded video's completion: stores the unlock and toggles, through a handle so a
  // callback arriving after the scene is gone only stores the key.
  void 解锁加速(const char* 键);
  bool 已初始化_ = false;
};

}  // namespace lb
