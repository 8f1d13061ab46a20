// Skin sets of creatures and guard stones: materials loaded by name per material slot,
// their references, and the engine skins that copy them.
#include "Support/WorldFixture.h"
#include "Utf16Printers.h"

namespace
{
	class SkinSetTest : public FWorldTest
	{
	protected:
		// SetSkin forms a material's path from the mesh name, the slot's entry in SkinNames and
		// the skin number: Orc, Body and 3 give Orc.Body_3. That is why the tests put their skins
		// in a package called Orc, although the mesh itself lives in Meshes.
		USkeletalMesh* Orc = nullptr;

		void SetUp() override
		{
			FWorldTest::SetUp();
			Orc = new (UObject::CreatePackage(nullptr, TEXT("Meshes")), FName(TEXT("Orc"))) USkeletalMesh;
			Orc->Materials = {Material(TEXT("Meshes"), TEXT("OrcDefault")), nullptr};
		}
		// A material Package.Name in memory.
		static UMaterial* Material(const TCHAR* Package, const TCHAR* Name)
		{
			return new (UObject::CreatePackage(nullptr, Package), FName(Name)) UMaterial;
		}
		// References are counted under the bare name, without the package. A name that has no
		// entry counts as 0.
		static INT Count(const TCHAR* Name) { return UObject::GObjCounter->FindRef(FName(Name)); }
		ACreature* Creature(const TArray<FString>& Names)
		{
			ACreature* Pawn = Spawn<ACreature>();
			Pawn->Mesh = Orc;
			Pawn->SkinNames = Names;
			return Pawn;
		}
		// Frees an actor as its level's clean-up does.
		void Free(AActor* Actor)
		{
			Level->DestroyActor(Actor);
			UObject::ZOR_UnloadObject(Actor);
		}
	};
}

TEST_F(SkinSetTest, ASkinIsLoadedOnceAndAnotherSkinReleasesTheOldSet)
{
	UMaterial* Body3 = Material(TEXT("Orc"), TEXT("Body_3"));
	UMaterial* Head3 = Material(TEXT("Orc"), TEXT("Head_3"));
	Material(TEXT("Orc"), TEXT("Body_4"));
	// Taken while the material exists, because the plain pointer must not be used once the last
	// reference has gone.
	const FObjectHandle Body3Handle(Body3);
	ACreature* Pawn = Creature({TEXT("Body"), TEXT("Head")});

	Pawn->SetSkin(-1);
	EXPECT_EQ(Pawn->SkinMaterials.Num(), 0);
	Pawn->SetSkin(3);
	Pawn->SetSkin(3);
	EXPECT_EQ(Pawn->SkinMaterials, (TArray<UMaterial*>{Body3, Head3}));
	EXPECT_EQ(Count(TEXT("Body_3")), 1) << "the second call loads nothing";
	EXPECT_EQ(Pawn->CurrentSkin, 3);

	// Head_4 does not exist: that slot keeps Head_3.
	Pawn->SetSkin(4);
	EXPECT_EQ(Count(TEXT("Body_4")), 1);
	EXPECT_FALSE(Body3Handle.IsValid()) << "its last reference went";
	EXPECT_EQ(Pawn->SkinMaterials[1], Head3);
	EXPECT_EQ(Pawn->CurrentSkin, 4);

	// The set now mixes two skins, Body_4 and the Head_3 kept from before. Both references have to
	// be given back.
	Free(Pawn);
	EXPECT_EQ(Count(TEXT("Body_4")), 0);
	EXPECT_EQ(Count(TEXT("Head_3")), 0);
}

TEST_F(SkinSetTest, NamesThatAreNotPlainLoadNothing)
{
	Material(TEXT("Orc"), TEXT("Body_1"));
	for (const TCHAR* Name : {TEXT("Body.Extra"), TEXT("../Body"), TEXT("ini:Body"), TEXT("Bo dy"), TEXT("")})
	{
		ACreature* Pawn = Creature({Name});
		Pawn->SetSkin(1);
		// The set still gets its one slot, which stays null.
		EXPECT_EQ(Pawn->SkinMaterials, (TArray<UMaterial*>{nullptr})) << appToUtf8(Name);
	}
}

TEST_F(SkinSetTest, GetSkinTakesTheEngineSkinsThenTheSetThenTheMesh)
{
	UMaterial* Body = Material(TEXT("Orc"), TEXT("Body_1"));
	UMaterial* Own = Material(TEXT("Meshes"), TEXT("Painted"));
	// Slot 1 has no material anywhere: Orc.Missing_1 does not exist and the mesh's second entry is
	// null.
	ACreature* Pawn = Creature({TEXT("Body"), TEXT("Missing")});
	Pawn->SetSkin(1);
	EXPECT_EQ(Pawn->GetSkin(0), Body);
	EXPECT_EQ(Pawn->GetSkin(1), nullptr) << "neither the set nor the mesh has one";
	Pawn->Skins = {Own};
	EXPECT_EQ(Pawn->GetSkin(0), Own);
	Pawn->SkinMaterials.Empty();
	Pawn->Skins.Empty();
	EXPECT_EQ(Pawn->GetSkin(0), Orc->Materials[0]);
	EXPECT_EQ(Pawn->GetSkin(-1), nullptr);
}

