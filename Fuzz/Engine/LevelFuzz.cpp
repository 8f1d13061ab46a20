// Levels, models, actors, terrains and fonts from the bytes of a package file: the whole
// package is loaded, then its level "MyLevel", whose loaded data the level's own code then
// walks (zones, zone distances, the order of the list, a tick, a line check down), with a pawn
// in it for each skeletal mesh of the package (SkeletalUse.h).
#include "FuzzSeeds.h"
#include "SharedContent.h"
#include "SkeletalUse.h"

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
		SkeletalUse::UseMeshes(Level, Level->GetOutermost());
	}

	// A level beside a boned mesh whose animation carries a step notify and a script notify.
	std::string MeshLevelSeed()
	{
		FQuietWorld::Get();
		UObject::StaticInit();
		TGuardValue<UBOOL> Editor(GIsEditor, 1);
		UPackage* Package = UObject::CreatePackage(nullptr, TEXT("Fuzz"));
		ULevel* Level = new (Package, FName(TEXT("MyLevel"))) ULevel(nullptr, 1);
		Level->SpawnActor(APawn::StaticClass());
		UMeshAnimation* Anim = new (Package, FName(TEXT("BodyAnim")), RF_Public) UMeshAnimation;
		FMeshAnimSeq& Seq = Anim->AnimSeqs(Anim->AnimSeqs.AddZeroed());
		Seq.Name = FName(TEXT("Attack"));
		Seq.NumFrames = 30;
		UAnimNotify_AnimAction* Step = new (Package, FName(TEXT("Step")), RF_Public) UAnimNotify_AnimAction;
		Step->NotifyName = FName(TEXT("AnimAction_Step"));
		Step->ActionValue = Seq.Name;
		UAnimNotify_Script* Sound = new (Package, FName(TEXT("Sound")), RF_Public) UAnimNotify_Script;
		Sound->NotifyName = FName(TEXT("Footstep"));
		Seq.Notifys = {{0.2f, NAME_None, Step}, {0.5f, FName(TEXT("Hit")), Sound}, {1.f, FName(TEXT("End")), nullptr}};
		USkeletalMesh* Mesh = new (Package, FName(TEXT("Body")), RF_Public) USkeletalMesh;
		Mesh->RefSkeleton = {{FName(TEXT("Root")), 0, FVector(), FRotator()},
			{FName(TEXT("Hand")), 0, FVector(10.f, 0.f, 0.f), FRotator(0, 16384, 0)}};
		Mesh->DefaultAnim = Anim;
		FPackageBuilder Builder{FName(TEXT("Fuzz"))};
		Builder.AddObject(Level);
		Builder.AddPackageObjects(Package);
		const TArray<BYTE> Bytes = Builder.Build();
		UObject::StaticExit();
		return std::string((const char*)Bytes.GetData(), Bytes.Num());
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
	std::vector<std::string> Seeds = ContentSeeds(
		{"Maps/Entry.zmp", "Maps/36-54.zmp", "Maps/Base.zmp", "Packages/Fontint.zpk", "Packages/Wolf.zpk"});
	Seeds.push_back(MeshLevelSeed());
	return Seeds;
}
