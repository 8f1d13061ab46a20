// The characters' meshes, animations and skins (the package list is in the header).
#include "ZorCharacterContent.h"

namespace
{
	constexpr DWORD ContentFlags = RF_Public | RF_Standalone;

	enum class EKind
	{
		Animated, // a character's body with its animation
		Attachment, // one bone, no animation
		Skins, // only the skins of a mesh packaged elsewhere
		Effect, // the hit effect's material
		Bodies, // a race's and sex's plain body and its body items, animated
	};

	struct FCharacterPackage
	{
		const TCHAR* Package;
		EKind Kind;
		// The mesh (animated and attachments) or the mesh whose skins these are.
		const TCHAR* Mesh;
		// The skins' colour.
		FColor Colour;
		// The package of the skins when it is not this one (no skins here then).
		const TCHAR* SkinPackage = nullptr;
		const TCHAR* Bone = nullptr;
		// The animation takes the mesh's name, in the group Anims (one outer holds one object
		// of a name; the loader finds an object of the class asked for in any group).
		UBOOL bAnimNamedAsMesh = 0;
		// Bodies: the suffix of the body items' meshes, the race's initial and the sex's.
		const TCHAR* BodySuffix = nullptr;
	};

	// The models of the body items, each a mesh "<Model><BodySuffix>" of every body package.
	const TCHAR* const BodyItems[] = {TEXT("ChainMail")};

	const FCharacterPackage Packages[] = {
		{TEXT("Wolf"), EKind::Animated, TEXT("Wolf"), FColor(120, 110, 100)},
		{TEXT("Merchant"), EKind::Animated, TEXT("Merchant"), FColor(160, 120, 60)},
		{TEXT("HumanMaleBody"), EKind::Animated, TEXT("HumanMaleBody"), FColor(220, 180, 150)},
		{TEXT("MatchStone"), EKind::Animated, TEXT("MatchStone"), FColor(90, 90, 140)},
		{TEXT("GuardStone"), EKind::Animated, TEXT("TidalWaveGateStone"), FColor(), TEXT("TidalWaveGateStone"), nullptr,
			1},
		{TEXT("TidalWaveGateStone"), EKind::Skins, TEXT("TidalWaveGateStone"), FColor(60, 130, 170)},
		{TEXT("PetPkg"), EKind::Animated, TEXT("Puppy"), FColor(), TEXT("Puppy")},
		{TEXT("Puppy"), EKind::Skins, TEXT("Puppy"), FColor(200, 170, 110)},
		{TEXT("Sword"), EKind::Attachment, TEXT("Sword"), FColor(200, 200, 210), nullptr, TEXT("Blade")},
		{TEXT("HairShort"), EKind::Attachment, TEXT("HairShort"), FColor(70, 40, 20), nullptr, TEXT("Hair")},
		{TEXT("HitEffect"), EKind::Effect, TEXT("zansang"), FColor(255, 240, 200)},
		{TEXT("HumanMalePkg"), EKind::Bodies, TEXT("HumanMaleBody"), FColor(220, 180, 150), nullptr, nullptr, 0,
			TEXT("HM")},
		{TEXT("HumanFemalePkg"), EKind::Bodies, TEXT("HumanFemaleBody"), FColor(230, 190, 165), nullptr, nullptr, 0,
			TEXT("HF")},
		{TEXT("NephilimMalePkg"), EKind::Bodies, TEXT("NephilimMaleBody"), FColor(150, 160, 200), nullptr, nullptr, 0,
			TEXT("NM")},
		{TEXT("NephilimFemalePkg"), EKind::Bodies, TEXT("NephilimFemaleBody"), FColor(165, 170, 210), nullptr, nullptr,
			0, TEXT("NF")},
		{TEXT("IronHelm"), EKind::Attachment, TEXT("IronHelm"), FColor(150, 150, 160), nullptr, TEXT("Helm")},
		{TEXT("LeatherGloveL"), EKind::Attachment, TEXT("LeatherGloveL"), FColor(120, 80, 50), nullptr, TEXT("Glove")},
		{TEXT("LeatherGloveR"), EKind::Attachment, TEXT("LeatherGloveR"), FColor(125, 85, 55), nullptr, TEXT("Glove")},
		{TEXT("DragonGauntlet"), EKind::Attachment, TEXT("DragonGauntlet"), FColor(170, 40, 30), nullptr,
			TEXT("Gauntlet")},
		{TEXT("VastStaff"), EKind::Attachment, TEXT("VastStaff"), FColor(90, 60, 140), nullptr, TEXT("Staff")},
		{TEXT("HairLong"), EKind::Attachment, TEXT("HairLong"), FColor(200, 200, 200), nullptr, TEXT("Hair")},
	};

	const FCharacterPackage* FindPackage(const FString& Name)
	{
		for (const FCharacterPackage& Entry : Packages)
			if (Name == Entry.Package)
				return &Entry;
		return nullptr;
	}

	// A flat-coloured 2x2 texture.
	UTexture* FlatTexture(UObject* Outer, const TCHAR* Name, FColor Colour)
	{
		UTexture* Texture = new (Outer, FName(Name), ContentFlags) UTexture;
		Texture->Format = TEXF_RGBA8;
		Texture->FlatColor = Colour;
		TArray<BYTE> Texels;
		for (INT i = 0; i < 4; i++)
			for (BYTE Channel : {Colour.R, Colour.G, Colour.B, (BYTE)255})
				Texels.AddItem(Channel);
		Texture->SetMip0(2, 2, Texels);
		Texture->BuildMips();
		return Texture;
	}

