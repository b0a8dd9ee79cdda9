#pragma once
// The plants that bless allies of their own camp with a timed status. Their target is
// an ally to bless; a casting then blesses every ally its reach takes in:
//  - the verbena (6 s): males take less damage, females deal more, flowers act faster;
//    it starts a casting for an ally within one row, and the casting also reaches the
//    allies two rows away;
//  - the butterfly orchid (5 s): everything the ally does runs faster, one row each side;
//  - the angel cotton (8 s, its own row): less physical damage, and 300 HP healed;
//  - the little-brother sprout lobs a blessing at one melee ally in front of it, which
//    makes it faster and harder-hitting when it lands there.
#include <optional>
#include <string>
#include <vector>

#include "platform/resource_refs.h"
#include "units/plant_pattern.h"

namespace lb {

// What tells the three casters apart.
struct 祝福设置 {
  std::string 状态;                         // the status given
  float 秒 = 0;                             // for how long
  float Data_单位主属性::*计时 = nullptr;   // that status's timer on the record
  std::optional<float> 触发上限;            // only an ally whose timer is at most this starts a casting
  int 施法行差 = 0;                         // a casting reaches the rows this far away
  bool 需普通 = false;                      // ordinary plants only
  bool 需性别 = false;                      // males or females only
};

// The casters' pattern: the search finds an ally that starts a casting, "ATTACK" blesses
// every ally in reach, the restart of the timer is a random value in [−0.1, 0.1].
class AI_祝福植物 : public AI_植物行为 {
 public:
  TemplateRef 物体_BUFF;
  ClipList 音效_攻击;  // kept for the template; the casters bless in silence

  static void reflect(TypeBuilder& b);
  virtual const 祝福设置& 祝福参数() const = 0;

  // An ally that starts a casting.
  bool 判断_自有目标(Data_单位主属性* d) override;
  const 目标判定* 目标表() const override { return nullptr; }
  // An ally a casting blesses.
  bool 判断_目标判断_范围(const Data_单位主属性* d) const;
  void 响应_攻击() override;
  // One ally's blessing: its visual while its timer has run out, then the status.
  virtual void 祝福(Data_单位主属性& u);

 private:
  bool 判断_种类(const Data_单位主属性* d) const;
};

class AI_美人樱ai : public AI_祝福植物 {
  LB_COMPONENT(AI_美人樱ai)
 public:
  static void reflect(TypeBuilder& b) { AI_祝福植物::reflect(b); }
  const 植物设置& 植物参数() const override;
  const 祝福设置& 祝福参数() const override;
};

class AI_蝴蝶兰ai : public AI_祝福植物 {
  LB_COMPONENT(AI_蝴蝶兰ai)
 public:
  static void reflect(TypeBuilder& b) { AI_祝福植物::reflect(b); }
  const 植物设置& 植物参数() const override;
  const 祝福设置& 祝福参数() const override;
};

class AI_天使棉ai : public AI_祝福植物 {
  LB_COMPONENT(AI_天使棉ai)
 public:
  TemplateRef 物体_治疗;          // made where an ally is healed
  ClipList 音效_治疗;  // one clip per heal

  static void reflect(TypeBuilder& b);
  const 植物设置& 植物参数() const override;
  const 祝福设置& 祝福参数() const override;
  // The visual, the heal of an ally below its maximum, then the status.
  void 祝福(Data_单位主属性& u) override;
};

class AI_小弟芽ai : public AI_植物行为 {
  LB_COMPONENT(AI_小弟芽ai)
 public:
  TemplateRef 物体_子弹;
  std::vector<PictureRef> 图像;  // each shot shows one of them
  ClipList 音效_攻击;

  static void reflect(TypeBuilder& b);
  const 植物设置& 植物参数() const override;
  // An ordinary melee ally in front of it in its row, whose blessing is gone or nearly so.
  bool 判断_自有目标(Data_单位主属性* d) override;
  const 目标判定* 目标表() const override { return nullptr; }
  // The lob at the target, or 2 ahead when it has none.
  void 响应_攻击() override;
};

}  // namespace lb
