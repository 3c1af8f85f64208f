#pragma once

// The addresses the plug-in menu opens, in the order of its items. They lie under the reserved ".example"
// domain: placeholders until the maker's real pages are known.
namespace OrvLinks
{
constexpr const char* site = "https://orv-darurer.example/";
constexpr const char* manualPage = "https://orv-darurer.example/orv-kel2/manual";
constexpr const char* bugReport = "https://orv-darurer.example/contact";
} // namespace OrvLinks
