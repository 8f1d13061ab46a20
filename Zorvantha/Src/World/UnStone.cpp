// Guard and match stones: creatures whose skin set follows the guard stone's health, and
// the events of both.
#include "World/ACharacter.h"
#include "World/AModelServerInfos.h"
#include "World/ZorLiveActor.h"
#include "SkinSet.h"
#include "Startup/ZorEventNames.h"

IMPLEMENT_CLASS(AGuardStone)
IMPLEMENT_CLASS(AMatchStone)

namespace
{
	// Handed to ProcessEvent as the raw parameter block, so the order and types of the fields must
	// match the parameters of the script event.
	struct FDamagedParms
	{
		USkill* Skill;
		DWORD Values[6];
	};

	// One event body for both stones.
	void RaiseDamaged(ACreature* Stone, USkill* Skill, const DWORD (&Values)[6])
	{
		FDamagedParms Parms{Skill, {Values[0], Values[1], Values[2], Values[3], Values[4], Values[5]}};
		Stone->ProcessEvent(Stone->FindFunctionChecked(ZORVANTHA_Damaged), &Parms);
	}
}

/*-----------------------------------------------------------------------------
	AGuardStone.
-----------------------------------------------------------------------------*/

AGuardStoneServerInfo* AGuardStone::GetStoneInfo() const
{
	return ZOR_LiveActor<AGuardStoneServerInfo>(StoneInfo);
}

void AGuardStone::SetStoneInfo(AGuardStoneServerInfo* Info)
{
	// Storing the record does not repaint the stone; its health shows in the skins at the next
	// SetSkin.
	StoneInfo = FObjectHandle(Info);
}

INT AGuardStone::HealthPercent() const
{
	const AGuardStoneServerInfo* Info = GetStoneInfo();
	// Also keeps the division from meeting a maximum of 0. The result of 0 selects SkinsNoHealth.
	if (!Info || Info->GaugeMax <= 0)
		return 0;
	// In 64 bits: a gauge of more than 2^31/100 does not overflow.
	return (INT)((SQWORD)Info->Gauge * 100 / Info->GaugeMax);
}

const TArray<FString>& AGuardStone::SkinsForHealth(INT Percent) const
{
	// The percentage arrives already cut to a whole number, so the ranges leave no gap: 242 of 300
	// is 80.67, becomes 80 and takes the middle set. Values below 1 or above 100 fall through to
	// SkinsNoHealth.
	if (Percent >= 1 && Percent <= 50)
		return SkinsLowHealth;
	if (Percent >= 51 && Percent <= 80)
		return SkinsMidHealth;
	if (Percent >= 81 && Percent <= 100)
		return SkinsHighHealth;
	return SkinsNoHealth;
}

void AGuardStone::SetSkin(INT Skin)
{
	guard(AGuardStone::SetSkin);
	// Without a mesh nothing changes, not even CurrentSkin.
	if (!Mesh)
		return;
	PrepareSkinMaterials();
	const TArray<FString>& Paths = SkinsForHealth(HealthPercent());
	// The health picks the materials, while Skin is only recorded afterwards. A slot with no path
	// in the chosen set, or whose material does not load, is not stored to in this loop.
	for (INT i = 0; i < SkinNames.Num() && SkinSet::MeshMaterialCount(Mesh) > 0; i++)
		if (Paths.IsValidIndex(i))
			if (UMaterial* Material = SkinSet::LoadMaterial(Paths[i]))
				StoreSkinMaterial(i, Material);
	CurrentSkin = Skin;
	unguard;
}

void AGuardStone::eventDamaged(
	USkill* Skill, DWORD Value1, DWORD Value2, DWORD Value3, DWORD Value4, DWORD Value5, DWORD Value6)
{
	RaiseDamaged(this, Skill, {Value1, Value2, Value3, Value4, Value5, Value6});
}

void AGuardStone::eventGuardStoneChange()
{
	ProcessEvent(FindFunctionChecked(ZORVANTHA_GuardStoneChange), nullptr);
}

void AGuardStone::execSetSkin(FFrame& Stack, RESULT_DECL)
{
	guard(AGuardStone::execSetSkin);
	// Script parameters must be taken from the stack in their declared order and closed with
	// P_FINISH before the native call runs.
	P_GET_INT(Skin);
	P_FINISH;
	(void)Result;
	SetSkin(Skin);
	unguard;
}
IMPLEMENT_FUNCTION(AGuardStone, -1, execSetSkin)

/*-----------------------------------------------------------------------------
	AMatchStone.
-----------------------------------------------------------------------------*/

AMatchStoneServerInfo* AMatchStone::GetMatchStoneInfo() const
{
	// Can be null, so callers have to test the result, as HealthPercent does for the guard stone's
	// record.
	return ZOR_LiveActor<AMatchStoneServerInfo>(MatchStoneInfo);
}

void AMatchStone::SetMatchStoneInfo(AMatchStoneServerInfo* Info)
{
	MatchStoneInfo = FObjectHandle(Info);
}

void AMatchStone::eventDamaged(
	USkill* Skill, DWORD Value1, DWORD Value2, DWORD Value3, DWORD Value4, DWORD Value5, DWORD Value6)
{
	// Braces build the array in parameter order, and RaiseDamaged copies it in that order into the
	// block shared with the guard stone.
	RaiseDamaged(this, Skill, {Value1, Value2, Value3, Value4, Value5, Value6});
}
