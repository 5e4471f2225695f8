#include "GoalPromts.h"

void FireGoalPromts(CBaseGame& /*game*/) {}
