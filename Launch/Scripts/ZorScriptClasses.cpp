#include "ZorScriptClasses.h"

IMPLEMENT_CLASS(AWolf)
IMPLEMENT_CLASS(AMerchant)
IMPLEMENT_CLASS(ATidalWaveGateStone)
IMPLEMENT_CLASS(AArenaStone)
IMPLEMENT_CLASS(AHumanMale)
IMPLEMENT_CLASS(APuppyGuardian)
IMPLEMENT_CLASS(ASword)
IMPLEMENT_CLASS(AHairShort)
IMPLEMENT_CLASS(APuppy)

namespace
{
	// One material slot, whose skins are "<mesh>.<Name>_<n>".
	void OneSkinSlot(TArray<FString>& SkinNames, const TCHAR* Name)
	{
		SkinNames.Empty();
		SkinNames.AddItem(FString(Name));
	}

	FAttachmentSlot BoneSlot(const TCHAR* Bone)
	{
		FAttachmentSlot Slot;
		Slot.Bone = FName(Bone);
		Slot.Scale = FVector(1.f, 1.f, 1.f);
		return Slot;
	}
}

AWolf::AWolf()
{
	OneSkinSlot(SkinNames, TEXT("WolfSkin"));
	CollisionRadius = 30.f;
	CollisionHeight = 40.f;
}

AMerchant::AMerchant()
{
	OneSkinSlot(SkinNames, TEXT("MerchantSkin"));
	CollisionHeight = 48.f;
}

ATidalWaveGateStone::ATidalWaveGateStone()
{
	OneSkinSlot(SkinNames, TEXT("TidalWaveGateStoneSkin"));
	SkinsNoHealth.AddItem(FString(TEXT("TidalWaveGateStone.TidalWaveGateStoneSkin_0")));
	SkinsLowHealth.AddItem(FString(TEXT("TidalWaveGateStone.TidalWaveGateStoneSkin_1")));
	SkinsMidHealth.AddItem(FString(TEXT("TidalWaveGateStone.TidalWaveGateStoneSkin_2")));
	SkinsHighHealth.AddItem(FString(TEXT("TidalWaveGateStone.TidalWaveGateStoneSkin_3")));
	CollisionRadius = 60.f;
	CollisionHeight = 90.f;
}

AArenaStone::AArenaStone()
{
	OneSkinSlot(SkinNames, TEXT("MatchStoneSkin"));
	CollisionRadius = 60.f;
	CollisionHeight = 90.f;
}

AHumanMale::AHumanMale()
{
	BodyMeshName = FName(TEXT("HumanMaleBody"));
}

ASword::ASword()
{
	OneSkinSlot(SkinNames, TEXT("SwordSkin"));
	Slots.AddItem(BoneSlot(TEXT("Bip01 R Hand")));
	DrawType = DT_Mesh;
	bTrail = 1;
	TrailUpLength = 40.f;
	TrailDownLength = 5.f;
	ZorActorFlags |= 1;
}

AHairShort::AHairShort()
{
	OneSkinSlot(SkinNames, TEXT("HairShortSkin"));
	Slots.AddItem(BoneSlot(TEXT("Bip01 Head")));
	DrawType = DT_Mesh;
}

void ZorScriptClasses::Register()
{
	for (UClass* Class : {AWolf::StaticClass(), AMerchant::StaticClass(), ATidalWaveGateStone::StaticClass(),
			 AArenaStone::StaticClass(), AHumanMale::StaticClass(), APuppyGuardian::StaticClass(), ASword::StaticClass(),
			 AHairShort::StaticClass(), APuppy::StaticClass()})
		(void)Class;
}
