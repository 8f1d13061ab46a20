/*
 * Shared helpers: two fill in constructor defaults, and the third loads a mesh at spawn.
 */
#include "ZorScriptDefaults.h"

void ZorScriptDefaults::OneSkinSlot(TArray<FString>& SkinNames, const TCHAR* Name)
{
	// Drops entries from a parent's constructor, so exactly one slot remains.
	SkinNames.Empty();
	SkinNames.AddItem(FString(Name));
}

FAttachmentSlot ZorScriptDefaults::BoneSlot(const TCHAR* Bone)
{
	FAttachmentSlot Slot;
	Slot.Bone = FName(Bone);
	Slot.Scale = FVector(1.f, 1.f, 1.f);
	return Slot;
}

void ZorScriptDefaults::TakeDefaultMesh(AActor* Actor, const TCHAR* Path)
{
	guard(ZorScriptDefaults::TakeDefaultMesh);
	// Keeping an existing mesh also prevents a repeated call from counting the actor twice.
	if (!Actor || Actor->Mesh || !appIsPlainObjectPath(Path))
		return;
	USkeletalMesh* Mesh = Cast<USkeletalMesh>(
		UObject::StaticLoadObject(USkeletalMesh::StaticClass(), nullptr, Path, nullptr, LOAD_NoWarn, nullptr));
	if (!Mesh)
		return;
	Actor->Mesh = Mesh;
	Actor->DrawType = DT_Mesh;
	ZOR_CountActorMesh(Actor, Mesh);
	unguard;
}
