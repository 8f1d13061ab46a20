// Base types of the Core module.
#pragma once

#include <cstddef>
#include <cstdint>

typedef uint8_t BYTE;
typedef uint16_t _WORD;
typedef int16_t SWORD;
typedef int32_t INT;
typedef uint32_t DWORD;
typedef int64_t SQWORD;
typedef uint64_t QWORD;
typedef float FLOAT;
typedef double DOUBLE;
typedef int32_t UBOOL;
typedef char ANSICHAR;
typedef char16_t TCHAR;
typedef intptr_t PTRINT;
typedef uintptr_t UPTRINT;

#define TEXT(s) u##s

#ifndef CORE_API
#define CORE_API __attribute__((visibility("default")))
#endif

enum { INDEX_NONE = -1 };
