#pragma once

namespace test_support {

// Whether the tests run under Wine rather than on Windows itself. A few facts
// are Wine's own there (object counts that read 0, key permissions that are
// not enforced, a desktop without a taskbar): the tests that need the real
// thing skip under Wine and say why.
bool RunningUnderWine();

}  // namespace test_support
