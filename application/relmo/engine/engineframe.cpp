// Pooled frames and frame queues (header-only apart from the Qt meta object).
#include "engineframe.h"
