/*
 * Looks up translated texts in the config cache, where each package and language pair is a file
 * named "Package.Language". A lookup takes the language asked for, or the current one if none is
 * given, and falls back to "int". A text that is not found becomes an empty string if optional,
 * else a visible marker built in one of a few rotating buffers. The functions at the end only
 * choose a section and pass the rest to Localize.
 */
#include "Platform/UnLocalize.h"
#include "Platform/UnConfig.h"
#include "Platform/UnFormat.h"

#include <atomic>

namespace
{
	TCHAR CurrentLanguage[64] = TEXT("int");

	// Package and language name a file, so they must be plain names.
	bool IsPlainName(const TCHAR* S)
	{
		// Null and empty fail too. A dot or path separator is refused, so a name cannot lead to
		// another folder or extension.
		if (!S || !*S)
			return false;
		for (; *S; S++)
			if (!appIsAlnum(*S) && *S != '_')
				return false;
		return true;
	}

	TCHAR* NextBuffer()
	{
		// Shared by all threads: a returned marker is overwritten after 16 further ones. The
		// atomic counter gives simultaneous callers different slots, and its wrap to 0 keeps the
		// order, since 16 divides the range of unsigned.
		static TCHAR Buffers[16][1024];
		static std::atomic<unsigned> Next{0};
		return Buffers[Next++ % 16];
	}
}

const TCHAR* appGetLanguage()
{
	return CurrentLanguage;
}

void appSetLanguage(const TCHAR* LangExt)
{
	// Null or empty goes back to "int".
	appStrncpy(CurrentLanguage, LangExt && *LangExt ? LangExt : TEXT("int"), (INT)ARRAY_COUNT(CurrentLanguage));
}

const TCHAR* appLocalizeLookup(const TCHAR* Section, const TCHAR* Key, const TCHAR* Package, const TCHAR* LangExt,
	UBOOL Optional, const TCHAR** UsedLangExt)
{
	if (UsedLangExt)
		*UsedLangExt = nullptr;
	Section = Section ? Section : TEXT("");
	Key = Key ? Key : TEXT("");
	Package = Package ? Package : TEXT("");
	// Before the config cache exists the key itself stands in for the text; this is the caller's
	// pointer, not a copy.
	if (!GConfig)
		return Key;
	if (!LangExt || !*LangExt)
		LangExt = appGetLanguage();

	if (IsPlainName(Package) && *Section && *Key)
	{
		static const TCHAR* const Fallback = TEXT("int");
		// The comparison ignores case, so "INT" is not followed by a second try with "int".
		const TCHAR* Tries[2] = {LangExt, appStricmp(LangExt, Fallback) != 0 ? Fallback : nullptr};
		for (const TCHAR* Try : Tries)
		{
			// A language that is not a plain name is passed over, but the fallback still gets its
			// turn.
			if (!Try || !IsPlainName(Try))
				continue;
			FString Filename = FString(Package) + TEXT(".") + Try;
			FString Found;
			// GetString tells a missing key from one with an empty text; an empty text counts as
			// found and ends the search.
			if (GConfig->GetString(Section, Key, Found, *Filename))
			{
				// This is a pointer, not a copy. It may point into CurrentLanguage, whose content
				// changes with appSetLanguage.
				if (UsedLangExt)
					*UsedLangExt = Try;
				// The cache's own copy outlives this call.
				return GConfig->GetStr(Section, Key, *Filename);
			}
		}
	}
	if (Optional)
		return TEXT("");
	TCHAR* Result = NextBuffer();
	// For example "<?deu?Core.Errors.NoFile?>" for key NoFile. The language shown is the one asked
	// for, not the fallback.
	appSnprintf(Result, 1024, TEXT("<?%s?%s.%s.%s?>"), LangExt, Package, Section, Key);
	return Result;
}

// Localize itself, which re-decodes what the lookup found, is the game's (ZorLocalize.cpp).

const TCHAR* LocalizeError(const TCHAR* Key, const TCHAR* Package, const TCHAR* LangExt)
{
	return Localize(TEXT("Errors"), Key, Package, LangExt);
}

const TCHAR* LocalizeProgress(const TCHAR* Key, const TCHAR* Package, const TCHAR* LangExt)
{
	return Localize(TEXT("Progress"), Key, Package, LangExt);
}

const TCHAR* LocalizeQuery(const TCHAR* Key, const TCHAR* Package, const TCHAR* LangExt)
{
	return Localize(TEXT("Query"), Key, Package, LangExt);
}

const TCHAR* LocalizeGeneral(const TCHAR* Key, const TCHAR* Package, const TCHAR* LangExt)
{
	return Localize(TEXT("General"), Key, Package, LangExt);
}
