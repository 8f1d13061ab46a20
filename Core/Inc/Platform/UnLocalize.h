// Localised texts: "<Package>.<language>" files in ini form beside the programs,
// with the "int" file as the fallback.
#pragma once

#include "Platform/CoreTypes.h"

// The current language extension ("int" until set); longer names are cut to 63 characters.
CORE_API const TCHAR* appGetLanguage();
CORE_API void appSetLanguage(const TCHAR* LangExt);

// The text of Key in Section of Package's file for LangExt (null: the current language),
// falling back to the "int" file. A missing text reads "" when Optional, else the
// placeholder "<?lang?Package.Section.Key?>". Without a configuration cache the key itself
// is returned. UsedLangExt, when given, receives the language whose file held the text
// (null when none did). The result stays valid until that file changes.
CORE_API const TCHAR* appLocalizeLookup(const TCHAR* Section, const TCHAR* Key, const TCHAR* Package,
	const TCHAR* LangExt, UBOOL Optional, const TCHAR** UsedLangExt);

CORE_API const TCHAR* Localize(const TCHAR* Section, const TCHAR* Key, const TCHAR* Package = TEXT("Core"),
	const TCHAR* LangExt = nullptr, UBOOL Optional = 0);
CORE_API const TCHAR* LocalizeError(
	const TCHAR* Key, const TCHAR* Package = TEXT("Core"), const TCHAR* LangExt = nullptr);
CORE_API const TCHAR* LocalizeProgress(
	const TCHAR* Key, const TCHAR* Package = TEXT("Core"), const TCHAR* LangExt = nullptr);
CORE_API const TCHAR* LocalizeQuery(
	const TCHAR* Key, const TCHAR* Package = TEXT("Core"), const TCHAR* LangExt = nullptr);
CORE_API const TCHAR* LocalizeGeneral(
	const TCHAR* Key, const TCHAR* Package = TEXT("Core"), const TCHAR* LangExt = nullptr);
