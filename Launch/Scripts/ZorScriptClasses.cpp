/*
 * Sets the defaults of the creatures, stones, sword and short hair, and registers the script
 * classes of the whole folder. Constructors fill in plain values and names, while meshes are
 * loaded in PostBeginPlay through TakeDefaultMesh, which leaves a mesh that is already set alone.
 * The guardian and the pet add no defaults of their own.
 */
#include "ZorScriptClasses.h"
#include "ZorScriptDefaults.h"
#include "ZorLobbyClasses.h"

IMPLEMENT_CLASS(AWolf)
IMPLEMENT_CLASS(AMerchant)
IMPLEMENT_CLASS(ATidalWaveGateStone)
IMPLEMENT_CLASS(AArenaStone)
IMPLEMENT_CLASS(APuppyGuardian)
IMPLEMENT_CLASS(ASword)
IMPLEMENT_CLASS(AHairShort)
IMPLEMENT_CLASS(APuppy)

using ZorScriptDefaults::BoneSlot;
using ZorScriptDefaults::OneSkinSlot;

AWolf::AWolf()
{
	ControllerClass = AServerController::StaticClass();
	OneSkinSlot(SkinNames, TEXT("WolfSkin"));
	CollisionRadius = 30.f;
	CollisionHeight = 40.f;
}

AMerchant::AMerchant()
{
	ControllerClass = AServerController::StaticClass();
	OneSkinSlot(SkinNames, TEXT("MerchantSkin"));
	CollisionHeight = 48.f;
}

ATidalWaveGateStone::ATidalWaveGateStone()
{
	ControllerClass = AServerController::StaticClass();
	OneSkinSlot(SkinNames, TEXT("TidalWaveGateStoneSkin"));
	// Each health band gets one skin because the stone has one material slot. These are full
	// "Package.Name" paths ending in the band's index, 0 for no health up to 3 for high, whereas
	// SkinNames holds the bare name without package or index.
	SkinsNoHealth.AddItem(FString(TEXT("TidalWaveGateStone.TidalWaveGateStoneSkin_0")));
	SkinsLowHealth.AddItem(FString(TEXT("TidalWaveGateStone.TidalWaveGateStoneSkin_1")));
	SkinsMidHealth.AddItem(FString(TEXT("TidalWaveGateStone.TidalWaveGateStoneSkin_2")));
	SkinsHighHealth.AddItem(FString(TEXT("TidalWaveGateStone.TidalWaveGateStoneSkin_3")));
	CollisionRadius = 60.f;
	CollisionHeight = 90.f;
}

void ATidalWaveGateStone::PostBeginPlay()
{
	// The mesh lies in the package GuardStone, not in TidalWaveGateStone, which the skin paths
	// above name.
	ZorScriptDefaults::TakeDefaultMesh(this, TEXT("GuardStone.TidalWaveGateStone"));
}

AArenaStone::AArenaStone()
{
	ControllerClass = AServerController::StaticClass();
	// Skin and mesh go by MatchStone, not by the class's name, so the names can't be derived from
	// the class here.
	OneSkinSlot(SkinNames, TEXT("MatchStoneSkin"));
	CollisionRadius = 60.f;
	CollisionHeight = 90.f;
}

ASword::ASword()
{
	OneSkinSlot(SkinNames, TEXT("SwordSkin"));
	Slots.AddItem(BoneSlot(TEXT("Bip01 R Hand")));
	DrawType = DT_Mesh;
	bTrail = 1;
	TrailUpLength = 40.f;
	TrailDownLength = 5.f;
	// Or-ing sets the lowest bit and keeps flags that the parent's constructor has set.
	ZorActorFlags |= 1;
}

AHairShort::AHairShort()
{
	OneSkinSlot(SkinNames, TEXT("HairShortSkin"));
	Slots.AddItem(BoneSlot(TEXT("Bip01 Head")));
	DrawType = DT_Mesh;
}

void AWolf::PostBeginPlay()
{
	ZorScriptDefaults::TakeDefaultMesh(this, TEXT("Wolf.Wolf"));
}

void AMerchant::PostBeginPlay()
{
	ZorScriptDefaults::TakeDefaultMesh(this, TEXT("Merchant.Merchant"));
}

void AArenaStone::PostBeginPlay()
{
	ZorScriptDefaults::TakeDefaultMesh(this, TEXT("MatchStone.MatchStone"));
}

void ASword::PostBeginPlay()
{
	ZorScriptDefaults::TakeDefaultMesh(this, TEXT("Sword.Sword"));
}

void AHairShort::PostBeginPlay()
{
	ZorScriptDefaults::TakeDefaultMesh(this, TEXT("HairShort.HairShort"));
}

void ZorScriptClasses::Register()
{
	for (UClass* Class : {AWolf::StaticClass(), AMerchant::StaticClass(), ATidalWaveGateStone::StaticClass(),
			 AArenaStone::StaticClass(), APuppyGuardian::StaticClass(), ASword::StaticClass(),
			 AHairShort::StaticClass(), APuppy::StaticClass()})
		(void)Class;
	// The other groups register from here, so one call to this function covers them all.
	ZorHeroClasses::Register();
	ZorLobbyClasses::Register();
	ZorItemClasses::Register();
	ZorEffectClasses::Register();
}
