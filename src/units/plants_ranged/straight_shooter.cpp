/*
 * Builds the default tables the shooters copy and then alter, so a change to a default here
 * reaches each table that starts from it and leaves that field alone.
 */
#include "units/plants_ranged/straight_shooter.h"

namespace lb {

LB_REGISTER(AI_直线射手)

植物设置 射手设置() {
  植物设置 t;
  t.目标.单精度 = true;
  t.射击 = {射击事件{}};
  t.醒来事件 = false;
  t.休息状态 = {"stand"};
  return t;
}

植物设置 睡眠射手设置() {
  植物设置 t = 射手设置();
  t.创建 = 植物创建形式::睡眠搜索;
  t.醒来事件 = true;
  t.休息状态 = {"stand", "sj", "xl"};
  return t;
}

void AI_直线射手::reflect(TypeBuilder& b) {
  AI_单位行为::reflect(b);
  b.field("物体_子弹", &AI_直线射手::物体_子弹).field("音效_攻击", &AI_直线射手::音效_攻击);
}

const 植物设置& AI_直线射手::植物参数() const {
  static const 植物设置 s = 射手设置();
  return s;
}

}  // namespace lb
