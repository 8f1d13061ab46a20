#include "Startup/ZorConsoleSecrets.h"

#include <cstring>

namespace
{
	const TCHAR* const SecretKeys[] = {TEXT("USER="), TEXT("PASSWORD="), TEXT("AUTHKEY="), TEXT("ID=")};

	// Whether Key starts at C; anywhere, as the engine's Parse finds it.
	UBOOL KeyAt(const TCHAR* C, const TCHAR* Key)
	{
		return appStrnicmp(C, Key, appStrlen(Key)) == 0;
	}
}

FString appRedactConsoleSecrets(const TCHAR* Cmd)
{
	FString Out;
	if (!Cmd)
		return Out;
	for (const TCHAR* C = Cmd; *C;)
	{
		const TCHAR* Key = nullptr;
		for (const TCHAR* Secret : SecretKeys)
			if (KeyAt(C, Secret))
				Key = Secret;
		if (!Key)
		{
			Out += *C++;
			continue;
		}
		const INT KeyLen = appStrlen(Key);
		for (INT i = 0; i < KeyLen; i++)
			Out += *C++;
		// The value: quoted up to its closing quote, else up to a blank.
		if (*C == '"')
		{
			C++;
			while (*C && *C != '"')
				C++;
			if (*C == '"')
				C++;
		}
		else
			while (*C && !appIsSpace(*C))
				C++;
		Out += TEXT("***");
	}
	return Out;
}

void appWipeSecret(void* Data, size_t Size)
{
	volatile BYTE* Bytes = (volatile BYTE*)Data;
	for (size_t i = 0; i < Size; i++)
		Bytes[i] = 0;
}
