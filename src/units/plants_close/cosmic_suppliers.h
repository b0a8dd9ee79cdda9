#pragma once
// The plants that hand out cosmic charges, writing them straight into the receivers'
// records. Charges flow forward along chains of gourds and flowers toward the users:
//  - the cosmic flower makes a charge each time its production timer fills and gives
//    it to a unit of its row ahead of it that has room; between cycles it passes on
//    charges it holds;
//  - the cosmic gourd is a battery: one charge per attack to the users of its row and
//    the two beside it, and only when none has room, on to a gourd or flower ahead;
//  - the cosmic bean is planted onto a holder and gives every holder of its row with
//    room three charges and 1000 HP, then goes.
#include <vector>

#include "platform/resource_refs.h"
#include "units/plant_pattern.h"

namespace lb {

// Tags of the suppliers that receive charges to pass them on.
inline constexpr const char* 标签_宇宙葫芦 = "宇宙葫芦";
inline constexpr const char* 标签_宇宙花 = "宇宙花";
bool 是宇宙能量传递者(const Data_单位主属性& d);

// The glow over a unit that has just taken a charge.
void 宇宙能量_特效(World& w, const TemplateRef& 物体_特效, const Data_单位主属性& 接收者);

class AI_宇宙葫芦ai : public AI_植物行为 {
  LB_COMPONENT(AI_宇宙葫芦ai)
 public:
  ClipList 音效_攻击;
  TemplateRef 物体_特效;

  static void reflect(TypeBuilder& b);
  const 植物设置& 植物参数() const override;
  // Users first; forwarding only when no target results.
  void 行动_目标集判断() override;
  // Energy users: any tag but the suppliers'.
  bool 判断_自有目标(Data_单位主属性* d) override;
  const 目标判定* 目标表() const override { return nullptr; }
  // Gourds and flowers strictly ahead.
  bool 判断_目标判断_后(Data_单位主属性* d);
  bool 判断_目标保留(Data_单位主属性* d) override;
  // The charge moves as the attack begins.
  void 状态改变_攻击() override;

 private:
  bool 判断_可充能(Data_单位主属性* d) const;
};

class AI_宇宙花ai : public AI_植物行为 {
  LB_COMPONENT(AI_宇宙花ai)
 public:
  ClipList 音效_攻击;
  TemplateRef 物体_特效;
  bool 能量状态 = false;  // this attack passes on a held charge (else a new one)

  static void reflect(TypeBuilder& b);
  const 植物设置& 植物参数() const override;
  // Searches while its timer is full or it holds a charge.
  bool 判断_搜索许可() override;
  bool 判断_自有目标(Data_单位主属性* d) override;
  const 目标判定* 目标表() const override { return nullptr; }
  void 状态改变_攻击() override;
  // The charge moves on "ATTACK".
  void 响应_攻击() override;
};

class AI_宇宙豆ai : public AI_植物行为 {
  LB_COMPONENT(AI_宇宙豆ai)
 public:
  ClipList 音效_攻击;

  static void reflect(TypeBuilder& b);
  const 植物设置& 植物参数() const override;
  // A holder of its row with room, detectable or not.
  bool 判断_自有目标(Data_单位主属性* d) override;
  const 目标判定* 目标表() const override { return nullptr; }
  // Three charges and 1000 HP to every holder of its row with room, each capped.
  void 响应_攻击() override;
};

}  // namespace lb
