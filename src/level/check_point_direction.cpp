#include "level/check_point_direction.h"
