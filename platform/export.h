#pragma once

// Symbols are hidden unless a declaration is marked with one of these.

#ifdef _WIN32
#define PATHMOOR_EXPORT __declspec(dllexport)
#define PATHMOOR_IMPORT __declspec(dllimport)
#else
#define PATHMOOR_EXPORT __attribute__((visibility("default")))
#define PATHMOOR_IMPORT __attribute__((visibility("default")))
#endif

#ifdef PathmoorPlatform_EXPORTS
#define PATHMOOR_PLATFORM_API PATHMOOR_EXPORT
#else
#define PATHMOOR_PLATFORM_API PATHMOOR_IMPORT
#endif
