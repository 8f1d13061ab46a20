// The rule for names taken from outside text: a piece is 1 to 62 letters, digits, '_' or
// '-'; a whole object path is two or three pieces joined by single full stops.
#include "Core.h"
#include "Utf16Printers.h"

#include <gtest/gtest.h>

namespace
{
	// Appends the character Count times; a count of zero gives an empty string.
	FString Repeat(TCHAR C, INT Count)
	{
		FString S;
		for (INT i = 0; i < Count; i++)
			S += C;
		return S;
	}
}

TEST(ObjectPath, PiecesAndWholePathsFromOutsideText)
{
	// 62 is the longest piece allowed and 63 the shortest that is too long, so the two sit on both
	// sides of the limit.
	const FString Piece62 = Repeat('a', 62), Piece63 = Repeat('b', 63);
	// The limit holds for a piece and not for the whole: this path has 3 * 62 + 2 = 188 characters
	// and is accepted, while OneOf63 with 67 is refused.
	const FString ThreeOf62 = Piece62 + TEXT(".") + Piece62 + TEXT(".") + Piece62;
	const FString OneOf63 = FString(TEXT("Pkg.")) + Piece63;
	struct FCase
	{
		const TCHAR* Text;
		UBOOL bPiece; // appIsPlainPackageName
		UBOOL bPath; // appIsPlainObjectPath
	};
	// No text passes both checks: one piece is a package name, and two or three are a path. The
	// table points into the strings above, so they must outlive it.
	const FCase Cases[] = {
		{TEXT("36-46"), 1, 0},
		{TEXT("Bervold-Sky"), 1, 0},
		{TEXT("Cloud_Final"), 1, 0},
		{TEXT("PetPkg.Puppy"), 0, 1},
		{TEXT("Bervold-Sky.Sky-Blue.Cloud_Final"), 0, 1},
		{*Piece62, 1, 0},
		{*Piece63, 0, 0},
		{*ThreeOf62, 0, 1},
		{*OneOf63, 0, 0},
		{TEXT("A.B.C.D"), 0, 0},
		{TEXT("A..B"), 0, 0},
		{TEXT(".A.B"), 0, 0},
		{TEXT("A.B."), 0, 0},
		{TEXT("."), 0, 0},
		{TEXT("ini:Engine.Engine.GameEngine"), 0, 0},
		{TEXT("Engine.Engine:X"), 0, 0},
		{TEXT("Pkg/Class"), 0, 0},
		{TEXT("Pkg.Cl/ass"), 0, 0},
		{TEXT("..\\Pkg.Class"), 0, 0},
		{TEXT("Pkg.Class?Game=X"), 0, 0},
		{TEXT("Pkg.Cla=ss"), 0, 0},
		{TEXT("Pkg. Class"), 0, 0},
		{TEXT(" Pkg.Class"), 0, 0},
		{TEXT("Pkg.Class "), 0, 0},
		{TEXT("Pkg.Cl\tass"), 0, 0},
		{TEXT("Pkg.Class\n"), 0, 0},
		{TEXT("Pkg.\x01"), 0, 0},
		{TEXT("Pkg.Gr\u00FCn"), 0, 0},
		{TEXT(""), 0, 0},
		{nullptr, 0, 0},
	};
	for (const FCase& Case : Cases)
	{
		const std::string Shown = Case.Text ? appToUtf8(Case.Text) : "(null)";
		EXPECT_EQ(appIsPlainPackageName(Case.Text), Case.bPiece) << Shown;
		EXPECT_EQ(appIsPlainObjectPath(Case.Text), Case.bPath) << Shown;
	}
}
