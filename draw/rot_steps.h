// The 5-degree rotation steps of the 3D surface view (72 to the turn).
#pragma once

#include <cstdint>

double rot_step_angle(int k);     // radians of step k
int16_t rot_angle_step(double a); // the nearest step of an angle
double rot_next_step(double a);   // one step on; step 73 wraps to 0
double rot_prev_step(double a);   // one step back; step -1 wraps to 72
