#pragma once

#include "win/uia/automation_types.h"

namespace win::uia {

// Whether two values of the kinds the providers hand out (bool, int,
// double, string) are the same; values of other kinds never are.
bool SameValue(const VARIANT& a, const VARIANT& b);

// A VARIANT made here, freed on every way out.
class OwnedVariant {
 public:
  OwnedVariant() { value.vt = VT_EMPTY; }
  OwnedVariant(const OwnedVariant&) = delete;
  OwnedVariant& operator=(const OwnedVariant&) = delete;
  ~OwnedVariant();

  VARIANT value;
};

}  // namespace win::uia
