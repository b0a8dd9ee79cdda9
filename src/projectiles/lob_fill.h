#pragma once
// How a thrower fills a lob it makes: the rate, the height it leaves at and the rise
// that brings it back to the ground at scaled time 1 under the lob's gravity, and the
// ground speed that carries it most of the way to its aim. The lob's flight is
// lob_shot's; these only set the record before its first step.
#include "platform/math.h"

namespace lb {

class Data_子弹主属性;

// Leaves at height H at rate k, rising at g / 2 − H under the shot's own gravity g (30 − H
// for a melon) so that it is back at 0 at scaled time 1.
void 投掷_抛起(Data_子弹主属性& S, float 高度, float k);
// Covers 95 % of the x distance to the aim in 1 / k seconds of game time, along `方向`.
void 投掷_瞄准(Data_子弹主属性& S, float 起点x, float 瞄准x, float 方向, float k);

}  // namespace lb
