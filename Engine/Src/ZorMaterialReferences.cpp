// The materials' reference counts: a composite material passes its user's reference on to
// the materials in its slots, and on the last release of one of them unloads it; a bitmap's
// last release flushes its render resource. A resource that is unloaded is first taken out of
// every material, mesh, mesh instance, terrain, projector and actor (its meshes and skins)
// that still refers to it.
#include "Engine.h"

namespace
{
	// The composite materials being walked, innermost last. A slot that leads back to one of
	// them (a material of a package that refers to itself) is not walked again.
	TArray<UMaterial*> GWalked;

	class FWalkScope
	{
	public:
		explicit FWalkScope(UMaterial* Material) { GWalked.AddItem(Material); }
		~FWalkScope() { GWalked.Remove(GWalked.Num() - 1); }
		FWalkScope(const FWalkScope&) = delete;
		FWalkScope& operator=(const FWalkScope&) = delete;
	};

	UBOOL IsWalked(UMaterial* Material)
	{
		return GWalked.ContainsItem(Material);
	}

	template <class T>
	INT AddWithSubMaterials(T* Owner)
	{
		ZOR_PreloadResource(Owner);
		FWalkScope Walk(Owner);
		for (UMaterial* T::*Slot : T::SubMaterials)
			if (UMaterial* Sub = Owner->*Slot; Sub && !IsWalked(Sub))
				Sub->AppAddReference();
		return Owner->AddReference();
	}

	// Releases the material of one slot; when that was its last user it is unloaded.
	template <class T>
	void ReleaseSlot(T* Owner, UMaterial* T::*Slot)
	{
		UMaterial* Sub = Owner->*Slot;
		if (Sub && !IsWalked(Sub) && Sub->AppReleaseReference() == 0)
			ZOR_UnloadResource(Sub);
	}

	template <class TSlot>
	void Forget(TSlot*& Slot, const UObject* Gone)
	{
		if (Slot && (const UObject*)Slot == Gone)
			Slot = nullptr;
	}

	template <class T>
	void ForgetInSlots(T* Owner, const UObject* Gone)
	{
		for (UMaterial* T::*Slot : T::SubMaterials)
			Forget(Owner->*Slot, Gone);
	}

	void ForgetInTerrain(ATerrainInfo* Terrain, const UObject* Gone)
	{
		Forget(Terrain->TerrainMap, Gone);
		for (FTerrainLayer& Layer : Terrain->Layers)
		{
			Forget(Layer.Texture, Gone);
			Forget(Layer.AlphaMap, Gone);
			Forget(Layer.LayerWeightMap, Gone);
		}
		for (FTerrainRenderCombination& Combination : Terrain->RenderCombinations)
			Forget(Combination.Texture, Gone);
		for (FDecorationLayer& Layer : Terrain->DecoLayers)
		{
			Forget(Layer.ScaleMap, Gone);
			Forget(Layer.DensityMap, Gone);
			Forget(Layer.ColorMap, Gone);
			Forget(Layer.StaticMesh, Gone);
		}
	}

	// What an object may refer to resources through, by its class.
	enum class EReferrer : BYTE
	{
		None,
		Shader,
		Combiner,
		Modifier,
		StaticMesh,
		LodMesh,
		Terrain,
		Projector,
		Actor,
		MeshInstance,
	};

	EReferrer ReferrerOf(UClass* Class)
	{
		const std::pair<UClass*, EReferrer> Kinds[] = {{UShader::StaticClass(), EReferrer::Shader},
			{UCombiner::StaticClass(), EReferrer::Combiner}, {UModifier::StaticClass(), EReferrer::Modifier},
			{UStaticMesh::StaticClass(), EReferrer::StaticMesh}, {ULodMesh::StaticClass(), EReferrer::LodMesh},
			{ATerrainInfo::StaticClass(), EReferrer::Terrain}, {AProjector::StaticClass(), EReferrer::Projector},
			{AActor::StaticClass(), EReferrer::Actor}, {UMeshInstance::StaticClass(), EReferrer::MeshInstance}};
		for (const auto& [Base, Kind] : Kinds)
			if (Class->IsChildOf(Base))
				return Kind;
		return EReferrer::None;
	}

	// ReferrerOf, remembered for the classes of one pass over the object table.
	class FReferrerCache
	{
	public:
		EReferrer Of(UClass* Class)
		{
			Entry& Slot = Entries[((UPTRINT)Class >> 4) % ARRAY_COUNT(Entries)];
			if (Slot.Class != Class)
				Slot = Entry{Class, ReferrerOf(Class)};
			return Slot.Kind;
		}

	private:
		struct Entry
		{
			UClass* Class = nullptr;
			EReferrer Kind = EReferrer::None;
		};
		Entry Entries[61];
	};

