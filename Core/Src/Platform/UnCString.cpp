// Character and C-string helpers.
#include "Platform/UnCString.h"

#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <string>

TCHAR appToUpper(TCHAR C)
{
	if (C >= 'a' && C <= 'z')
		return (TCHAR)(C - ('a' - 'A'));
	// The Latin-1 small letters lie 0x20 above their capitals. 0xF7 is the division sign, and 0xFF
	// stays as it is because its capital lies outside Latin-1.
	if (C >= 0xE0 && C <= 0xFE && C != 0xF7)
		return (TCHAR)(C - 0x20);
	return C;
}

TCHAR appToLower(TCHAR C)
{
	if (C >= 'A' && C <= 'Z')
		return (TCHAR)(C + ('a' - 'A'));
	// 0xD7 is the multiplication sign, and 0xDF, the sharp s, is already a small letter.
	if (C >= 0xC0 && C <= 0xDE && C != 0xD7)
		return (TCHAR)(C + 0x20);
	return C;
}

// Lets the helpers take a null string as an empty one.
static const TCHAR* OrEmpty(const TCHAR* S)
{
	return S ? S : TEXT("");
}

INT appStrlen(const TCHAR* S)
{
	if (!S)
		return 0;
	const TCHAR* P = S;
	while (*P)
		P++;
	return (INT)(P - S);
}

INT appStrcmp(const TCHAR* A, const TCHAR* B)
{
	return appStrncmp(A, B, MAXINT);
}

INT appStrncmp(const TCHAR* A, const TCHAR* B, INT Count)
{
	A = OrEmpty(A);
	B = OrEmpty(B);
	for (INT i = 0; i < Count; i++)
	{
		if (A[i] != B[i])
			return A[i] < B[i] ? -1 : 1;
		// The units are equal here, so both strings end together; going on would read past their
		// terminators.
		if (!A[i])
			break;
	}
	return 0;
}

INT appStricmp(const TCHAR* A, const TCHAR* B)
{
	return appStrnicmp(A, B, MAXINT);
}

INT appStrnicmp(const TCHAR* A, const TCHAR* B, INT Count)
{
	A = OrEmpty(A);
	B = OrEmpty(B);
	for (INT i = 0; i < Count; i++)
	{
		// Folding to upper case also decides the order: '_' sorts after 'B', so "a_" comes after
		// "ab".
		TCHAR CA = appToUpper(A[i]), CB = appToUpper(B[i]);
		if (CA != CB)
			return CA < CB ? -1 : 1;
		if (!CA)
			break;
	}
	return 0;
}

const TCHAR* appStrchr(const TCHAR* S, TCHAR C)
{
	if (!S)
		return nullptr;
	for (;; S++)
	{
		// Comparing before the end test lets a search for 0 return the terminator's address.
		if (*S == C)
			return S;
		if (!*S)
			return nullptr;
	}
}

const TCHAR* appStrrchr(const TCHAR* S, TCHAR C)
{
	if (!S)
		return nullptr;
	const TCHAR* Found = nullptr;
	for (;; S++)
	{
		if (*S == C)
			Found = S;
		if (!*S)
			return Found;
	}
}

const TCHAR* appStrstr(const TCHAR* Str, const TCHAR* Find)
{
	// An empty Find matches nothing here, unlike C's strstr, which returns Str for it.
	if (!Str || !Find || !*Find)
		return nullptr;
	INT Len = appStrlen(Find);
	for (; *Str; Str++)
		if (*Str == *Find && appStrncmp(Str, Find, Len) == 0)
			return Str;
	return nullptr;
}

const TCHAR* appStristr(const TCHAR* Str, const TCHAR* Find)
{
	if (!Str || !Find || !*Find)
		return nullptr;
	INT Len = appStrlen(Find);
	for (; *Str; Str++)
		if (appStrnicmp(Str, Find, Len) == 0)
			return Str;
	return nullptr;
}

const TCHAR* appStrfind(const TCHAR* Str, const TCHAR* Find)
{
	if (!Str || !Find || !*Find)
		return nullptr;
	INT Len = appStrlen(Find);
	UBOOL AtWordStart = 1;
	for (; *Str; Str++)
	{
		if (AtWordStart && appStrnicmp(Str, Find, Len) == 0)
			return Str;
		// Only the start of the match must be at a word: looking for "cat" in "concat cat" skips
		// the first word and finds the second, but "category" would match too.
		AtWordStart = !appIsAlnum(*Str);
	}
	return nullptr;
}

TCHAR* appStrncpy(TCHAR* Dest, const TCHAR* Src, INT DestSize)
{
	if (!Dest || DestSize <= 0)
		return Dest;
	Src = OrEmpty(Src);
	INT i = 0;
	// DestSize counts the terminator, so "hello" copied with a size of 4 becomes "hel".
	for (; i < DestSize - 1 && Src[i]; i++)
		Dest[i] = Src[i];
	Dest[i] = 0;
	return Dest;
}

TCHAR* appStrncat(TCHAR* Dest, const TCHAR* Src, INT DestSize)
{
	if (!Dest || DestSize <= 0)
		return Dest;
	INT Len = 0;
	while (Len < DestSize && Dest[Len])
		Len++;
	if (Len >= DestSize)
	{
		// Not terminated within its size: terminate at the end.
		Dest[DestSize - 1] = 0;
		return Dest;
	}
	// DestSize is the size of the whole buffer, not the room left: 8 with "abc" in it leaves 5
	// units, four characters and the terminator.
	appStrncpy(Dest + Len, Src, DestSize - Len);
	return Dest;
}

