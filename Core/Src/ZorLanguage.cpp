/*
 * Keeps the current language, its font face and the service flags as static state of UObject. At
 * startup appInitLanguage reads the configured language, hands it to SetLanguage, then picks the
 * service flags from the same text; only Korean also consults the version file. SetLanguage
 * validates the extension, updates the state and then notifies the objects. The exec functions
 * give scripts access to the same state. GConfig must exist before appInitLanguage runs, or it
 * changes nothing.
 */
#include "Core.h"

TCHAR UObject::GLanguage[64] = TEXT("int");
TCHAR UObject::GLanguageFontFace[64] = TEXT("Font");
INT UObject::GLanguageVOffset = 1;
DWORD UObject::GServiceFlags = 1;

namespace
{
	// The extension names localisation files, so only a short plain name is taken.
	enum
	{
		// Also keeps the copy into the 64-character GLanguage within bounds.
		MAX_LANGUAGE_EXTENSION = 8
	};

	UBOOL IsLanguageExtension(const TCHAR* LanguageExt)
	{
		INT Len = appStrlen(LanguageExt);
		if (Len < 1 || Len > MAX_LANGUAGE_EXTENSION)
			return 0;
		for (INT i = 0; i < Len; i++)
			if (!appIsAlnum(LanguageExt[i]))
				return 0;
		return 1;
	}

	// A refused text as the log may show it: short, printable ASCII only.
	FString Printable(const TCHAR* Text)
	{
		FString Result = FString(Text).Left(63);
		for (INT i = 0; i < Result.Len(); i++)
			if (Result[i] < 0x20 || Result[i] > 0x7e)
				Result[i] = '?';
		return Result;
	}

	// The value without a leading byte-order mark (as a character, or as the three
	// bytes of the UTF-8 mark widened one by one) and without blanks around it.
	FString CleanVersion(const TCHAR* Value)
	{
		static const TCHAR WidenedUtf8Mark[] = {0xEF, 0xBB, 0xBF, 0};
		const TCHAR* Start = Value;
		// Loops because blanks and marks may alternate: a blank, a mark, another blank and then
		// "2" still yields "2". It ends at the first character that is neither.
		for (;;)
		{
			while (appIsSpace(*Start))
				Start++;
			if (*Start == UNICODE_BOM)
				Start++;
			else if (appStrncmp(Start, WidenedUtf8Mark, 3) == 0)
				Start += 3;
			else
				break;
		}
		INT Len = appStrlen(Start);
		while (Len > 0 && appIsSpace(Start[Len - 1]))
			Len--;
		return FString(Len, Start);
	}

	// The Korean editions, by the first character of the version.
	void ReadKoreanServiceFlags()
	{
		guard(ReadKoreanServiceFlags);
		TCHAR Value[256];
		GConfig->GetString(
			TEXT("ZorvanthaVersion"), TEXT("Version"), Value, ARRAY_COUNT(Value), TEXT("..\\Version.ini"));
		FString Version = CleanVersion(Value);
		if (Version.IsEmpty())
			return;
		// Only the first character counts, so "2.5" selects the same edition as "2".
		switch (Version[0])
		{
		case '1':
			UObject::GServiceFlags = 1;
			break;
		case '2':
			UObject::GServiceFlags = 2;
			break;
		case '3':
			// The flags are separate bits, not the edition number: '3' sets 4.
			UObject::GServiceFlags = 4;
			break;
		default:
			// An unknown version stops the game, while the editor carries on with the flags it
			// had.
			if (!GIsEditor)
				appErrorf(TEXT("Fatal Error at Version String %s"), *Version);
			break;
		}
		unguard;
	}
}

const TCHAR* UObject::GetLanguage()
{
	return GLanguage;
}

