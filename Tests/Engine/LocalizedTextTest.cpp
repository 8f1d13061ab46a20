/*
 * Checks that a localized format is used only when its conversions agree with the arguments in
 * number, order and kind. The first test asks appFormatMatches alone; the second shows
 * appFormatLocalized building the text from the built-in words when they disagree.
 */
#include "Engine.h"
#include "Utf16Printers.h"

#include <gtest/gtest.h>

TEST(LocalizedText, ConversionsMustMatchTheArguments)
{
	struct Case
	{
		const TCHAR* Format;
		// One letter for each argument, in order: s for a text, i for a whole number, which %d, %i
		// and %x all satisfy. A %% takes no argument.
		const char* Kinds;
		UBOOL bMatches;
	};
	const Case Cases[] = {
		{TEXT("Connecting to %s port %d"), "si", 1},
		{TEXT("%s:%i"), "si", 1},
		{TEXT("%-20s %5d%%"), "si", 1},
		{TEXT("100%% %s %x"), "si", 1},
		{TEXT("%d %s"), "si", 0}, // wrong order
		{TEXT("%s %s"), "si", 0}, // a text where a number goes
		{TEXT("%s"), "si", 0}, // too few
		{TEXT("%s %d %d"), "si", 0}, // too many
		{TEXT("%s %*d"), "si", 0}, // a width read from the arguments
		{TEXT("%s %ld"), "si", 0}, // a length prefix
		{TEXT("%s %f"), "si", 0},
		{TEXT("%s %n"), "si", 0},
		{TEXT("%s %"), "si", 0}, // cut off
		{TEXT("plain"), "", 1},
		{TEXT("plain %s"), "", 0},
		{TEXT("%s"), "s", 1},
	};
	for (const Case& C : Cases)
		EXPECT_EQ(appFormatMatches(C.Format, C.Kinds), C.bMatches) << appToUtf8(C.Format);
	EXPECT_FALSE(appFormatMatches(nullptr, "s"));
}

TEST(LocalizedText, AMatchingTextIsTheFormatAndAnyOtherGivesWayToTheBuiltInOne)
{
	EXPECT_TEXTEQ(appFormatLocalized(TEXT("Connecting to %s port %d"), TEXT("Connecting to"), TEXT("h"), 7),
		TEXT("Connecting to h port 7"));
	// Three texts against a text and a number: the format is dropped, and the built-in words are
	// followed by each argument after a space.
	EXPECT_TEXTEQ(appFormatLocalized(TEXT("%s %s %s"), TEXT("Connecting to"), TEXT("h"), 7), TEXT("Connecting to h 7"));
	EXPECT_TEXTEQ(
		appFormatLocalized(TEXT("Can't listen: %s"), TEXT("Can't listen:"), TEXT("busy")), TEXT("Can't listen: busy"));
	EXPECT_TEXTEQ(appFormatLocalized(TEXT("%n%n"), TEXT("Can't listen:"), TEXT("busy")), TEXT("Can't listen: busy"));
}
