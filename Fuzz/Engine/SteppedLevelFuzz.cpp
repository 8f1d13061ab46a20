// The stepped readers of levels, level bases and models from the bytes of a package file: the
// package's level "MyLevel" loaded for a map cell one state a call, its model read as the
// cell's second object in steps; a level that loads is then walked by the level's own code
// (zones, the order of the list, the terrain lists, a line check down).
#include "FuzzSeeds.h"
#include "SharedContent.h"

#include <cstdint>

namespace
{
	constexpr INT CellX = 10, CellY = 20;
	constexpr INT MaxCalls = 20000;

	void UseLevel(ULevel* Level)
	{
		Level->SetActorZones();
		Level->ReorderActors();
		Level->UpdateTerrainArrays();
		Level->SetActorCollision(1);
		FCheckResult Hit;
		Level->SingleLineCheck(Hit, nullptr, FVector(0.f, 0.f, -10000.f), FVector(0.f, 0.f, 10000.f), 0x9F);
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	FQuietWorld& World = FQuietWorld::Get();
	WriteSharedContent(World);
	World.WritePackage("Fuzz", Data, Size);

	UObject::StaticInit();
	FuzzTry([] {
		FDynamicObjLoadInfo& Cell = UObject::GDynamicObjLoadInfo[CellX][CellY];
		ULevel* Level = nullptr;
		for (INT Call = 0; Call < MaxCalls && !Level && Cell.State != DYNOBJ_STATE_FAILED; Call++)
			Level = (ULevel*)UObject::ZOR_StaticLoadObject(
				ULevel::StaticClass(), nullptr, TEXT("MyLevel"), TEXT("Fuzz"), LOAD_NoFail, nullptr, CellX, CellY, 1);
		if (Level)
			UseLevel(Level);
	});
	UObject::StaticExit();
	return 0;
}

std::vector<std::string> ZorFuzzSeeds()
{
	return ContentSeeds({"Maps/36-54.zmp", "Maps/Base.zmp", "Maps/36-46.zmp"});
}
