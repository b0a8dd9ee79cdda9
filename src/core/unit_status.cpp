// The record's status pass, which turns status timers into this frame's factors,
// flags and tint, and its colour pass, which eases the shown tint toward it.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/battle_link.h"
#include "core/game_manager.h"
#include "core/unit_record.h"
#include "platform/armature.h"
#include "platform/physics.h"
#include "platform/world.h"

namespace lb {

namespace {
// Stack levels are small counts; the bound only keeps a wild editor value from stalling a frame.
constexpr int k最大层数 = 1000;

// Rounds a fractional level up, so 0.2 counts as one layer and 2.5 as three. The clamp comes
// before the cast, because a float too large for an int, or an infinite one, must not reach the
// conversion.
int 层数(float level) {
  double s = std::ceil(static_cast<double>(level));
  return static_cast<int>(std::clamp(s, 0.0, static_cast<double>(k最大层数)));
}

// The status block is read by its place in the record, which has a vtable, so its offsets
// are the compiler's (both compilers the game builds with lay it out in declaration order).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
constexpr std::size_t k块起 = offsetof(Data_单位主属性, 状态_钢地刺BUFF);
// Place of a field counted in floats from the block's start: the first field is 0, and the one
// four bytes after it is 1. The case labels, the block's length and the split of the walk all
// derive from it.
#define 位(字段) static_cast<int>((offsetof(Data_单位主属性, 字段) - k块起) / sizeof(float))
// A case of the walk: the entry of the field at place i, and a check that it is there.
#define 项(i, 字段)                                                                     \
  case i:                                                                              \
    static_assert(std::is_same_v<decltype(Data_单位主属性::字段), float> && 位(字段) == i && \
                  (offsetof(Data_单位主属性, 字段) - k块起) % sizeof(float) == 0,          \
                  #字段 " keeps its place in the status block");
// The last field sits at place 57, so the block is 58 floats long. A field added behind it has to
// become the new end named here, or the mask drops its bit.
constexpr int k块长 = 位(状态_迅猛萝猎手BUFF) + 1;
// The active set is one 64-bit word, so a longer block would need another representation.
static_assert(k块长 <= 64);

// One bit per field of the block, set when the field is not at or below 0 (a NaN is set).
uint64_t 活位(const char* 块) {
#if defined(__SSE2__)
  // Sixteen floats a step, their four compares packed to one byte mask; the last step
  // reads on into the fields declared after the block, whose bits are dropped.
  static_assert(offsetof(Data_单位主属性, 状态_被吞噬) - k块起 == 63 * sizeof(float),
                "sixty-four floats from the block's start lie in the record");
  const __m128 零 = _mm_setzero_ps();
  // Compares four floats at once, each giving a lane of all ones or all zeros. "Not less or equal"
  // is true for a NaN where "greater" would be false, and the unaligned load is needed because the
  // block has no promised 16-byte alignment.
  auto 比 = [&](int i) {
    return _mm_castps_si128(_mm_cmpnle_ps(_mm_loadu_ps(reinterpret_cast<const float*>(块 + i * sizeof(float))), 零));
  };
  uint64_t m = 0;
  for (int i = 0; i < 64; i += 16) {
    // The signed packs keep -1 as -1 and 0 as 0 while narrowing each lane, and they keep the lanes
    // in order. After both packs, byte n of the sixteen stands for float i + n.
    const __m128i a = _mm_packs_epi32(比(i), 比(i + 4)), b = _mm_packs_epi32(比(i + 8), 比(i + 12));
    m |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(a, b)))) << i;
  }
  // With 58 fields this clears bits 58 to 63, which came from the floats behind the block. The
  // length test avoids a shift by 64, which is undefined.
  return k块长 < 64 ? m & ((uint64_t{1} << k块长) - 1) : m;
#else
  uint64_t m = 0;
  for (int i = 0; i < k块长; ++i) {
    float v;
    std::memcpy(&v, 块 + i * sizeof(float), sizeof v);
    // Negated rather than written as v > 0, so that a NaN sets its bit here just as in the vector
    // branch.
    if (!(v <= 0)) m |= uint64_t{1} << i;
  }
  return m;
#endif
}
}  // namespace

void Data_单位主属性::定义_状态定义() { 定义_状态定义于(游戏帧时间()); }

