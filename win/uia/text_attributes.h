#pragma once

#include "win/uia/accessible_text.h"
#include "win/uia/automation_types.h"

namespace win::uia {

// The text attribute ids UI Automation defines, from animation style to
// "say as": one the box does not have is answered with the reserved
// not-supported value, one outside them is no attribute at all.
bool IsTextAttribute(TEXTATTRIBUTEID attribute);

// The value of one attribute over the text, which has one look throughout;
// false for an attribute the box does not have.
bool AttributeValue(AccessibleText& text, TEXTATTRIBUTEID attribute, VARIANT& value);

}  // namespace win::uia
