/*
 * Follows reference counts through materials that hold other materials, and checks what happens
 * when a count reaches zero. Counts are kept by object name and read with Count, recording
 * materials write their calls into GMaterialJournal, and the fixture's device lists the flushed
 * cache ids. A container passes its adds and releases on to the materials in its slots and unloads
 * those that reach zero, while it is itself left to its caller.
 */
#include "ResourceFixture.h"

namespace
{
	class MaterialReferencesTest : public FResourceTest
	{
	protected:
		// Prefix and each name, in order, twice over.
		static TArray<FString> Twice(const TCHAR* Prefix, const TArray<const TCHAR*>& Names)
		{
			TArray<FString> Entries;
			for (INT Round = 0; Round < 2; Round++)
				for (const TCHAR* Name : Names)
					Entries.AddItem(FString(Prefix) + Name);
			return Entries;
		}
		// Keeps the entries that begin with Prefix, in the order they were written, so that adds
		// and releases can be compared apart.
		TArray<FString> Journal(const TCHAR* Prefix) const
		{
			TArray<FString> Entries;
			for (const FString& Entry : GMaterialJournal)
				if (Entry.InStr(Prefix) == 0)
					Entries.AddItem(Entry);
			return Entries;
		}
	};
}

TEST_F(MaterialReferencesTest, ABitmapFlushesItsRenderResourceOnItsLastReleaseOnly)
{
	UTexture* Bitmap = Texture(TEXT("Grass"));
	const QWORD Id = Bitmap->RenderInterface.GetCacheId();
	EXPECT_EQ(Bitmap->AppAddReference(), 1);
	EXPECT_EQ(Bitmap->AppAddReference(), 2);
	EXPECT_EQ(Bitmap->AppReleaseReference(), 1);
	EXPECT_EQ(Device->FlushedResources.Num(), 0);
	EXPECT_EQ(Bitmap->AppReleaseReference(), 0);
	EXPECT_EQ(Device->FlushedResources, (TArray<QWORD>{Id}));
	// Below zero: logged, no second flush. Released, not unloaded: that is the caller's.
	EXPECT_EQ(Bitmap->AppReleaseReference(), -1);
	EXPECT_EQ(Device->FlushedResources.Num(), 1);
	EXPECT_TRUE(Bitmap->IsValid());

	// Nothing to flush without a render interface, a render device or a game engine.
	UTexture* Empty = Texture(TEXT("Empty"), 0);
	Empty->AppAddReference();
	EXPECT_EQ(Empty->AppReleaseReference(), 0);
	// The release below expects 0, so the -1 returned above must not stay as the count: from 0
	// this add makes 1 and the release 0.
	Bitmap->AppAddReference();
	Engine->GRenDev = nullptr;
	EXPECT_EQ(Bitmap->AppReleaseReference(), 0);
	// The device comes back so that the next case lacks nothing but the game engine.
	Engine->GRenDev = Device;
	Bitmap->AppAddReference();
	// This can stay null: the fixture's guard puts back the value from before the test.
	GGameEngine = nullptr;
	EXPECT_EQ(Bitmap->AppReleaseReference(), 0);
	EXPECT_EQ(Device->FlushedResources.Num(), 1);
}

TEST_F(MaterialReferencesTest, AShaderReleasedToZeroUnloadsAllSevenSubMaterialsAndClearsTheirSlots)
{
	UShader* Shader = Make<UShader>(TEXT("Shader"));
	const TArray<const TCHAR*> Names = {TEXT("Diffuse"), TEXT("Opacity"), TEXT("Specular"), TEXT("SpecularityMask"),
		TEXT("SelfIllumination"), TEXT("SelfIlluminationMask"), TEXT("Detail")};
	FObjectHandle Handles[UShader::NumSubMaterials];
	for (INT i = 0; i < UShader::NumSubMaterials; i++)
	{
		// SubMaterials holds pointers to members, so slot i gets the material named Names[i], and
		// the journal's order shows the order in which the shader walks its slots.
		Shader->*UShader::SubMaterials[i] = Recording(Names[i]);
		// A handle can still be asked after the unload, when a plain pointer to the material would
		// dangle.
		Handles[i] = FObjectHandle(Shader->*UShader::SubMaterials[i]);
	}
	EXPECT_EQ(Shader->AppAddReference(), 1);
	EXPECT_EQ(Shader->AppAddReference(), 2);
	// The second add reaches the slots as well, not just the first: fourteen entries, the seven
	// names twice.
	EXPECT_EQ(Journal(TEXT("Add")), Twice(TEXT("Add "), Names));
	for (const TCHAR* Name : Names)
		EXPECT_EQ(Count(Name), 2) << appToUtf8(Name);

	// Each sub-material goes from 2 to 1 along with the shader, so none is unloaded yet.
	EXPECT_EQ(Shader->AppReleaseReference(), 1);
	for (INT i = 0; i < UShader::NumSubMaterials; i++)
		EXPECT_TRUE(Handles[i].IsValid());
	EXPECT_EQ(Shader->AppReleaseReference(), 0);
	for (INT i = 0; i < UShader::NumSubMaterials; i++)
	{
		EXPECT_FALSE(Handles[i].IsValid()) << appToUtf8(Names(i));
		EXPECT_EQ(Shader->*UShader::SubMaterials[i], nullptr) << appToUtf8(Names(i));
	}
	EXPECT_EQ(Journal(TEXT("Release")), Twice(TEXT("Release "), Names));
	// The shader itself is its caller's to unload.
	EXPECT_TRUE(Shader->IsValid());
}

