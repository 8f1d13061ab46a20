// Levels, models, actors, terrains and fonts from the bytes of a package file: the whole
// package is loaded, then its level "MyLevel", whose loaded data the level's own code then
// walks (zones, zone distances, the order of the list, a tick, a line check down).
#include "FuzzSeeds.h"
#include "SharedContent.h"

#include <cstdint>

namespace
{
	void UseLevel(ULevel* Level)
	{
		Level->SetActorZones();
		Level->UpdateZoneDistances();
		Level->ReorderActors();
		Level->Tick(LEVELTICK_All, 0.1f);
		FCheckResult Hit;
		Level->SingleLineCheck(Hit, nullptr, FVector(0.f, 0.f, -10000.f), FVector(0.f, 0.f, 10000.f), 0x9F);
	}

	void UseFonts()
	{
		for (TObjectIterator<UFont> It; It; ++It)
			for (TCHAR Char : {TCHAR('A'), TCHAR(0), TCHAR(0xAC00), TCHAR(0xFFFF)})
				It->GetGlyph(Char);
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	FQuietWorld& World = FQuietWorld::Get();
	WriteSharedContent(World);
	World.WritePackage("Fuzz", Data, Size);

	UObject::StaticInit();
	FuzzTry([] {
		UObject::LoadPackage(nullptr, TEXT("Fuzz"), LOAD_Throw | LOAD_NoWarn);
		UseFonts();
	});
	UObject::StaticExit();

	UObject::StaticInit();
	FuzzTry([] {
		if (ULevel* Level = (ULevel*)UObject::StaticLoadObject(
				ULevel::StaticClass(), nullptr, TEXT("Fuzz.MyLevel"), nullptr, LOAD_Throw | LOAD_NoWarn, nullptr))
			UseLevel(Level);
	});
	UObject::StaticExit();
	return 0;
}

std::vector<std::string> ZorFuzzSeeds()
{
	return ContentSeeds({"Maps/Entry.zmp", "Maps/36-54.zmp", "Maps/Base.zmp", "Packages/Fontint.zpk"});
}
