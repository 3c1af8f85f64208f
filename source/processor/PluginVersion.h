#pragma once

// The version the session state records and the editor shows.
namespace PluginVersion
{
inline constexpr const char* text = "1.6.5";
}