	// Skins <Name>Skin_0..<Name>Skin_3, each a shade darker; the mesh's own material is the
	// first. Materials are counted by name, so every mesh's skins have names of their own.
	TArray<UMaterial*> MakeSkins(UObject* Outer, const TCHAR* Name, FColor Colour)
	{
		TArray<UMaterial*> Skins;
		for (INT n = 0; n < 4; n++)
		{
			const FColor Shade(
				(BYTE)(Colour.R * (4 - n) / 4), (BYTE)(Colour.G * (4 - n) / 4), (BYTE)(Colour.B * (4 - n) / 4));
			Skins.AddItem(FlatTexture(Outer, *FString::Printf(TEXT("%sSkin_%i"), Name, n), Shade));
		}
		return Skins;
	}

	UMeshAnimation* MakeAnimation(UObject* Outer, const TCHAR* Name)
	{
		UMeshAnimation* Anim = new (Outer, FName(Name), ContentFlags) UMeshAnimation;
		const struct
		{
			const TCHAR* Name;
			INT Frames;
		} Sequences[] = {{TEXT("Idle"), 20}, {TEXT("Walk"), 24}, {TEXT("Attack"), 30}};
		for (const auto& Sequence : Sequences)
		{
			FMeshAnimSeq& Seq = Anim->AnimSeqs(Anim->AnimSeqs.AddZeroed());
			Seq.Name = FName(Sequence.Name);
			Seq.NumFrames = Sequence.Frames;
			Seq.Rate = 30.f;
		}
		return Anim;
	}

	TArray<FMeshBone> BodyBones()
	{
		auto Bone = [](const TCHAR* Name, INT Parent, FVector Offset) {
			return FMeshBone{FName(Name), Parent, Offset, FRotator()};
		};
		return {Bone(TEXT("Bip01"), 0, FVector(0.f, 0.f, 0.f)), Bone(TEXT("Bip01 Pelvis"), 0, FVector(0.f, 0.f, 40.f)),
			Bone(TEXT("Bip01 Spine"), 1, FVector(0.f, 0.f, 20.f)), Bone(TEXT("Bip01 Head"), 2, FVector(0.f, 0.f, 25.f)),
			Bone(TEXT("Bip01 R Hand"), 2, FVector(0.f, -22.f, 5.f)),
			Bone(TEXT("Bip01 L Hand"), 2, FVector(0.f, 22.f, 5.f)),
			Bone(TEXT("Bip01 L Finger1"), 5, FVector(4.f, 2.f, 0.f))};
	}

	// A body mesh with the bones and sequences of the characters, its first skin its material.
	void AnimatedMesh(UPackage* Package, const TCHAR* Name, const TCHAR* Anim, const TCHAR* Skins, FColor Colour)
	{
		USkeletalMesh* Mesh = new (Package, FName(Name), ContentFlags) USkeletalMesh;
		Mesh->RefSkeleton = BodyBones();
		Mesh->DefaultAnim = MakeAnimation(Package, Anim);
		Mesh->Materials.AddItem(MakeSkins(Package, Skins, Colour)(0));
	}
}

std::vector<std::string> ZorCharacterContent::FileNames()
{
	std::vector<std::string> Names;
	for (const FCharacterPackage& Entry : Packages)
		Names.push_back("Packages/" + appToUtf8(Entry.Package) + ".zpk");
	return Names;
}

UBOOL ZorCharacterContent::IsPackage(const FString& Name)
{
	return FindPackage(Name) != nullptr;
}

TArray<BYTE> ZorCharacterContent::BuildPackage(const FString& Name)
{
	guard(ZorCharacterContent::BuildPackage);
	const FCharacterPackage* Entry = FindPackage(Name);
	if (!Entry)
		appThrowf(TEXT("No character package %s"), *Name);
	UPackage* Package = UObject::CreatePackage(nullptr, Entry->Package);
	switch (Entry->Kind)
	{
	case EKind::Effect:
		FlatTexture(Package, Entry->Mesh, Entry->Colour);
		break;
	case EKind::Skins:
		MakeSkins(Package, Entry->Package, Entry->Colour);
		break;
	case EKind::Bodies:
		// The plain body's animation and skins take the package's name: the hero's own body
		// package (HumanMaleBody) has the mesh's.
		AnimatedMesh(Package, Entry->Mesh, *(FString(Entry->Package) + TEXT("Anim")), Entry->Package, Entry->Colour);
		for (const TCHAR* Item : BodyItems)
		{
			const FString Mesh = FString(Item) + Entry->BodySuffix;
			AnimatedMesh(Package, *Mesh, *(Mesh + TEXT("Anim")), *Mesh, Entry->Colour);
		}
		break;
	case EKind::Animated:
	case EKind::Attachment:
	{
		USkeletalMesh* Mesh = new (Package, FName(Entry->Mesh), ContentFlags) USkeletalMesh;
		if (Entry->Kind == EKind::Animated)
		{
			Mesh->RefSkeleton = BodyBones();
			Mesh->DefaultAnim = Entry->bAnimNamedAsMesh
				? MakeAnimation(UObject::CreatePackage(Package, TEXT("Anims")), Entry->Mesh)
				: MakeAnimation(Package, *(FString(Entry->Mesh) + TEXT("Anim")));
		}
		else
			Mesh->RefSkeleton = {FMeshBone{FName(Entry->Bone), 0, FVector(), FRotator()}};
		// Skins packaged elsewhere are the mesh's materials all the same, by reference.
		if (Entry->SkinPackage)
			Mesh->Materials.AddItem(nullptr);
		else
			Mesh->Materials.AddItem(MakeSkins(Package, Entry->Mesh, Entry->Colour)(0));
		break;
	}
	}
	FPackageBuilder Builder{FName(Entry->Package)};
	Builder.AddPackageObjects(Package);
	return Builder.Build();
	unguard;
}