TEST_F(MaterialReferencesTest, CombinersReleaseInReverseOrderModifiersTheirOneMaterial)
{
	UCombiner* Combiner = Make<UCombiner>(TEXT("Combiner"));
	Combiner->Material1 = Recording(TEXT("One"));
	Combiner->Material2 = Recording(TEXT("Two"));
	Combiner->Mask = Recording(TEXT("Mask"));
	EXPECT_EQ(Combiner->AppAddReference(), 1);
	EXPECT_EQ(Combiner->AppReleaseReference(), 0);
	// The way down mirrors the way up: the mask was added last and is released first.
	EXPECT_EQ(GMaterialJournal,
		(TArray<FString>{TEXT("Add One"), TEXT("Add Two"), TEXT("Add Mask"), TEXT("Release Mask"), TEXT("Release Two"),
			TEXT("Release One")}));
	EXPECT_EQ(Combiner->Material1, nullptr);
	EXPECT_EQ(Combiner->Mask, nullptr);

	// A final blend is a modifier: its one material follows it.
	UFinalBlend* Blend = Make<UFinalBlend>(TEXT("Blend"));
	UTexture* Inner = Texture(TEXT("Inner"));
	const QWORD InnerId = Inner->RenderInterface.GetCacheId();
	Blend->Material = Inner;
	// This second user keeps Inner at 1 after the blend's release, so the blend neither unloads it
	// nor clears its slot.
	Inner->AppAddReference(); // another user
	EXPECT_EQ(Blend->AppAddReference(), 1);
	EXPECT_EQ(Count(Inner), 2);
	EXPECT_EQ(Blend->AppReleaseReference(), 0);
	EXPECT_EQ(Blend->Material, Inner);
	EXPECT_EQ(Count(Inner), 1);
	// Inner goes to 2 here and to 1 with the other user's release, so the blend's next release is
	// the last one: it unloads Inner, clears the slot and flushes the id read earlier.
	Blend->AppAddReference();
	Inner->AppReleaseReference();
	const FObjectHandle InnerHandle(Inner);
	EXPECT_EQ(Blend->AppReleaseReference(), 0);
	EXPECT_FALSE(InnerHandle.IsValid());
	EXPECT_EQ(Blend->Material, nullptr);
	EXPECT_TRUE(Flushed(InnerId));
}

TEST_F(MaterialReferencesTest, AMaterialInTwoSlotsIsUnloadedOnceAndLeavesNeitherSlotPointingAtIt)
{
	UShader* Shader = Make<UShader>(TEXT("Shader"));
	UTexture* Both = Texture(TEXT("Both"));
	// One add of the shader counts the material once for each slot. On release one slot takes it
	// from 2 to 1 and the other from 1 to 0, and the unload must clear both slots, or the first
	// would be left dangling.
	Shader->Diffuse = Shader->Opacity = Both;
	const FObjectHandle Handle(Both);
	Shader->AppAddReference();
	EXPECT_EQ(Count(TEXT("Both")), 2);
	EXPECT_EQ(Shader->AppReleaseReference(), 0);
	EXPECT_FALSE(Handle.IsValid());
	EXPECT_EQ(Shader->Diffuse, nullptr);
	EXPECT_EQ(Shader->Opacity, nullptr);
	// Counts go by name, so this one can be read although the texture is gone.
	EXPECT_EQ(Count(TEXT("Both")), 0);
}

TEST_F(MaterialReferencesTest, MaterialsThatReferToThemselvesAreCountedWithoutEndlessRecursion)
{
	// As a package may give them: a shader in its own slot, two combiners in each other's.
	UShader* Shader = Make<UShader>(TEXT("Loop"));
	Shader->Diffuse = Shader;
	UCombiner* A = Make<UCombiner>(TEXT("A"));
	UCombiner* B = Make<UCombiner>(TEXT("B"));
	A->Material1 = B;
	B->Material1 = A;
	// The result is 1 and not 2: the call that comes back to the shader through its own slot adds
	// nothing.
	EXPECT_EQ(Shader->AppAddReference(), 1);
	EXPECT_EQ(A->AppAddReference(), 1);
	// A passes the add to B, and B passes it back to A, where it ends with both at 1.
	EXPECT_EQ(Count(B), 1);
	EXPECT_EQ(Shader->AppReleaseReference(), 0);
	EXPECT_TRUE(Shader->IsValid());
	// The shader must not unload itself through its own slot, so the slot keeps its pointer.
	EXPECT_EQ(Shader->Diffuse, Shader);
	const FObjectHandle BHandle(B);
	// B falls to 0 and is unloaded, but A, where the release began, stays for its caller even
	// though B also pointed at it.
	EXPECT_EQ(A->AppReleaseReference(), 0);
	EXPECT_FALSE(BHandle.IsValid());
	EXPECT_EQ(A->Material1, nullptr);
	EXPECT_TRUE(A->IsValid());
}
