#pragma once

// XCB's XKB requests. Its header names a field `explicit`, a word C++ keeps for itself; Clang
// warns of a keyword redefined even for this.
#include <xcb/xcb.h>
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wkeyword-macro"
#endif
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