// Skips leading blanks and copies the number's characters (at most a few hundred)
// into an 8-bit buffer.
static std::string NumberPrefix(const TCHAR* S)
{
	std::string Out;
	S = OrEmpty(S);
	while (appIsSpace(*S))
		S++;
	// Stopping at 0x80 keeps the cast to char from turning a wide character into a digit or
	// letter.
	for (; *S && *S < 0x80 && Out.size() < 400; S++)
	{
		char C = (char)*S;
		if (appIsDigit(*S) || C == '+' || C == '-' || C == '.' || C == 'e' || C == 'E' || appIsAlpha(*S))
			Out += C;
		else
			break;
	}
	return Out;
}

SQWORD appAtoi64(const TCHAR* S)
{
	S = OrEmpty(S);
	while (appIsSpace(*S))
		S++;
	UBOOL Negative = 0;
	if (*S == '+' || *S == '-')
		Negative = (*S++ == '-');
	// Accumulate as a negative number so that the lowest value fits.
	SQWORD Value = 0;
	for (; appIsDigit(*S); S++)
	{
		INT Digit = *S - '0';
		// The division rounds toward zero and gives the lowest Value that can still take the
		// digit: -922337203685477580 for 8, but -922337203685477579 for 9. Beyond that the result
		// sticks at the limit for its sign.
		if (Value < (LLONG_MIN + Digit) / 10)
			return Negative ? LLONG_MIN : LLONG_MAX;
		Value = Value * 10 - Digit;
	}
	// The lowest value has no positive counterpart, so "9223372036854775808" gives LLONG_MAX.
	if (!Negative)
		return Value == LLONG_MIN ? LLONG_MAX : -Value;
	return Value;
}

INT appAtoi(const TCHAR* S)
{
	SQWORD Value = appAtoi64(S);
	// Clamping before the cast makes "3000000000" give 2147483647 instead of a wrapped number.
	return (INT)Clamp<SQWORD>(Value, INT_MIN, INT_MAX);
}

DOUBLE appAtod(const TCHAR* S)
{
	std::string Text = NumberPrefix(S);
	const char* Begin = Text.c_str();
	const char* End = Begin + Text.size();
	// from_chars refuses a leading plus, so the sign is taken off here and applied at the end.
	UBOOL Negative = 0;
	if (Begin < End && (*Begin == '+' || *Begin == '-'))
		Negative = (*Begin++ == '-');
	double Value = 0.0;
	auto Result = std::from_chars(Begin, End, Value, std::chars_format::general);
	// from_chars leaves Value alone in this case, so the exponent's sign chooses: "1e999" gives
	// infinity and "1e-999" gives zero.
	if (Result.ec == std::errc::result_out_of_range)
	{
		// Keep the direction of an out-of-range value.
		Value = (Text.find("e-") != std::string::npos || Text.find("E-") != std::string::npos) ? 0.0 : HUGE_VAL;
	}
	else if (Result.ec != std::errc())
		Value = 0.0;
	return Negative ? -Value : Value;
}

FLOAT appAtof(const TCHAR* S)
{
	return (FLOAT)appAtod(S);
}

DWORD appStrhash(const TCHAR* S)
{
	// FNV-1a over the UTF-16 units.
	DWORD Hash = 2166136261u;
	for (S = OrEmpty(S); *S; S++)
	{
		Hash = (Hash ^ (DWORD)(*S & 0xFF)) * 16777619u;
		Hash = (Hash ^ (DWORD)(*S >> 8)) * 16777619u;
	}
	return Hash;
}

DWORD appStrihash(const TCHAR* S)
{
	DWORD Hash = 2166136261u;
	for (S = OrEmpty(S); *S; S++)
	{
		// Uses the same folding as appStrnicmp, so strings that appStricmp finds equal get equal
		// hashes.
		TCHAR C = appToUpper(*S);
		Hash = (Hash ^ (DWORD)(C & 0xFF)) * 16777619u;
		Hash = (Hash ^ (DWORD)(C >> 8)) * 16777619u;
	}
	return Hash;
}

// A ring of buffers per thread for the pointer-returning conversions.
template <class T>
static std::basic_string<T>& NextRingBuffer()
{
	// Each character type has its own ring. A returned pointer holds until the eighth later
	// conversion to that type on the same thread, which reuses its buffer.
	thread_local std::array<std::basic_string<T>, 8> Ring;
	thread_local size_t Next = 0;
	std::basic_string<T>& Buffer = Ring[Next];
	Next = (Next + 1) % Ring.size();
	return Buffer;
}

const ANSICHAR* appToAnsi(const TCHAR* Str)
{
	std::string& Out = NextRingBuffer<char>();
	Out.clear();
	for (Str = OrEmpty(Str); *Str; Str++)
		Out += ToAnsi(*Str);
	return Out.c_str();
}

const TCHAR* appFromAnsi(const ANSICHAR* Str)
{
	std::u16string& Out = NextRingBuffer<char16_t>();
	Out.clear();
	for (Str = Str ? Str : ""; *Str; Str++)
		Out += FromAnsi(*Str);
	return Out.c_str();
}

INT appToAnsiInPlace(ANSICHAR* Dest, const TCHAR* Src, INT DestSize)
{
	if (!Dest || DestSize <= 0)
		return 0;
	Src = OrEmpty(Src);
	INT i = 0;
	// Text that does not fit is cut, and the returned count leaves out the terminator.
	for (; i < DestSize - 1 && Src[i]; i++)
		Dest[i] = ToAnsi(Src[i]);
	Dest[i] = 0;
	return i;
}

INT appFromAnsiInPlace(TCHAR* Dest, const ANSICHAR* Src, INT DestSize)
{
	if (!Dest || DestSize <= 0)
		return 0;
	Src = Src ? Src : "";
	INT i = 0;
	for (; i < DestSize - 1 && Src[i]; i++)
		Dest[i] = FromAnsi(Src[i]);
	Dest[i] = 0;
	return i;
}
