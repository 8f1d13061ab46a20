// The model loaders of pets, guardians and guard stones, and how an actor counts the
// skeletal meshes it takes.
#include "Support/WorldFixture.h"
#include "Utf16Printers.h"

namespace
{
	class ModelLoadTest : public FWorldTest
	{
	protected:
		// The first two live in PetPkg, the third in GuardStone. They are plain pointers, so a
		// test that frees a mesh's last user must not follow them afterwards.
		USkeletalMesh* Puppy = nullptr;
		USkeletalMesh* Kitten = nullptr;
		USkeletalMesh* Stone = nullptr;

		void SetUp() override
		{
			FWorldTest::SetUp();
			Puppy = Mesh(TEXT("PetPkg"), TEXT("Puppy"), TEXT("PuppyFur"));
			Kitten = Mesh(TEXT("PetPkg"), TEXT("Kitten"), TEXT("KittenFur"));
			Stone = Mesh(TEXT("GuardStone"), TEXT("TidalWaveGateStone"), TEXT("StoneFace"));
		}
		// A skeletal mesh Package.Name in memory with one material and an empty slot.
		static USkeletalMesh* Mesh(const TCHAR* Package, const TCHAR* Name, const TCHAR* MaterialName)
		{
			UPackage* Outer = UObject::CreatePackage(nullptr, Package);
			USkeletalMesh* Result = new (Outer, FName(Name)) USkeletalMesh;
			Result->Materials = {new (Outer, FName(MaterialName)) UMaterial, nullptr};
			return Result;
		}
		// Looks up by bare name, without the package, so the meshes and materials of a test need
		// distinct names. A name that was not counted reads 0.
		static INT Count(const TCHAR* Name) { return UObject::GObjCounter->FindRef(FName(Name)); }
		static UBOOL Load(AActor* Actor, const TCHAR* Mesh, const TCHAR* Anim = TEXT(""))
		{
			return appCallNative(Actor, TEXT("LoadModel"), {FScriptValue(FString(Mesh)), FScriptValue(FString(Anim))},
				CPT_Bool)
				.Result.Bool;
		}
		void Free(AActor* Actor)
		{
			// The counts are read after both steps: the level gives up the actor, then the object
			// itself is unloaded.
			Level->DestroyActor(Actor);
			UObject::ZOR_UnloadObject(Actor);
		}
	};
}

TEST_F(ModelLoadTest, APetTakesItsMeshFromThePetPackageAndCountsItOnce)
{
	APet* Pet = Spawn<APet>();
	EXPECT_TRUE(Load(Pet, TEXT("Puppy")));
	EXPECT_TRUE(Load(Pet, TEXT("Puppy")));
	EXPECT_EQ(Pet->Mesh, Puppy);
	EXPECT_EQ(Count(TEXT("Puppy")), 1) << "the same mesh twice is one reference";
	EXPECT_EQ(Count(TEXT("PuppyFur")), 1);

	APet* Second = Spawn<APet>();
	EXPECT_TRUE(Load(Second, TEXT("Puppy")));
	EXPECT_EQ(Count(TEXT("Puppy")), 2);
	EXPECT_EQ(Count(TEXT("PuppyFur")), 1) << "only the first user adds the materials'";
	Free(Second);
	EXPECT_EQ(Count(TEXT("Puppy")), 1);
	EXPECT_TRUE(Puppy->IsValid());
}

TEST_F(ModelLoadTest, AMeshChangedAwayKeepsItsReferenceTillTheActorGoes)
{
	// Taken before the first load, because a handle can still be asked once the mesh and its
	// material are gone, which a plain pointer cannot.
	const FObjectHandle PuppyHandle(Puppy), FurHandle(Puppy->Materials[0]);
	AGuardian* Guardian = Spawn<AGuardian>();
	EXPECT_TRUE(Load(Guardian, TEXT("Puppy")));
	EXPECT_TRUE(Load(Guardian, TEXT("Kitten")));
	// Back to the first mesh: the actor still holds the reference from its first load, so this
	// third load must leave both counts at 1.
	EXPECT_TRUE(Load(Guardian, TEXT("Puppy")));
	EXPECT_EQ(Count(TEXT("Puppy")), 1);
	EXPECT_EQ(Count(TEXT("Kitten")), 1);
	Free(Guardian);
	EXPECT_EQ(Count(TEXT("Puppy")), 0);
	EXPECT_EQ(Count(TEXT("Kitten")), 0);
	EXPECT_EQ(Count(TEXT("PuppyFur")), 0);
	EXPECT_FALSE(PuppyHandle.IsValid()) << "its last user gone, it goes with the materials only it held";
	EXPECT_FALSE(FurHandle.IsValid());
}

TEST_F(ModelLoadTest, AMeshTheSpawnCountedIsNotCountedAgainByTheLoader)
{
	APet* Template = Spawn<APet>();
	// Assigned directly, so the template itself counts nothing; the 1 expected below comes from
	// the spawned copy.
	Template->Mesh = Puppy;
	APet* Pet = Cast<APet>(Level->SpawnActor(APet::StaticClass(), NAME_None, FVector(), FRotator(), Template));
	ASSERT_NE(Pet, nullptr);
	ASSERT_EQ(Pet->Mesh, Puppy);
	EXPECT_EQ(Count(TEXT("Puppy")), 1);
	Pet->PostLoad();
	EXPECT_TRUE(Load(Pet, TEXT("Puppy")));
	EXPECT_EQ(Count(TEXT("Puppy")), 1);
	Free(Pet);
	EXPECT_EQ(Count(TEXT("Puppy")), 0);
}

TEST_F(ModelLoadTest, AMissingOrUnplainNameLoadsNoneAndTheMeshBecomesNone)
{
	// An object with a findable name in the right package but of the wrong class, for the loader
	// to reject.
	new (UObject::CreatePackage(nullptr, TEXT("PetPkg")), FName(TEXT("NotAMesh"))) UMaterial;
	APet* Pet = Spawn<APet>();
	// Puppy is loaded again before each bad name, so a null Mesh afterwards is the failed load's
	// doing and not left from the round before.
	for (const TCHAR* Name : {TEXT("Missing"), TEXT("NotAMesh"), TEXT("Puppy.Extra"), TEXT("../Puppy"),
			 TEXT("Pup py"), TEXT(""), TEXT("%s%s%s")})
	{
		ASSERT_TRUE(Load(Pet, TEXT("Puppy")));
		EXPECT_FALSE(Load(Pet, Name)) << appToUtf8(Name);
		EXPECT_EQ(Pet->Mesh, nullptr);
	}
	// Seven good loads and seven failed ones leave one reference: a failure clears the Mesh but
	// neither adds to the count nor takes from it.
	EXPECT_EQ(Count(TEXT("Puppy")), 1);
}

TEST_F(ModelLoadTest, AGuardStoneAlwaysLoadsTheGateStone)
{
	AGuardStone* Pawn = Spawn<AGuardStone>();
	EXPECT_TRUE(Load(Pawn, TEXT("Puppy"), TEXT("Walk")));
	EXPECT_EQ(Pawn->Mesh, Stone);
	EXPECT_EQ(Count(TEXT("TidalWaveGateStone")), 1);
	EXPECT_EQ(Count(TEXT("Puppy")), 0);
}
