#pragma once
// The sleep rule of the mushrooms: by day a mushroom starts asleep ("sj") unless a coffee
// bean has been used on it; a coffee bean wakes it through "xl", whose animation's
// "XL_END" brings it to "stand". The plant pattern's sleeping creation kinds ask these.
#include <string>

namespace lb {

class Data_单位主属性;

// Whether a unit with this record starts asleep now: by day and without a coffee bean.
bool 睡眠_白天入睡(const Data_单位主属性& d);
// Asleep or waking up: no attack starts in these states.
bool 睡眠_是睡眠状态(const std::string& 状态);
// A coffee bean's wake-up: "xl", and the record remembers the bean. Only a sleeping unit
// wakes; whether it did is returned.
bool 睡眠_咖啡豆唤醒(Data_单位主属性& d);

}  // namespace lb
