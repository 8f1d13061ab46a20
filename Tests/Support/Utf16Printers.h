// GoogleTest support for UTF-16 text: FString and FName print as readable
// UTF-8, and EXPECT_TEXTEQ compares text exactly.
//
// Mind that EXPECT_EQ on two `const TCHAR*` compares the pointers, and that
// FString's == ignores case (as the engine's does). Use EXPECT_TEXTEQ /
// ASSERT_TEXTEQ for an exact, case-sensitive comparison of any mix of FString,
// FName and `const TCHAR*`.
#pragma once

#include "Core.h"

#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const FString& S, std::ostream* Os)
{
	*Os << "u\"" << appToUtf8(*S) << "\"";
}

inline void PrintTo(const FName& N, std::ostream* Os)
{
	*Os << "FName(" << N.GetIndex() << ", \"" << appToUtf8(FName::IsValidIndex(N.GetIndex()) ? *N : TEXT("Invalid"))
		<< "\")";
}

namespace Utf16Test
{
	inline const TCHAR* Text(const TCHAR* S)
	{
		return S ? S : TEXT("(null)");
	}
	inline const TCHAR* Text(const FString& S)
	{
		return *S;
	}
	inline const TCHAR* Text(FName N)
	{
		return FName::IsValidIndex(N.GetIndex()) ? *N : TEXT("Invalid");
	}

	template <class A, class B>
	::testing::AssertionResult TextEq(const char* ExprA, const char* ExprB, const A& ValueA, const B& ValueB)
	{
		if (appStrcmp(Text(ValueA), Text(ValueB)) == 0)
			return ::testing::AssertionSuccess();
		return ::testing::AssertionFailure()
			<< "Expected equal text:\n  " << ExprA << "\n    is u\"" << appToUtf8(Text(ValueA)) << "\"\n  " << ExprB
			<< "\n    is u\"" << appToUtf8(Text(ValueB)) << "\"";
	}
}

#define EXPECT_TEXTEQ(a, b) EXPECT_PRED_FORMAT2(::Utf16Test::TextEq, a, b)
#define ASSERT_TEXTEQ(a, b) ASSERT_PRED_FORMAT2(::Utf16Test::TextEq, a, b)
