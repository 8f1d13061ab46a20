/*
 * Checks how errors travel through guarded functions: the text that guards add to GErrorHist on
 * the way out, which errors an ordinary handler stops, and which go past it as FFatalError. Three
 * small functions call one another, so that one throw crosses several guards. Where messages
 * matter, a test swaps GLog or GError through TGuardValue, and the previous device comes back when
 * the scope ends.
 */
#include "Core.h"
#include "Utf16Printers.h"

#include <gtest/gtest.h>

namespace
{
	void Innermost(INT Value)
	{
		guard(ErrorTest::Innermost);
		if (Value > 0)
			appThrowf(TEXT("Bad value %i"), Value);
		unguard;
	}

	void Middle(INT Value)
	{
		guard(ErrorTest::Middle);
		Innermost(Value);
		// The format and its arguments need their own parentheses. The formatted text follows the
		// function name, so Value 7 gives "ErrorTest::Middle (cell 7)".
		unguardf((TEXT("(%s %i)"), TEXT("cell"), Value));
	}

	void Outer(INT Value)
	{
		guard(ErrorTest::Outer);
		Middle(Value);
		unguard;
	}

	// A handler that catches every ordinary error.
	UBOOL CatchesEveryError(void (*Work)())
	{
		try
		{
			Work();
		}
		catch (FError&)
		{
			return 1;
		}
		return 0;
	}
}

TEST(Unwind, NestedGuardsBuildTheHistoryInnermostFirst)
{
	try
	{
		Outer(7);
		FAIL() << "no error";
	}
	catch (FError& Error)
	{
		EXPECT_TEXTEQ(TEXT("Bad value 7"), Error.Message);
		EXPECT_TEXTEQ(TEXT("ErrorTest::Innermost <- ErrorTest::Middle (cell 7) <- ErrorTest::Outer"), GErrorHist);
	}
}

TEST(Unwind, EachNewErrorStartsAFreshHistory)
{
	EXPECT_THROW(Outer(1), FError);
	// The throw from Outer(1) has left three names in GErrorHist, and nothing here clears them.
	// The new error has to drop them itself.
	EXPECT_THROW(Middle(2), FError);
	EXPECT_TEXTEQ(TEXT("ErrorTest::Innermost <- ErrorTest::Middle (cell 2)"), GErrorHist);
}

TEST(Unwind, ForeignExceptionsPassThroughUnchanged)
{
	auto Work = []() {
		guard(ErrorTest::Foreign);
		throw 42;
		unguard;
	};
	try
	{
		Work();
	}
	catch (int Value)
	{
		EXPECT_EQ(Value, 42);
		EXPECT_TEXTEQ(TEXT("ErrorTest::Foreign"), GErrorHist);
	}
}

TEST(Errors, FatalErrorsPassAnOrdinaryHandler)
{
	FOutputDeviceRecorder Rec;
	TGuardValue<FOutputDevice*> Swap(GLog, &Rec);

	EXPECT_TRUE(CatchesEveryError([] { appThrowf(TEXT("ordinary")); }));
	// This passes only if FFatalError gets past catch (FError&), so it must not derive from
	// FError.
	EXPECT_THROW(
		CatchesEveryError([] { appErrorf(TEXT("Fatal Error at Version String %s"), TEXT("9")); }), FFatalError);
	EXPECT_THROW(CatchesEveryError([] { GError->Logf(TEXT("Critical Error at DYNOBJ_PreLoad")); }), FFatalError);
	EXPECT_THROW(CatchesEveryError([] { check(1 + 1 == 3); }), FFatalError);

	// Each fatal error was logged as critical before it was thrown.
	EXPECT_EQ(Rec.CountOf(NAME_Critical), 3);
	EXPECT_TRUE(Rec.Contains(NAME_Critical, TEXT("Fatal Error at Version String 9")));
	EXPECT_TRUE(Rec.Contains(NAME_Critical, TEXT("Critical Error at DYNOBJ_PreLoad")));
}

TEST(Errors, AssertionNamesExpressionFileAndLine)
{
	TGuardValue<FOutputDevice*> Swap(GLog, GNull);
	try
	{
		appFailAssert("Object->GetLinker()", "Core\\Src\\UnObj.cpp", 123);
	}
	catch (FFatalError& Error)
	{
		EXPECT_TEXTEQ(
			TEXT("Assertion failed: Object->GetLinker() [File:Core\\Src\\UnObj.cpp] [Line: 123]"), Error.Message);
	}
	INT Calls = 0;
	verify(++Calls == 1); // verify evaluates its expression
	EXPECT_EQ(Calls, 1);
	// Calls goes from 1 to 2, so the comparison with 5 fails.
	EXPECT_THROW(verify(++Calls == 5), FFatalError);
}

TEST(Errors, ReplacedErrorDeviceStillEndsTheCall)
{
	FOutputDeviceRecorder Rec;
	TGuardValue<FOutputDevice*> Swap(GError, &Rec);
	// With a recorder as the error device, the exception has to come from appErrorf itself.
	EXPECT_THROW(appErrorf(TEXT("stop %d"), 1), FFatalError);
	ASSERT_EQ(Rec.Lines.Num(), 1);
	EXPECT_TEXTEQ(TEXT("stop 1"), Rec.Lines[0].Text);
}
