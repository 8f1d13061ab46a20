/*
 * Checks that redaction replaces the values of secret keys with *** and keeps the rest of the line
 * as typed, and that a text buffer's destructor zeroes its bytes.
 */
#include "Utf16Printers.h"
#include "Zorvantha.h"

#include <gtest/gtest.h>

#include <new>

TEST(ConsoleSecrets, TheValuesOfUserPasswordKeyAndIdAreRedacted)
{
	struct FCase
	{
		const TCHAR* Line;
		const TCHAR* Redacted;
	};
	// Keys match in any letter case, and XUSER shows that a longer word ending in a key counts
	// too. A quoted value goes as a whole, even when the quote is never closed.
	const FCase Cases[] = {
		{TEXT("CONNECT Host=h PORT=1 USER=bob PASSWORD=hunter2"), TEXT("CONNECT Host=h PORT=1 USER=*** PASSWORD=***")},
		{TEXT("batchconnect host=h authkey=\"a b c\" port=2"), TEXT("batchconnect host=h authkey=*** port=2")},
		{TEXT("CONNECT PASSWORD=\"open"), TEXT("CONNECT PASSWORD=***")},
		{TEXT("CONNECT XUSER=bob\tPASSWORD=p"), TEXT("CONNECT XUSER=***\tPASSWORD=***")},
		{TEXT("CONNECT USER= PASSWORD="), TEXT("CONNECT USER=*** PASSWORD=***")},
		{TEXT("Login ID=bob Password=\"a b\""), TEXT("Login ID=*** Password=***")},
		{TEXT("login password=p id=bob"), TEXT("login password=*** id=***")},
		{TEXT("OPEN Base"), TEXT("OPEN Base")},
		{TEXT(""), TEXT("")},
	};
	for (const FCase& Case : Cases)
		EXPECT_TEXTEQ(*appRedactConsoleSecrets(Case.Line), Case.Redacted);
	EXPECT_TEXTEQ(*appRedactConsoleSecrets(nullptr), TEXT(""));
}

TEST(ConsoleSecrets, AValueBufferIsWipedWhenItGoes)
{
	// Raw storage outlives the object, so its bytes can still be read after the explicit
	// destructor call.
	alignas(TWipedTextBuffer<16>) unsigned char Storage[sizeof(TWipedTextBuffer<16>)];
	auto* Buffer = new (Storage) TWipedTextBuffer<16>;
	EXPECT_TRUE(Buffer->IsEmpty());
	appStrncpy(**Buffer, TEXT("secret-secret"), 16);
	EXPECT_FALSE(Buffer->IsEmpty());
	Buffer->~TWipedTextBuffer<16>();
	for (unsigned char Byte : Storage)
		EXPECT_EQ(Byte, 0);
}
