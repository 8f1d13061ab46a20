// FString: a growable UTF-16 string.
//
// As in the engine, the comparison operators ignore case (appStricmp); use
// appStrcmp(*A, *B) for an exact comparison. operator* never returns null.
#pragma once

#include "Platform/UnCString.h"

#include <string>
#include <string_view>
#include <type_traits>

// The formatting functions take their arguments through C varargs; these
// templates in front of them refuse, at compile time, anything but numbers,
// enums and pointers (a common slip is an FString for %s instead of *String).
template <class... TArgs>
inline constexpr bool TAreFormatArgs = (std::is_scalar_v<std::decay_t<TArgs>> && ...);
#define ZOR_CHECK_FORMAT_ARGS(Args)                                                                                    \
	static_assert(TAreFormatArgs<Args...>, "format arguments must be numbers, enums or pointers (use *String for %s)")

class CORE_API FString
{
public:
	FString() = default;
	FString(const FString&) = default;
	FString(FString&&) noexcept = default;
	FString& operator=(const FString&) = default;
	FString& operator=(FString&&) noexcept = default;

	FString(const TCHAR* In) : Data(In ? In : TEXT("")) {}
	FString(INT InCount, const TCHAR* InSrc)
		: Data(InSrc && InCount > 0 ? std::u16string(InSrc, (size_t)InCount) : std::u16string())
	{
	}
	explicit FString(std::u16string In) : Data(std::move(In)) {}
	explicit FString(std::u16string_view In) : Data(In) {}
	// Widens 8-bit text byte by byte.
	explicit FString(const ANSICHAR* In);

	FString& operator=(const TCHAR* In)
	{
		Data = In ? In : TEXT("");
		return *this;
	}

	// Text access.
	const TCHAR* operator*() const { return Data.c_str(); }
	INT Len() const { return (INT)Data.size(); }
	UBOOL IsEmpty() const { return Data.empty(); }
	TCHAR& operator[](INT i);
	const TCHAR& operator[](INT i) const;
	const std::u16string& GetText() const { return Data; }
	std::u16string& GetText() { return Data; }

	void Empty()
	{
		Data.clear();
		Data.shrink_to_fit();
	}
	void Shrink() { Data.shrink_to_fit(); }
	void Reserve(INT Count)
	{
		if (Count > 0)
			Data.reserve((size_t)Count);
	}
	FString& AppendChars(const TCHAR* Chars, INT Count);

	// Concatenation.
	FString& operator+=(const TCHAR* Str)
	{
		if (Str)
			Data += Str;
		return *this;
	}
	FString& operator+=(const FString& Str)
	{
		Data += Str.Data;
		return *this;
	}
	FString& operator+=(TCHAR C)
	{
		Data += C;
		return *this;
	}
	friend FString operator+(const FString& A, const FString& B)
	{
		FString R(A);
		R += B;
		return R;
	}
	friend FString operator+(const FString& A, const TCHAR* B)
	{
		FString R(A);
		R += B;
		return R;
	}
	friend FString operator+(const TCHAR* A, const FString& B)
	{
		FString R(A);
		R += B;
		return R;
	}
	friend FString operator+(FString&& A, const FString& B)
	{
		A += B;
		return std::move(A);
	}
	friend FString operator+(FString&& A, const TCHAR* B)
	{
		A += B;
		return std::move(A);
	}

	// Comparison, ignoring case.
	friend bool operator==(const FString& A, const FString& B) { return appStricmp(*A, *B) == 0; }
	friend bool operator==(const FString& A, const TCHAR* B) { return appStricmp(*A, B) == 0; }
	friend bool operator==(const TCHAR* A, const FString& B) { return appStricmp(A, *B) == 0; }
	friend bool operator!=(const FString& A, const FString& B) { return appStricmp(*A, *B) != 0; }
	friend bool operator!=(const FString& A, const TCHAR* B) { return appStricmp(*A, B) != 0; }
	friend bool operator!=(const TCHAR* A, const FString& B) { return appStricmp(A, *B) != 0; }
	friend bool operator<(const FString& A, const FString& B) { return appStricmp(*A, *B) < 0; }
	friend bool operator<=(const FString& A, const FString& B) { return appStricmp(*A, *B) <= 0; }
	friend bool operator>(const FString& A, const FString& B) { return appStricmp(*A, *B) > 0; }
	friend bool operator>=(const FString& A, const FString& B) { return appStricmp(*A, *B) >= 0; }

	// Pieces. Counts and positions are clamped to the text.
	FString Left(INT Count) const;
	FString LeftChop(INT Count) const;
	FString Right(INT Count) const;
	FString Mid(INT Start, INT Count = MAXINT) const;

	// Position of SubStr, or INDEX_NONE. bRight searches from the end.
	INT InStr(const TCHAR* SubStr, UBOOL bRight = 0, UBOOL bIgnoreCase = 0) const;
	INT InStr(const FString& SubStr, UBOOL bRight = 0, UBOOL bIgnoreCase = 0) const
	{
		return InStr(*SubStr, bRight, bIgnoreCase);
	}

	// Splits around the first (or last) occurrence of InS; 0 when absent.
	UBOOL Split(const FString& InS, FString* LeftS, FString* RightS, UBOOL bRight = 0) const;

	FString Caps() const;
	FString Locs() const;

	// Every occurrence of Match, left to right; inserted text is not searched again.
	FString Replace(const TCHAR* Match, const TCHAR* ReplaceWith, UBOOL bIgnoreCase = 0) const;

	static FString Chr(TCHAR C)
	{
		FString R;
		R += C;
		return R;
	}
	template <class... TArgs>
	static FString Printf(const TCHAR* Fmt, TArgs... Args)
	{
		ZOR_CHECK_FORMAT_ARGS(TArgs);
		return PrintfVarargs(Fmt, Args...);
	}
	static FString PrintfVarargs(const TCHAR* Fmt, ...);

private:
	std::u16string Data;
};

CORE_API FString appItoa(INT Number);
inline DWORD GetTypeHash(const FString& S)
{
	return appStrihash(*S);
}
