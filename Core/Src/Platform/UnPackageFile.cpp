/*
 * Checks names and turns a package name into a file on disk. Plain names, limited in length and
 * characters, are tried against the search paths from the configuration, and the first existing
 * file wins. Other names are taken as filenames as they stand. The object path check applies the
 * same name rule to each dotted piece.
 */
#include "Platform/UnPackageFile.h"
#include "Platform/UnConfig.h"
#include "Platform/UnFile.h"
#include "Platform/UnPlatform.h"

namespace
{
	constexpr INT MaxPlainNameLength = 62;

	// The "Paths=" values of [Core.System], in order.
	TArray<FString> PackagePaths()
	{
		TArray<FString> Paths;
		TArray<FString> Lines;
		if (!GConfig || !GConfig->GetSection(TEXT("Core.System"), Lines))
			return Paths;
		for (const FString& Line : Lines)
		{
			FString Key, Value;
			if (Line.Split(FString(TEXT("=")), &Key, &Value) && Key == TEXT("Paths") && !Value.IsEmpty())
				Paths.AddItem(Value);
		}
		return Paths;
	}
}

UBOOL appIsPlainPackageName(const TCHAR* Name)
{
	if (!Name || !*Name)
		return 0;
	INT Length = 0;
	// Tested before the count rises, so 62 characters pass and a 63rd is refused.
	for (const TCHAR* C = Name; *C; C++, Length++)
		if (Length >= MaxPlainNameLength || !(appIsAlnum(*C) || *C == '_' || *C == '-'))
			return 0;
	return 1;
}

UBOOL appIsPlainObjectPath(const TCHAR* Path)
{
	if (!Path || !*Path)
		return 0;
	INT Pieces = 0;
	const TCHAR* Start = Path;
	for (;;)
	{
		const TCHAR* End = Start;
		while (*End && *End != '.')
			End++;
		const INT Length = (INT)(End - Start);
		if (Length < 1 || Length > MaxPlainNameLength)
			return 0;
		TCHAR Piece[MaxPlainNameLength + 1];
		for (INT i = 0; i < Length; i++)
			Piece[i] = Start[i];
		Piece[Length] = 0;
		if (!appIsPlainPackageName(Piece) || ++Pieces > 3)
			return 0;
		if (!*End)
			break;
		Start = End + 1;
	}
	// "A.B" and "A.B.C" pass; "A" has too few pieces and a fourth is refused above.
	return Pieces >= 2;
}

UBOOL appFindPackageFile(const TCHAR* Name, FString& OutFilename)
{
	OutFilename = FString();
	if (!Name || !*Name)
		return 0;
	if (!appIsPlainPackageName(Name))
	{
		if (!GFileManager->FileExists(Name))
			return 0;
		OutFilename = FString(Name);
		return 1;
	}
	for (const FString& Path : PackagePaths())
	{
		INT Star = Path.InStr(TEXT("*"));
		if (Star == INDEX_NONE)
			continue;
		FString Candidate = Path.Left(Star) + Name + Path.Mid(Star + 1);
		if (Candidate[0] != '/' && Candidate[0] != '\\')
			Candidate = FString(appBaseDir()) + Candidate;
		if (GFileManager->FileExists(*Candidate))
		{
			OutFilename = Candidate;
			return 1;
		}
	}
	return 0;
}