void UObject::SetLanguage(const TCHAR* LanguageExt)
{
	guard(UObject::SetLanguage);
	// Null becomes an empty text, which the length check then refuses with a warning.
	LanguageExt = LanguageExt ? LanguageExt : TEXT("");
	if (!IsLanguageExtension(LanguageExt))
	{
		GLog->Logf(NAME_Warning, TEXT("Language refused, keeping %s: %s"), GLanguage, *Printable(LanguageExt));
		return;
	}
	// The comparison ignores case, so "INT" over "int" keeps the stored spelling and notifies no
	// object.
	if (appStricmp(LanguageExt, GLanguage) == 0)
		return;

	appStrcpy(GLanguage, LanguageExt);
	// Localisation files carry the extension in lower case.
	appSetLanguage(*FString(LanguageExt).Locs());
	// Only Korean sets a font face here; other languages leave the present one.
	if (appStricmp(LanguageExt, TEXT("KOR")) == 0)
		appStrcpy(GLanguageFontFace, TEXT("Gulim"));
	// Comes last, so that an object reading the language or font face in LanguageChange sees the
	// new values.
	for (FObjectIterator It; It; ++It)
		It->LanguageChange();
	unguard;
}

INT UObject::GetServiceFlags()
{
	return (INT)GServiceFlags;
}

void appInitLanguage()
{
	guard(appInitLanguage);
	if (!GConfig)
		return;
	TCHAR Language[256];
	if (!GConfig->GetString(TEXT("Engine.Engine"), TEXT("Language"), Language, ARRAY_COUNT(Language)))
		return;
	UObject::SetLanguage(Language);

	// Tests the configured text, not GLanguage, so these branches don't depend on whether
	// SetLanguage accepted it. Any other text leaves GServiceFlags alone.
	if (appStricmp(Language, TEXT("KOR")) == 0)
		ReadKoreanServiceFlags();
	else if (appStricmp(Language, TEXT("CHN")) == 0)
		UObject::GServiceFlags = 16;
	else if (appStricmp(Language, TEXT("CHT")) == 0)
		UObject::GServiceFlags = 256;
	else if (!GIsEditor)
		GLog->Logf(NAME_Warning, TEXT("Fatal Error at Language String %s"), Language);
	unguard;
}

/*-----------------------------------------------------------------------------
	Natives.
-----------------------------------------------------------------------------*/

void UObject::execGetLanguage(FFrame& Stack, RESULT_DECL)
{
	guard(UObject::execGetLanguage);
	P_FINISH;
	// Changes the shared buffer itself, so GetLanguage also returns upper case from then on. The
	// comparisons in SetLanguage ignore case and are unaffected.
	for (TCHAR* C = GLanguage; *C; C++)
		*C = appToUpper(*C);
	*(FString*)Result = GLanguage;
	unguard;
}
// An index of -1 reserves no native number; the function is bound by name.
IMPLEMENT_FUNCTION(UObject, -1, execGetLanguage);

void UObject::execGetLanguageFontFace(FFrame& Stack, RESULT_DECL)
{
	guard(UObject::execGetLanguageFontFace);
	P_FINISH;
	*(FString*)Result = GLanguageFontFace;
	unguard;
}
IMPLEMENT_FUNCTION(UObject, -1, execGetLanguageFontFace);

void UObject::execSetLanguage(FFrame& Stack, RESULT_DECL)
{
	guard(UObject::execSetLanguage);
	P_GET_STR_OPTX(LanguageExt, TEXT(""));
	P_FINISH;
	(void)Result;
	// An omitted argument arrives as an empty text, so the current language stays and a warning is
	// logged.
	SetLanguage(*LanguageExt);
	unguard;
}
IMPLEMENT_FUNCTION(UObject, -1, execSetLanguage);

void UObject::execSetLanguageFontFace(FFrame& Stack, RESULT_DECL)
{
	guard(UObject::execSetLanguageFontFace);
	P_GET_STR(FontFace);
	P_FINISH;
	(void)Result;
	appStrcpy(GLanguageFontFace, *FontFace);
	GLog->Logf(TEXT("%s - %s"), GLanguage, GLanguageFontFace);
	unguard;
}
IMPLEMENT_FUNCTION(UObject, -1, execSetLanguageFontFace);

void UObject::execGetServiceFlags(FFrame& Stack, RESULT_DECL)
{
	guard(UObject::execGetServiceFlags);
	P_FINISH;
	*(INT*)Result = GetServiceFlags();
	unguard;
}
IMPLEMENT_FUNCTION(UObject, -1, execGetServiceFlags);
