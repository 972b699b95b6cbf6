#include "dressing/PropRemains.h"
