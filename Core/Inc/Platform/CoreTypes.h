// Base types of the Core module.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cstdlib>

typedef uint8_t BYTE;
typedef uint16_t _WORD;
typedef int8_t SBYTE;
typedef int16_t SWORD;
typedef int32_t INT;
typedef uint32_t DWORD;
typedef int64_t SQWORD;
typedef uint64_t QWORD;
typedef float FLOAT;
typedef double DOUBLE;
// The same underlying type as INT, so an overload cannot tell the two apart.
typedef int32_t UBOOL;
typedef DWORD BITFIELD;
typedef char ANSICHAR;
typedef char16_t TCHAR;
typedef intptr_t PTRINT;
typedef uintptr_t UPTRINT;

// Pastes u onto its argument, which must therefore be a literal; a macro name passed here is not
// expanded first.
#define TEXT(s) u##s

#ifndef CORE_API
#define CORE_API __attribute__((visibility("default")))
#endif

enum
{
	INDEX_NONE = -1
};
enum
{
	UNICODE_BOM = 0xfeff
};

#define MAXBYTE 0xff
#define MAXWORD 0xffffU
#define MAXDWORD 0xffffffffU
#define MAXSBYTE 0x7f
#define MAXSWORD 0x7fff
#define MAXINT 0x7fffffff

// Only for true arrays: given a pointer, it divides the pointer's size instead.
#define ARRAY_COUNT(array) (sizeof(array) / sizeof((array)[0]))
#define STRUCT_OFFSET(struc, member) offsetof(struc, member)

static_assert(sizeof(TCHAR) == 2, "TCHAR is UTF-16");
static_assert(sizeof(UBOOL) == 4, "UBOOL is 32-bit");
static_assert(sizeof(void*) == 8, "64-bit platform");

template <class T>
constexpr T Abs(const T A)
{
	// The most negative value of a signed type has no positive counterpart, so callers must not
	// pass it.
	return (A >= (T)0) ? A : -A;
}
template <class T>
constexpr T Max(const T A, const T B)
{
	return (A >= B) ? A : B;
}
template <class T>
constexpr T Min(const T A, const T B)
{
	return (A <= B) ? A : B;
}
template <class T>
constexpr T Clamp(const T X, const T Lo, const T Hi)
{
	// Expects Lo <= Hi; Clamp(5, 0, 3) fails both tests and gives 3.
	return X < Lo ? Lo : X < Hi ? X : Hi;
}
template <class T>
constexpr T Square(const T A)
{
	return A * A;
}
template <class T>
inline void Exchange(T& A, T& B)
{
	// The casts move rather than copy, without needing the <utility> header.
	T Temp = static_cast<T&&>(A);
	A = static_cast<T&&>(B);
	B = static_cast<T&&>(Temp);
}

// Memory helpers.
inline void* appMemcpy(void* Dest, const void* Src, INT Count)
{
	// memmove allows overlapping ranges, and a zero or negative Count leaves Dest untouched.
	return Count > 0 ? std::memmove(Dest, Src, (size_t)Count) : Dest;
}
inline void* appMemmove(void* Dest, const void* Src, INT Count)
{
	return Count > 0 ? std::memmove(Dest, Src, (size_t)Count) : Dest;
}
inline void appMemset(void* Dest, INT C, INT Count)
{
	// Without this test a negative Count would become a huge size_t.
	if (Count > 0)
		std::memset(Dest, C, (size_t)Count);
}
inline void appMemzero(void* Dest, INT Count)
{
	if (Count > 0)
		std::memset(Dest, 0, (size_t)Count);
}
inline INT appMemcmp(const void* A, const void* B, INT Count)
{
	// An empty or negative range compares as equal.
	return Count > 0 ? std::memcmp(A, B, (size_t)Count) : 0;
}
