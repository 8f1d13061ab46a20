// Localisation files, from their bytes, in one of the languages (the first byte picks
// it): every text is looked up and decoded again in the language's code page.
#include "FuzzSeeds.h"
#include "QuietWorld.h"

#include <cstdint>

namespace
{
	const TCHAR* const Languages[] = {TEXT("int"), TEXT("kor"), TEXT("chn"), TEXT("cht"), TEXT("jpn"), TEXT("est")};
	// Taken from the array, so a language added there is picked up by the remainder below.
	constexpr size_t LanguageCount = sizeof(Languages) / sizeof(Languages[0]);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	// The first byte is needed for the language, and Size - 1 would wrap around on empty input.
	if (Size == 0)
		return 0;
	FQuietWorld& World = FQuietWorld::Get();
	// Every byte value gives a valid index: with six languages, 7 picks index 1, "kor".
	const TCHAR* Language = Languages[Data[0] % LanguageCount];
	const std::string FileName = "System/Fuzz." + appToUtf8(Language);
	World.Folder.Folder.Write(FileName, std::string((const char*)Data + 1, Size - 1));
	World.Folder.Folder.Write("System/Fuzz.int", "[Fallback]\r\nOnlyInt=Text\r\n");
	// GConfig outlives the call, so a copy cached for an earlier input could otherwise answer in
	// place of the new bytes.
	GConfig->UnloadFile(*World.Folder.Text(FileName));
	GConfig->UnloadFile(*World.Folder.Text("System/Fuzz.int"));

	appStrcpy(UObject::GLanguage, Language);
	appSetLanguage(Language);
	const FString File = FString(TEXT("Fuzz.")) + Language;
	TArray<FString> Sections = GConfig->GetSectionNames(*File);
	for (INT s = 0; s < Sections.Num() && s < 64; s++)
	{
		TArray<FString> Lines;
		GConfig->GetSection(*Sections(s), Lines, *File);
		for (INT l = 0; l < Lines.Num() && l < 64; l++)
		{
			FString Key, Value;
			// Only the section and key are used; Localize has to find and decode the text itself.
			if (Lines(l).Split(TEXT("="), &Key, &Value))
				Localize(*Sections(s), *Key, TEXT("Fuzz"));
		}
	}
	Localize(TEXT("Fallback"), TEXT("OnlyInt"), TEXT("Fuzz"));
	// Unless the input defines this key, the lookup takes the path for a missing text.
	Localize(TEXT("Missing"), TEXT("Key"), TEXT("Fuzz"));
	// The language is process-wide state, so it is reset for the next input.
	appStrcpy(UObject::GLanguage, TEXT("int"));
	appSetLanguage(nullptr);
	return 0;
}

std::vector<std::string> ZorFuzzSeeds()
{
	// The explicit length of 1 matters for the zero byte, which would otherwise end the string and
	// leave it empty. The first bytes 0, 1, 2, 4 and 3 pick int, kor, chn, jpn and cht.
	return {
		std::string("\x00", 1) + "[Errors]\r\nFailedCreate=Failed to create %s %s\r\n[Progress]\r\nLoading=Loading\r\n",
		// Korean files are UTF-16; the others hold the language's 8-bit text.
		std::string("\x01", 1) + Utf16File(u"[Progress]\r\nLoading=\uB85C\uB529\r\n"),
		std::string("\x02", 1) + "[Progress]\r\nLoading=\xBC\xD3\xD4\xD8\r\n",
		std::string("\x04", 1) + "[Progress]\r\nLoading=\x83\x8D\x81\x5B\x83\x68\r\n",
		std::string("\x03", 1) + "[Progress]\r\nLoading=\xA5\xBF\xA6\x62\r\n",
	};
}