// Rebuilds the frame's values in a fixed order: reset to neutral or to the persistent bases, walk
// the block up to the freeze, handle the two levels with separate timers, then walk the remaining
// stack levels. Because of the reset, factors do not pile up from frame to frame. Timers and
// current HP are not reset, so each call lowers them again and the pass should run once per frame.
void Data_单位主属性::定义_状态定义于(const float g) {
  // Keep the collider's world height whatever the unit's scale. A size of 0 or
  // below has no such scale, so the collider is left as it is.
  BoxCollider* bc = 碰撞体_.get();
  if (!bc || &bc->object() != &object()) {
    bc = object().get<BoxCollider>();
    碰撞体_ = Ref<BoxCollider>(bc);
  }
  if (bc) {
    if (属性修正_尺寸 > 0 && std::isfinite(属性修正_尺寸)) {
      // Dividing by the size cancels the scale: height 1.5 at size 2 gives a local height of 0.75
      // and an offset of 0.375. The offset is half the height, which keeps the box's lower edge at
      // the unit's origin.
      bc->set_offset({bc->offset.x, 属性修正_Y碰撞体 * 0.5f / 属性修正_尺寸});
      bc->set_size({bc->size.x, 属性修正_Y碰撞体 / 属性修正_尺寸});
    }
  }

  // The stack levels below add shares of the initial value, not of the running one, so they add up
  // linearly: three levels of 0.25 give 1.75 times the initial damage.
  攻击_伤害值 = 攻击_初始伤害值;
  属性修正_受到伤害 = 1;
  属性修正_全局速度 = 1;
  属性修正_伤害值 = 1;
  状态_伤害抗性 = 1;
  状态_爆炸抗性 = 1;
  状态_火焰抗性 = 1;
  状态_物理抗性 = 1;
  状态_魔法抗性 = 1;
  状态_穿刺抗性 = 1;
  状态_切割抗性 = 1;
  状态_钝击抗性 = 1;
  状态_毒液抗性 = 1;
  状态_防具物理抗性 = 1;
  颜色_透明度 = 状态_透明度;
  状态_免疫碾压秒杀 = false;
  // Both detection flags belong to this pass: a value set elsewhere lasts only until the next
  // call.
  特性_无法被单位检测 = false;
  特性_无法被子弹检测 = false;
  颜色_当前颜色 = Color(1, 1, 1, 1);
  // The persistent flags are the starting point, and the entries below only ever raise these two
  // to true, so no status can lift a persistent block.
  特征_无法移动 = 状态_无法移动;
  特征_无法攻击 = 状态_无法攻击;
  属性修正_移动速度 = 状态_移动动画;
  属性修正_攻击速度 = 状态_攻击动画;

  // A timer that counts down: active (and lowered) while above 0.
  auto 计时 = [g](float& t) {
    // Written as the same test as the bit mask, so a NaN counts as active in both.
    if (t <= 0) return false;
    // The timer may end below 0 and the effect still applies in that frame: 0.01 left with a step
    // of 0.016 returns true and leaves -0.006. A step of 0 keeps the effect without using it up.
    t -= g;
    return true;
  };
  auto 染色 = [this](float r, float gg, float b) {
    Color& c = 颜色_当前颜色;
    // Averages with the tint so far, so later entries weigh more and the order of the walk shows
    // in the result. White mixed with (2, 0.5, 0.5) gives (1.5, 0.75, 0.75); mixing in (0, 0, 5)
    // then gives (0.75, 0.375, 2.875). Alpha stays 1 here, since transparency is kept in its own
    // field.
    c = Color((c.r + r) / 2, (c.g + gg) / 2, (c.b + b) / 2, (c.a + 1) / 2);
  };
  auto 隐藏 = [this] {
    特性_无法被单位检测 = true;
    特性_无法被子弹检测 = true;
  };

  // Each case is the pass's entry for one field of the status block, at the field's place
  // in the block; the walk takes the fields above 0 (or not a number) in that order, and
  // leaves out only entries that would do nothing.
  auto 走 = [&](uint64_t 位集) {
    while (位集) {
      const int i = std::countr_zero(位集);
      // Clears the lowest set bit, so the places come up in ascending order. Entries change no
      // block field but their own, which is why a set taken before the walk stays valid
      // throughout.
      位集 &= 位集 - 1;
      switch (i) {
        项(0, 状态_钢地刺BUFF)
          if (计时(状态_钢地刺BUFF)) {
            染色(0.6f, 0.6f, 0);
            // The reciprocal cancels a factor below 1: 0.5 gives 2, and their product is 1. The
            // range test also rules out a division by zero. Assigning is fine because this is the
            // first entry, and later ones multiply onto it.
            if (属性修正_穿刺抗性 > 0 && 属性修正_穿刺抗性 < 1) 状态_穿刺抗性 = 1 / 属性修正_穿刺抗性;
            // Armour that still has points and covers the whole unit replaces the value taken from
            // the body; the two are not combined.
            if (防具_修正_穿刺抗性 > 0 && 防具_修正_穿刺抗性 < 1 && 防具_当前值 > 0 && !防具_特性_仅前端保护 &&
                !防具_特性_仅局部保护)
              状态_穿刺抗性 = 1 / 防具_修正_穿刺抗性;
          }
          break;
        // The pass reads this field without counting it down. Multiplying by 0 stops the unit
        // whatever speed factors come before or after.
        项(1, 状态_大蒜晕眩)
          if (状态_大蒜晕眩 > 0) 属性修正_全局速度 *= 0;
          break;
        // The timer is called before the boss test, so it runs down on a boss too, only without
        // the slowdown.
        项(2, 状态_幽灵辣椒攻击)
          if (计时(状态_幽灵辣椒攻击) && !判断_Boss) 属性修正_全局速度 *= 0.8f;
          break;
        项(3, 状态_电磁)
          if (计时(状态_电磁)) 属性修正_全局速度 *= 0;
          break;
        项(4, 状态_小弟芽BUFF)
          if (计时(状态_小弟芽BUFF)) {
            属性修正_全局速度 *= 1.25f;
            属性修正_伤害值 *= 1.25f;
          }
          break;
        项(5, 状态_法老王BUFF)
          if (计时(状态_法老王BUFF)) 属性修正_全局速度 *= 1.5f;
          break;
        项(6, 状态_蝴蝶兰加速)
          if (计时(状态_蝴蝶兰加速)) {
            染色(2, 0.5f, 0.5f);
            属性修正_全局速度 *= 1.4f;
          }
          break;
        项(7, 状态_豌豆田BUFF)
          if (计时(状态_豌豆田BUFF)) 属性修正_攻击速度 *= 1.25f;
          break;
        项(8, 状态_荆棘魔地刺休眠)
          if (计时(状态_荆棘魔地刺休眠)) 染色(0.25f, 0.25f, 0.25f);
          break;
        项(9, 状态_野虎草BUFF)
          if (状态_野虎草BUFF > 0) {
            染色(2, 0.5f, 0.5f);
            属性修正_攻击速度 *= 1.5f;
          }
          break;
        // Three independent tests, so one unit can receive several of these bonuses at once.
        项(10, 状态_美人樱BUFF)
          if (计时(状态_美人樱BUFF)) {
            if (判断_雄性) 状态_伤害抗性 *= 0.75f;
            if (判断_雌性) 属性修正_伤害值 *= 1.25f;
            if (种族_花朵) 属性修正_全局速度 *= 1.25f;
          }
          break;
        项(11, 状态_闹鬼幽灵)
          if (计时(状态_闹鬼幽灵)) 属性修正_全局速度 *= 0.5f;
          break;
        项(12, 状态_双子向日葵BUFF)
          if (计时(状态_双子向日葵BUFF)) {
            染色(2, 1, 0.5f);
            属性修正_全局速度 *= 1.35f;
          }
          break;
        项(13, 状态_橄榄球巨尸狂暴)
          if (计时(状态_橄榄球巨尸狂暴)) {
            染色(3, 0, 0);
            属性修正_移动速度 *= 4;
            属性修正_攻击速度 *= 1.5f;
          }
          break;
        项(14, 状态_Z科技兴奋剂)
          if (计时(状态_Z科技兴奋剂)) {
            染色(3, 0, 0);
            属性修正_全局速度 *= 1.5f;
          }
          break;
        项(15, 状态_史莱姆点燃)
          if (计时(状态_史莱姆点燃)) 染色(2, 0, 0);
          break;
        项(16, 状态_嘈杂石榴BUFF)
          if (计时(状态_嘈杂石榴BUFF)) {
            染色(2, 0, 0);
            属性修正_移动速度 *= 2.5f;
            属性修正_攻击速度 *= 1.5f;
            状态_伤害抗性 *= 1.25f;
          }
          break;
        项(17, 状态_恶魔坚果墙诅咒)
          if (计时(状态_恶魔坚果墙诅咒)) {
            染色(0.5f, 0, 0);
            状态_物理抗性 *= 2;
          }
          break;
        项(18, 状态_魔法柠檬BUFF)
          if (计时(状态_魔法柠檬BUFF)) {
            染色(0.5f, 0.5f, 0);
            状态_魔法抗性 *= 1.75f;
          }
          break;
        项(19, 状态_油糊地衣油糊)
          if (计时(状态_油糊地衣油糊)) {
            染色(0.4f, 0.4f, 0);
            状态_爆炸抗性 *= 1.5f;
            状态_火焰抗性 *= 1.5f;
            属性修正_移动速度 *= 0.7f;
          }
          break;
        项(20, 状态_伤残)
          if (计时(状态_伤残)) {
            染色(0.4f, 0.4f, 0);
            状态_穿刺抗性 *= 1.25f;
            状态_切割抗性 *= 1.25f;
            属性修正_移动速度 *= 0.75f;
          }
          break;
        项(21, 状态_荆棘剑龙BUFF)
          if (计时(状态_荆棘剑龙BUFF)) {
            染色(0.4f, 0.4f, 0);
            状态_穿刺抗性 *= 1.5f;
          }
          break;
        项(22, 状态_美须藤守护)
          if (状态_美须藤守护 > 0) {
            状态_免疫碾压秒杀 = true;
            状态_伤害抗性 *= 0.75f;
          }
          break;
        项(23, 状态_黏糊)
          if (计时(状态_黏糊)) {
            染色(0.4f, 0.6f, 0);
            属性修正_移动速度 *= 0.7f;
          }
          break;
        项(24, 状态_Z射线)
          if (计时(状态_Z射线)) {
            特征_无法移动 = true;
            特征_无法攻击 = true;
            颜色_透明度 *= 0.5f;
            隐藏();
          }
          break;
        项(25, 状态_沙子)
          if (计时(状态_沙子)) {
            染色(0.4f, 0.4f, 0);
            特征_无法攻击 = true;
            属性修正_移动速度 *= 0.5f;
          }
          break;
        项(26, 状态_全息花圈)
          if (计时(状态_全息花圈)) {
            隐藏();
            颜色_透明度 *= 0.5f;
          }
          break;
        项(27, 状态_鲜血花圈)
          if (计时(状态_鲜血花圈)) {
            染色(1, 0.5f, 0.5f);
            属性修正_全局速度 *= 4;
            // Drains 7.5% of maximum HP per unit of game time, so 15 for a maximum of 200. It is
            // taken straight from HP, past the damage receivers, and can push it below 0.
            生命值_当前值 -= 0.075f * 生命值_上限值 * g;
          }
          break;
        项(28, 状态_忍者隐身)
          if (状态_忍者隐身 > 0) {
            隐藏();
            颜色_透明度 *= 0.5f;
            属性修正_全局速度 *= 1.5f;
          }
          break;
        项(29, 状态_蒲公英花粉)
          if (计时(状态_蒲公英花粉)) 属性修正_全局速度 *= 0;
          break;
        项(30, 状态_眩晕)
          if (计时(状态_眩晕)) 属性修正_全局速度 *= 0;
          break;
        项(31, 状态_超新星晕眩)
          if (计时(状态_超新星晕眩)) {
            染色(0.5f, 0.2f, 0.2f);
            属性修正_全局速度 *= 0;
          }
          break;
        项(32, 状态_潜行)
          if (状态_潜行 > 0) 隐藏();
          break;
        项(33, 状态_贪食茄贡品)
          if (状态_贪食茄贡品 > 0) 染色(0.8f, 0.4f, 0.8f);
          break;
        项(34, 状态_狙击豌豆瞄准标志)
          计时(状态_狙击豌豆瞄准标志);
          break;
        项(35, 状态_黑暗骑士守护)
          if (计时(状态_黑暗骑士守护)) {
            染色(0.75f, 0.75f, 0.75f);
            状态_物理抗性 *= 0.5f;
          }
          break;
        项(36, 状态_天使棉BUFF)
          if (计时(状态_天使棉BUFF)) {
            染色(1.25f, 1.25f, 1.25f);
            状态_物理抗性 *= 0.7f;
          }
          break;
        项(37, 状态_豌豆教父BUFF)
          if (状态_豌豆教父BUFF > 0) 染色(0.5f, 2, 0.5f);
          break;
        项(38, 状态_魅惑)
          if (状态_魅惑 > 0) {
            染色(2, 0.5f, 2);
            属性修正_移动速度 *= 0.75f;
            属性修正_伤害值 *= 1.25f;
          }
          break;
        项(39, 状态_胡萝卜角龙防御)
          if (状态_胡萝卜角龙防御 > 0) 状态_伤害抗性 *= 0.75f;
          break;
        项(40, 状态_周刊僵尸狂暴)
          if (计时(状态_周刊僵尸狂暴)) {
            染色(2, 0, 0);
            状态_伤害抗性 *= 0;
          }
          break;
        项(41, 状态_Z护盾)
          if (计时(状态_Z护盾)) 状态_伤害抗性 *= 0;
          break;
        项(42, 状态_骑士狂暴)
          if (计时(状态_骑士狂暴)) {
            染色(2, 0, 0);
            属性修正_全局速度 *= 3;
          }
          break;
        项(43, 状态_吃了宅宅萝卜)
          if (状态_吃了宅宅萝卜 > 0) {
            染色(2, 2, 0.5f);
            状态_伤害抗性 *= 0.5f;
            属性修正_全局速度 *= 2;
            属性修正_伤害值 *= 2;
          }
          break;
        项(44, 状态_国王菇BUFF)
          if (计时(状态_国王菇BUFF)) {
            染色(2, 1, 0.5f);
            属性修正_伤害值 *= 1.3f;
          }
          break;
        项(45, 状态_沉默苹果沉默)
          if (状态_沉默苹果沉默 > 0) {
            染色(0.25f, 0.25f, 0.25f);
            特征_无法攻击 = true;
          }
          break;
        项(46, 状态_宇宙坚果BUFF)
          if (计时(状态_宇宙坚果BUFF)) 状态_伤害抗性 *= 0;
          break;
        项(47, 状态_毒蝎草毒素)
          if (计时(状态_毒蝎草毒素)) 染色(0.5f, 1, 0.5f);
          break;
        项(48, 状态_榴莲毒素)
          if (计时(状态_榴莲毒素)) {
            染色(0.5f, 2, 0.5f);
            // Scaled by the unit's own poison modifier, not by the status factor that other toxins
            // raise in this pass.
            生命值_当前值 -= 35 * g * 属性修正_毒液抗性;
          }
          break;
        项(49, 状态_毒樟木毒素)
          if (计时(状态_毒樟木毒素)) {
            染色(0.5f, 2, 0.5f);
            属性修正_移动速度 *= 0.75f;
            属性修正_伤害值 *= 0.75f;
            生命值_当前值 -= 10 * g * 属性修正_毒液抗性;
            状态_毒液抗性 *= 1.25f;
          }
          break;
        项(50, 状态_毒爆菇BUFF)
          if (计时(状态_毒爆菇BUFF)) {
            染色(0.75f, 2, 0.75f);
            属性修正_移动速度 *= 0.75f;
            状态_毒液抗性 *= 2;
          }
          break;
        项(51, 状态_受伤)
          if (计时(状态_受伤)) 染色(5, 5, 5);
          break;
        // The freeze has the next place, so it is still above 0 here in the frame it runs out, and
        // the chill resumes one frame later.
        项(52, 状态_冰冻)
          // The chill waits, neither acting nor running down, while the unit is frozen.
          if (状态_冻结 <= 0 && 计时(状态_冰冻)) {
            染色(0, 0, 5);
            属性修正_全局速度 *= 0.5f;
            状态_钝击抗性 *= 1.2f;
            if (战斗接口::当前().状态_冰花()) 状态_伤害抗性 *= 1.5f;
          }
          break;
        项(53, 状态_冻结)
          if (计时(状态_冻结)) {
            染色(0, 0, 5);
            属性修正_全局速度 *= 0;
            状态_钝击抗性 *= 2;
          }
          break;
        项(54, 状态_骑士向日葵BUFF)
          if (状态_骑士向日葵BUFF > 0) {
            // Each level multiplies the one factor and adds to the damage: two levels give 0.64
            // and 1.5 times the initial damage.
            const int n = 层数(状态_骑士向日葵BUFF);
            for (int k = 0; k < n; ++k) {
              状态_伤害抗性 *= 0.8f;
              攻击_伤害值 += 0.25f * 攻击_初始伤害值;
            }
          }
          break;
        项(55, 状态_胡萝卜角龙BUFF)
          if (状态_胡萝卜角龙BUFF > 0) {
            const int n = 层数(状态_胡萝卜角龙BUFF);
            for (int k = 0; k < n; ++k) 状态_物理抗性 *= 0.8f;
          }
          break;
        项(56, 状态_迅猛萝幼苗BUFF)
          if (状态_迅猛萝幼苗BUFF > 0) {
            const int n = 层数(状态_迅猛萝幼苗BUFF);
            for (int k = 0; k < n; ++k) 攻击_伤害值 += 0.25f * 攻击_初始伤害值;
          }
          break;
        项(57, 状态_迅猛萝猎手BUFF)
          if (状态_迅猛萝猎手BUFF > 0) {
            const int n = 层数(状态_迅猛萝猎手BUFF);
            for (int k = 0; k < n; ++k) 攻击_伤害值 += 0.25f * 攻击_初始伤害值;
          }
          break;
        default: break;
      }
    }
  };

  const uint64_t 活 = 活位(reinterpret_cast<const char*>(this) + k块起);
  // Covers places 0 to 53, the freeze included. The walk is split here because the two levels
  // below take their turn between the freeze and the remaining stack levels, and the order of
  // float products and sums can change their last digits.
  constexpr uint64_t 至冻结 = (uint64_t{1} << (位(状态_冻结) + 1)) - 1;
  走(活 & 至冻结);
  计时(状态_公主向日葵状态时间);
  // Unlike the block's timers, this one ends its effect in the very frame it runs out, as the
  // level is cleared before it is used. A level set without a timer is cleared too.
  if (状态_公主向日葵状态时间 <= 0) 状态_公主向日葵状态 = 0;
  计时(状态_魔法书叶状态时间);
  if (状态_魔法书叶状态时间 <= 0) 状态_魔法书叶状态 = 0;
  if (状态_公主向日葵状态 > 0) {
    // Capped at three: a level of 5 still adds 1.05 times the initial damage, and a knight's
    // factor stops at about 0.42.
    const int n = std::min(层数(状态_公主向日葵状态), 3);
    for (int i = 0; i < n; ++i) {
      if (种族_骑士) 状态_伤害抗性 *= 0.75f;
      攻击_伤害值 += 0.35f * 攻击_初始伤害值;
    }
  }
  if (状态_魔法书叶状态 > 0) {
    const int n = 层数(状态_魔法书叶状态);
    for (int i = 0; i < n; ++i) 攻击_伤害值 += 0.25f * 攻击_初始伤害值;
  }
  走(活 & ~至冻结);
}
#undef 项
#undef 位
#pragma GCC diagnostic pop

// Reads the tint and transparency the status pass left, so it has to follow that pass to show the
// current frame. Without an armature the shown colour does not advance either.
void Data_单位主属性::定义_颜色定义() {
  Armature* arm = Data_Arm.get();
  if (!arm) return;
  // Raw frame time: the tint keeps easing while the game is paused.
  const float k = std::clamp(10 * world().dt(), 0.0f, 1.0f);
  Color& s = 颜色_显示颜色;
  const Color& t = 颜色_当前颜色;
  // Closes a share of the remaining gap each frame: 16% at a frame time of 0.016. From 0.1 upward
  // the share is clamped to 1, so a long frame lands on the target instead of overshooting.
  s.r += (t.r - s.r) * k;
  s.g += (t.g - s.g) * k;
  s.b += (t.b - s.b) * k;
  // Transparency is not eased, so hiding and reappearing show at once.
  s.a = 颜色_透明度;
  arm->color = s;
}

}  // namespace lb
