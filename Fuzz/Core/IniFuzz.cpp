// The ini reader, from the bytes of an ini file: every section and key is read back in
// each form, a value is set and written, and the written file must give it again.
#include "FuzzSeeds.h"
#include "QuietWorld.h"

#include <cstdint>
#include <cstdlib>

namespace
{
	const TCHAR* const FileName = TEXT("Fuzz.ini");

	// Takes each key from the section's own lines, then asks for it again by name in every form,
	// whatever its text looks like. The results are not compared.
	void ReadEverything(FConfigCacheIni& Config, const TCHAR* File)
	{
		TArray<FString> Sections = Config.GetSectionNames(File);
		// With the same cap on lines, one pass looks up at most 64 * 64 = 4096 keys, however large
		// the input.
		for (INT s = 0; s < Sections.Num() && s < 64; s++)
		{
			TArray<FString> Lines;
			Config.GetSection(*Sections(s), Lines, File);
			for (INT l = 0; l < Lines.Num() && l < 64; l++)
			{
				FString Key, Value;
				// A line such as "NoEquals" is skipped, while "=NoKey" goes on with an empty key.
				if (!Lines(l).Split(TEXT("="), &Key, &Value))
					continue;
				UBOOL Bool = 0;
				INT Int = 0;
				FLOAT Float = 0.f;
				// Kept small so that longer values meet the length limit: "Engine.GameEngine" has
				// 17 characters.
				TCHAR Small[8];
				Config.GetBool(*Sections(s), *Key, Bool, File);
				Config.GetInt(*Sections(s), *Key, Int, File);
				Config.GetFloat(*Sections(s), *Key, Float, File);
				Config.GetString(*Sections(s), *Key, Small, (INT)ARRAY_COUNT(Small), File);
				Config.GetStr(*Sections(s), *Key, File);
			}
		}
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	FQuietWorld& World = FQuietWorld::Get();
	World.Folder.Folder.Write("System/Fuzz.ini", std::string((const char*)Data, Size));
	{
		// The scope ends this config before the second one is made, so the second can learn the
		// value only from the file.
		FConfigCacheIni Config;
		Config.Init(FileName, TEXT("FuzzUser.ini"), 0);
		ReadEverything(Config, nullptr);
		Config.SetString(TEXT("FuzzSection"), TEXT("FuzzKey"), TEXT("Fuzz value"), nullptr);
		Config.Flush(0);
	}
	FConfigCacheIni Again;
	Again.Init(FileName, TEXT("FuzzUser.ini"), 0);
	ReadEverything(Again, nullptr);
	FString Value;
	// The input may hold this section or key already; the value set last must still be the one
	// read, or the run aborts.
	if (!Again.GetString(TEXT("FuzzSection"), TEXT("FuzzKey"), Value) || Value != TEXT("Fuzz value"))
		std::abort();
	return 0;
}

std::vector<std::string> ZorFuzzSeeds()
{
	// Covers both line endings, repeated and empty keys, UTF-16, and UTF-8 behind a byte order
	// mark.
	return {
		"[Engine.Engine]\r\nLanguage=int\r\nGameEngine=Engine.GameEngine\r\n\r\n[Core.System]\r\nPaths=../Packages/"
		"*.zpk\r\n"
		"Paths=../Maps/*.zmp\r\n",
		"; comment\n[A]\nKey = Value \nKey=Second\nNumber=12\nFloat=1.5\nFlag=True\n[ B ]\n=NoKey\nNoEquals\n",
		Utf16File(u"[Text]\r\nHello=\uD55C\uAD6D\r\n"),
		"\xEF\xBB\xBF[Utf8]\nName=\xC3\xA9\n",
	};
}
