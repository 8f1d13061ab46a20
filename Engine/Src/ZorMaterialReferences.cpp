// The materials' reference counts: a composite material passes its user's reference on to
// the materials in its slots, and on the last release of one of them unloads it; a bitmap's
// last release flushes its render resource.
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

	// Releases the material of one slot. When that was its last user it is unloaded, and
	// every slot of Owner that held it is cleared.
	template <class T>
	void ReleaseSlot(T* Owner, UMaterial* T::*Slot)
	{
		UMaterial* Sub = Owner->*Slot;
		if (!Sub || IsWalked(Sub) || Sub->AppReleaseReference() != 0)
			return;
		for (UMaterial* T::*Other : T::SubMaterials)
			if (Owner->*Other == Sub)
				Owner->*Other = nullptr;
		UObject::ZOR_UnloadObject(Sub);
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
