/*
 * Loads character meshes, attachments and materials by path and checks the parts that code looks
 * up by name or index. Full characters need seven bones, one material and an animation set, while
 * attachments have a single bone and no animation.
 */
#include "EngineFixture.h"

namespace
{
	class CharacterContentTest : public FEngineTest
	{
	protected:
		template <class T>
		static T* Load(const TCHAR* Path)
		{
			// Passes T's class to the loader, which is what the unchecked cast relies on.
			return (T*)UObject::StaticLoadObject(T::StaticClass(), nullptr, Path, nullptr, LOAD_NoWarn, nullptr);
		}
	};
}

TEST_F(CharacterContentTest, TheCharactersMeshesCarryBonesSequencesAndSkins)
{
	for (const TCHAR* Path : {TEXT("Wolf.Wolf"), TEXT("Merchant.Merchant"), TEXT("HumanMaleBody.HumanMaleBody"),
			 TEXT("MatchStone.MatchStone"), TEXT("GuardStone.TidalWaveGateStone"), TEXT("PetPkg.Puppy")})
	{
		SCOPED_TRACE(appToUtf8(Path));
		USkeletalMesh* Mesh = Load<USkeletalMesh>(Path);
		ASSERT_NE(Mesh, nullptr);
		EXPECT_EQ(Mesh->RefSkeleton.Num(), 7);
		// Index 6 is the last of the seven bones.
		EXPECT_EQ(Mesh->MatchRefBone(FName(TEXT("Bip01 L Finger1"))), 6);
		EXPECT_EQ(Mesh->Materials.Num(), 1);
		ASSERT_NE(Mesh->DefaultAnim, nullptr);
		for (const TCHAR* Sequence : {TEXT("Idle"), TEXT("Walk"), TEXT("Attack")})
			EXPECT_NE(Mesh->DefaultAnim->GetAnimSeq(FName(Sequence)), nullptr) << appToUtf8(Sequence);
		EXPECT_EQ(Mesh->DefaultAnim->GetAnimSeq(FName(TEXT("Attack")))->NumFrames, 30);
	}
	// Loading the animation by path must give the very object that the mesh refers to.
	EXPECT_EQ(Load<UMeshAnimation>(TEXT("PetPkg.PuppyAnim")), Load<USkeletalMesh>(TEXT("PetPkg.Puppy"))->DefaultAnim);
	for (const TCHAR* Path : {TEXT("Sword.Sword"), TEXT("HairShort.HairShort")})
	{
		USkeletalMesh* Mesh = Load<USkeletalMesh>(Path);
		ASSERT_NE(Mesh, nullptr) << appToUtf8(Path);
		EXPECT_EQ(Mesh->RefSkeleton.Num(), 1);
		EXPECT_EQ(Mesh->DefaultAnim, nullptr);
	}
	// Materials sit in a package named after the mesh, even for TidalWaveGateStone, whose mesh is
	// in GuardStone. Eight names with Body_0 to Body_3 make 32 lookups.
	for (const TCHAR* Mesh : {TEXT("Wolf"), TEXT("Merchant"), TEXT("HumanMaleBody"), TEXT("MatchStone"),
			 TEXT("TidalWaveGateStone"), TEXT("Puppy"), TEXT("Sword"), TEXT("HairShort")})
		for (INT n = 0; n < 4; n++)
			EXPECT_NE(Load<UMaterial>(*FString::Printf(TEXT("%s.Body_%i"), Mesh, n)), nullptr)
				<< appToUtf8(Mesh) << " " << n;
	EXPECT_NE(Load<UMaterial>(TEXT("HitEffect.zansang")), nullptr);
}
