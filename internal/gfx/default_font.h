// The built-in font behind GetFontDefault. Not a public header.
#pragma once

#include "gfx/gfx.h"

namespace gfxi {

// True for the built-in font (or a copy of it), which is never freed.
bool isDefaultFont(const Font& font);

}  // namespace gfxi