TEST_F(SkinSetTest, WithoutAMeshSetSkinDoesNothing)
{
	Material(TEXT("Orc"), TEXT("Body_2"));
	ACreature* Pawn = Creature({TEXT("Body")});
	Pawn->Mesh = nullptr;
	Pawn->SetSkin(2);
	EXPECT_EQ(Pawn->SkinMaterials.Num(), 0);
	// A stored 2 could make a later call, with a mesh in place, look like a repeat that has
	// nothing to load.
	EXPECT_EQ(Pawn->CurrentSkin, -1);
	EXPECT_EQ(Count(TEXT("Body_2")), 0);
}

TEST_F(SkinSetTest, ASetResizedForNewNamesReleasesWhatItHeld)
{
	Material(TEXT("Orc"), TEXT("Body_1"));
	const FObjectHandle Body2(Material(TEXT("Orc"), TEXT("Body_2")));
	Material(TEXT("Orc"), TEXT("Head_3"));
	ACreature* Pawn = Creature({TEXT("Body")});
	Pawn->SetSkin(2);
	ASSERT_EQ(Count(TEXT("Body_2")), 1);
	// The set grows from one slot to two. Body_2 has to be released before its entry is lost, and
	// the same name in both slots takes two references.
	Pawn->SkinNames = {TEXT("Head"), TEXT("Head")};
	Pawn->SetSkin(3);
	EXPECT_FALSE(Body2.IsValid()) << "released, not dropped with the old entries";
	EXPECT_EQ(Pawn->SkinMaterials.Num(), 2);
	EXPECT_EQ(Count(TEXT("Head_3")), 2) << "one reference per slot";
}

TEST_F(SkinSetTest, DestroyReleasesTheSetWithOrWithoutAMesh)
{
	Material(TEXT("Orc"), TEXT("Body_5"));
	ACreature* Pawn = Creature({TEXT("Body")});
	Pawn->SetSkin(5);
	ASSERT_EQ(Count(TEXT("Body_5")), 1);
	// Without the mesh the paths can't be formed again, so the release has to work from the
	// materials in the set.
	Pawn->Mesh = nullptr;
	Free(Pawn);
	EXPECT_EQ(Count(TEXT("Body_5")), 0);
}

TEST_F(SkinSetTest, CopiedSkinsGrowBehindTheOldOnesAndGoWhenTheirMaterialIsUnloaded)
{
	UMaterial* Body = Material(TEXT("Orc"), TEXT("Body_1"));
	UMaterial* Head = Material(TEXT("Orc"), TEXT("Head_1"));
	UMaterial* Old = Material(TEXT("Meshes"), TEXT("Old"));
	ACreature* Pawn = Creature({TEXT("Body"), TEXT("Head")});
	Pawn->DrawType = DT_Mesh;
	Pawn->SetSkin(1);
	Pawn->Skins = {Old};
	appCallNative(Pawn, TEXT("CopySkinMaterialsToSkins"), {});
	// One old entry and two copies make three. The copies fill the front, and the last entry is
	// null.
	EXPECT_EQ(Pawn->Skins, (TArray<UMaterial*>{Body, Head, nullptr}));

	ACreature* Plain = Creature({});
	Plain->DrawType = DT_Mesh;
	appCallNative(Plain, TEXT("CopySkinMaterialsToSkins"), {});
	EXPECT_EQ(Plain->Skins, Orc->Materials) << "without a set, the mesh's own";
	ACreature* Sprite = Creature({});
	Sprite->DrawType = DT_Sprite;
	appCallNative(Sprite, TEXT("CopySkinMaterialsToSkins"), {});
	EXPECT_EQ(Sprite->Skins.Num(), 0);

	// The copies hold no reference: the set's last release unloads the material and the copy
	// goes with it.
	Material(TEXT("Orc"), TEXT("Head_2"));
	ACreature* Holder = Creature({TEXT("Head")});
	Holder->SetSkin(2);
	ACreature* Copier = Creature({});
	Copier->Skins = Holder->SkinMaterials;
	// Head_1 is still loaded through Pawn, so Holder really changes its skin. A missing material
	// would have left Head_2 in the slot.
	Holder->SetSkin(1);
	EXPECT_EQ(Copier->Skins, (TArray<UMaterial*>{nullptr}));
}

/*-----------------------------------------------------------------------------
	Guard stones.
-----------------------------------------------------------------------------*/

