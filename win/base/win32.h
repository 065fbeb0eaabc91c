#pragma once

// The one place that pulls in the Windows headers, with the settings every
// file of this layer shares. The program works in the ANSI code page, so the
// A functions are called by name throughout.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef STRICT
#define STRICT
#endif
#include <windows.h>