	// Takes Gone out of Object's references to materials and meshes.
	void ForgetIn(UObject* Object, EReferrer Kind, const UObject* Gone)
	{
		switch (Kind)
		{
		case EReferrer::Shader:
			ForgetInSlots((UShader*)Object, Gone);
			break;
		case EReferrer::Combiner:
			ForgetInSlots((UCombiner*)Object, Gone);
			break;
		case EReferrer::Modifier:
			ForgetInSlots((UModifier*)Object, Gone);
			break;
		case EReferrer::StaticMesh:
			for (FStaticMeshMaterial& Entry : ((UStaticMesh*)Object)->Materials)
				Forget(Entry.Material, Gone);
			break;
		case EReferrer::LodMesh:
			for (UMaterial*& Material : ((ULodMesh*)Object)->Materials)
				Forget(Material, Gone);
			break;
		case EReferrer::Terrain:
			ForgetInTerrain((ATerrainInfo*)Object, Gone);
			break;
		case EReferrer::Projector:
		{
			AProjector* Projector = (AProjector*)Object;
			Forget(Projector->ProjTexture, Gone);
			if (FProjectorRenderInfo* RenderInfo = Projector->RenderInfo.get())
			{
				Forget(RenderInfo->Texture, Gone);
				Forget(RenderInfo->GradientTexture, Gone);
			}
			break;
		}
		case EReferrer::MeshInstance:
			Forget(((UMeshInstance*)Object)->Mesh, Gone);
			break;
		default:
			break;
		}
		if (Kind == EReferrer::Terrain || Kind == EReferrer::Projector || Kind == EReferrer::Actor)
		{
			AActor* Actor = (AActor*)Object;
			Forget(Actor->StaticMesh, Gone);
			Forget(Actor->Mesh, Gone);
			// Skins hold no references of their own (copies of counted skin sets among them).
			for (UMaterial*& Skin : Actor->Skins)
				Forget(Skin, Gone);
		}
	}

	template <class T>
	INT ReleaseWithSubMaterials(T* Owner, UBOOL bReverse)
	{
		FWalkScope Walk(Owner);
		for (INT i = 0; i < T::NumSubMaterials; i++)
			ReleaseSlot(Owner, T::SubMaterials[bReverse ? T::NumSubMaterials - 1 - i : i]);
		return Owner->ReleaseReference();
	}
}

namespace
{
	// One pass over the object table takes every one of Gone out of what refers to it; then
	// they are unloaded in their order.
	void ForgetAndUnload(const TArray<UObject*>& Gone)
	{
		FReferrerCache Referrers;
		for (UObject* Object : UObject::GObjObjects)
			if (Object)
				if (const EReferrer Kind = Referrers.Of(Object->GetClass()); Kind != EReferrer::None)
					for (UObject* Resource : Gone)
						if (Object != Resource)
							ForgetIn(Object, Kind, Resource);
		for (UObject* Resource : Gone)
			UObject::ZOR_UnloadObject(Resource);
	}
}

void ZOR_UnloadResource(UObject* Resource)
{
	guard(ZOR_UnloadResource);
	if (Resource)
		ForgetAndUnload(TArray<UObject*>{Resource});
	unguard;
}

void ZOR_UnloadResources(const TArray<UObject*>& Resources)
{
	guard(ZOR_UnloadResources);
	TArray<UObject*> Gone;
	for (UObject* Resource : Resources)
		if (Resource)
			Gone.AddUniqueItem(Resource);
	if (Gone.Num())
		ForgetAndUnload(Gone);
	unguard;
}

void ZOR_PreloadResource(UObject* Object)
{
	guard(ZOR_PreloadResource);
	if (Object && (Object->GetFlags() & RF_NeedLoad) && Object->GetLinker())
		Object->GetLinker()->Preload(Object);
	unguard;
}

UBOOL ZOR_FlushResource(QWORD CacheId)
{
	guard(ZOR_FlushResource);
	if (!GGameEngine || !GGameEngine->GRenDev)
		return 0;
	GGameEngine->GRenDev->FlushResource(CacheId);
	return 1;
	unguard;
}

UBOOL ZOR_FlushBitmap(UMaterial* Material)
{
	UBitmapMaterial* Bitmap = Cast<UBitmapMaterial>(Material);
	FTextureRenderInterface* RenderInterface = Bitmap ? Bitmap->GetRenderInterface() : nullptr;
	return RenderInterface && ZOR_FlushResource(*RenderInterface);
}

INT UMaterial::AppAddReference()
{
	return AddReference();
}

INT UMaterial::AppReleaseReference()
{
	return ReleaseReference();
}

INT UBitmapMaterial::AppReleaseReference()
{
	guard(UBitmapMaterial::AppReleaseReference);
	const INT Count = ReleaseReference();
	if (Count == 0)
		ZOR_FlushBitmap(this);
	return Count;
	unguard;
}

INT UShader::AppAddReference()
{
	guard(UShader::AppAddReference);
	return AddWithSubMaterials(this);
	unguard;
}

INT UShader::AppReleaseReference()
{
	guard(UShader::AppReleaseReference);
	return ReleaseWithSubMaterials(this, 0);
	unguard;
}

INT UCombiner::AppAddReference()
{
	guard(UCombiner::AppAddReference);
	return AddWithSubMaterials(this);
	unguard;
}

INT UCombiner::AppReleaseReference()
{
	guard(UCombiner::AppReleaseReference);
	// The reverse of the order the references were added in.
	return ReleaseWithSubMaterials(this, 1);
	unguard;
}

INT UModifier::AppAddReference()
{
	guard(UModifier::AppAddReference);
	return AddWithSubMaterials(this);
	unguard;
}

INT UModifier::AppReleaseReference()
{
	guard(UModifier::AppReleaseReference);
	return ReleaseWithSubMaterials(this, 0);
	unguard;
}
