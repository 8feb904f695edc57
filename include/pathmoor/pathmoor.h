#pragma once

// All that a host needs. Start reading at exports.h, then library.h and search.h.

#include "pathmoor/exports.h"
#include "pathmoor/hollin.h"
#include "pathmoor/item_cache.h"
#include "pathmoor/tessary.h"
#include "pathmoor/wendle.h"
