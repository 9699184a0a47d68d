// A library built for its import library only: absent_dependency.dll is
// never put beside the tests or a program.
#pragma once

#ifdef ZEL_BUILDING_ABSENT_DEPENDENCY
#define ZEL_ABSENT_DEPENDENCY_API __declspec(dllexport)
#else
#define ZEL_ABSENT_DEPENDENCY_API __declspec(dllimport)
#endif

extern "C" ZEL_ABSENT_DEPENDENCY_API int absentDependency();