namespace
{
	class GuardStoneSkinTest : public SkinSetTest
	{
	protected:
		AGuardStone* Stone = nullptr;
		AGuardStoneServerInfo* Record = nullptr;

		void SetUp() override
		{
			// Runs first, because the stone below needs the Orc mesh.
			SkinSetTest::SetUp();
			// Each band is held once besides the stone, so that moving off it does not unload it.
			for (const TCHAR* Band : {TEXT("No"), TEXT("Low"), TEXT("Mid"), TEXT("High")})
				Material(TEXT("Stone"), Band)->AppAddReference();
			Stone = Spawn<AGuardStone>();
			Stone->Mesh = Orc;
			// For a stone this list only sets the number of slots. The materials come from the
			// band lists, which hold full paths.
			Stone->SkinNames = {TEXT("Base")};
			Stone->SkinsNoHealth = {TEXT("Stone.No")};
			Stone->SkinsLowHealth = {TEXT("Stone.Low")};
			Stone->SkinsMidHealth = {TEXT("Stone.Mid")};
			Stone->SkinsHighHealth = {TEXT("Stone.High")};
			Record = Spawn<AGuardStoneServerInfo>();
			Stone->SetStoneInfo(Record);
		}
		FString Applied() const
		{
			UMaterial* Material = Stone->SkinMaterials.Num() ? Stone->SkinMaterials[0] : nullptr;
			return Material ? FString(Material->GetName()) : FString(TEXT("-"));
		}
	};
}

TEST_F(GuardStoneSkinTest, TheHealthBandPicksTheSetWhateverTheArgument)
{
	struct FCase
	{
		INT Gauge, GaugeMax;
		const TCHAR* Set;
	};
	// Up to 50 percent is Low, up to 80 Mid, and above that High. A gauge of 0 or less, one above
	// its maximum, or a maximum of 0 gives No. The last two cases would overflow if multiplied by
	// 100 in 32 bits; half of 0x7FFFFFFF, rounded down, lies just under 50 percent and so is Low.
	const FCase Cases[] = {{0, 100, TEXT("No")}, {1, 100, TEXT("Low")}, {50, 100, TEXT("Low")}, {51, 100, TEXT("Mid")},
		{80, 100, TEXT("Mid")}, {81, 100, TEXT("High")}, {100, 100, TEXT("High")}, {101, 100, TEXT("No")},
		{-5, 100, TEXT("No")}, {40, 0, TEXT("No")}, {0x7FFFFFFF, 0x7FFFFFFF, TEXT("High")},
		{0x7FFFFFFF / 2, 0x7FFFFFFF, TEXT("Low")}};
	for (const FCase& Case : Cases)
	{
		Record->Gauge = Case.Gauge;
		Record->GaugeMax = Case.GaugeMax;
		// The number is the same each time and the set still changes, so a stone can't skip a
		// repeated number as a creature does.
		Stone->SetSkin(2);
		EXPECT_EQ(Applied(), FString(Case.Set)) << Case.Gauge << "/" << Case.GaugeMax;
		EXPECT_EQ(Stone->CurrentSkin, 2);
	}
	// The last case ends on Low: one reference from SetUp and one from the stone.
	EXPECT_EQ(Count(TEXT("Low")), 2);
	for (const TCHAR* Band : {TEXT("No"), TEXT("Mid"), TEXT("High")})
		EXPECT_EQ(Count(Band), 1) << appToUtf8(Band) << " released when the band moved on";
}

TEST_F(GuardStoneSkinTest, AStoneWithoutItsRecordOrWithAMissingEntryFallsBackSafely)
{
	// 90 of 100 would be High, so the No below shows that the record was not used.
	Record->Gauge = 90;
	Record->GaugeMax = 100;
	Stone->SetStoneInfo(nullptr);
	Stone->SetSkin(1);
	EXPECT_EQ(Applied(), FString(TEXT("No")));

	Stone->SetStoneInfo(Record);
	Level->DestroyActor(Record);
	Stone->SetSkin(1);
	EXPECT_EQ(Applied(), FString(TEXT("No"))) << "a record being destroyed counts as none";

	Stone->SkinNames = {TEXT("Base"), TEXT("Second")};
	Stone->SkinsNoHealth = {TEXT("Stone.No"), TEXT("ini:Stone.Low")};
	Stone->SetSkin(1);
	EXPECT_EQ(Stone->SkinMaterials.Num(), 2);
	EXPECT_EQ(Stone->SkinMaterials[1], nullptr) << "a path that is not plain loads nothing";

	// The Mid entry would show if the call went through. CurrentSkin keeps the 1 of the call
	// before instead of taking 7.
	Stone->Mesh = nullptr;
	Stone->SkinsNoHealth = {TEXT("Stone.Mid")};
	Stone->SetSkin(7);
	EXPECT_EQ(Stone->CurrentSkin, 1) << "without a mesh nothing happens";
}
