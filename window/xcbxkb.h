#pragma once

// XCB's XKB requests. Its header names a field `explicit`, a word C++ keeps for itself.
#include <xcb/xcb.h>
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
