#pragma once
// The battle grid: cells that take a tap and place the selected card of their camp
// under the placement rules (which planting kinds share a cell, which terrain a card
// accepts, which card upgrades which plant, and a few special actions), or shovel a
// unit off. Also the shovel's visual.
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/resource_refs.h"

namespace lb {

class Data_卡槽;
class Data_单位主属性;
class Mannger_UI管理器;

// Which plant a purple card replaces: the card's tag against the record of a unit on the
// cell (the upgrade table).
bool 升级匹配(const std::string& 卡标签, const Data_单位主属性& u);

// The live entries of the row lists 1 to 6, in row order (a unit listed twice comes twice).
std::vector<Data_单位主属性*> 全部单位();

class Data_地图格子 : public Component {
  LB_COMPONENT(Data_地图格子)
 public:
  // Working values of one tap: the lobber a mortar upgrade consumed and its damage.
  std::string 标签;
  float 攻击力 = 0;
  bool 格子类型_地面可放置 = false;
  bool 格子类型_水中可放置 = false;
  bool 格子类型_空中可放置 = false;
  bool 底线格子 = false;
  int 方向 = 1;
  int 阵营 = 1;
  // Working values of one tap, written by the placement test.
  bool 不种植实体 = false;
  std::string 种植类型;
  bool Buff_贪食茄贡品 = false;

  static void reflect(TypeBuilder& b);

  // A tap on the cell: places or shovels with the selected card of the cell's camp.
  void 点击();
  // The placement test for a card on this cell; also performs the special actions.
  bool 条件判断(Data_卡槽* data);

  // The units standing on the cell, in the query's order; units already on their way
  // out (destroyed this frame) no longer count.
  std::vector<Data_单位主属性*> 格子单位() const;
  // Where the cell's units stand: 0.5 below the cell's centre.
  Vec2 种植点() const;

  void on_frame() override;

 private:
  void 铲除(Data_卡槽& 卡, Mannger_UI管理器& ui);
  bool 升级放置(Data_卡槽& 卡, Mannger_UI管理器& ui);
  void 种植(Data_卡槽& 卡, Mannger_UI管理器& ui);
  // A released tap that began and ended on this cell, not on a widget.
  bool 被点击() const;

  bool 咖啡豆_ = false;  // the coffee flag an upgrade carries over to the new unit
};

// The shovel's visual: plays its animation and goes when it ends.
class BAI_铲子ai : public Component {
  LB_COMPONENT(BAI_铲子ai)
 public:
  // How long a visual drawn as a plain picture (no armature) stays, in engine seconds.
  float 持续时间 = 0.5f;
  static void reflect(TypeBuilder& b);
  void 动画结束();
  void on_wake() override;
};

}  // namespace lb
