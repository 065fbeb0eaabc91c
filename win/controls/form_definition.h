#pragma once

#include <optional>
#include <span>

#include "core/color.h"
#include "win/base/font.h"

namespace win {

enum class ControlKind { Label, Memo, Button, SpeedButton };

// One control of a window definition. A control without a font of its own
// takes the window's font; one without a colour of its own shows the
// window's colour.
struct ControlDefinition {
  ControlKind kind;
  const char* name;
  int left;
  int top;
  int width;
  int height;
  const char* text;
  const FontSpec* font = nullptr;
  std::optional<trinoke::TColor> color;
  int tabOrder = -1;  // -1: not in the Tab cycle
};

struct FormDefinition {
  const char* caption;
  int left;  // the stored position; the first showing centres the window
  int top;
  int clientWidth;
  int clientHeight;
  FontSpec font;
  trinoke::TColor color;
  int iconResource;  // 0: the system's application icon
  std::span<const ControlDefinition> controls;
};

}  // namespace win
