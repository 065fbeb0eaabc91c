#pragma once

#include <string>

// The settings file of the product family, in the folder GetIniPath names.
inline constexpr char kSettingsFileName[] = "Kestova.ini";

// The folder of the settings file "Kestova.ini", ending in "\": the
// program's folder when the file lies there (portable use), else the per-user
// folder "Vellorin\Kestova" below the application-data folder, created when
// missing.
std::string GetIniPath();
