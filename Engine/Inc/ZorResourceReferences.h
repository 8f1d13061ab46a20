// Reference-counted resources of the tiled world: materials, textures and static meshes
// are counted by name by the actors and terrains that use them (AppAddReference and
// AppReleaseReference of the materials, the post-load and destruction of actors and
// terrains through the seam), and the last user's release unloads them and makes the
// render device forget their render resources.
#pragma once

#include "Platform/UnTexture.h"

// The game engine's render device forgets the resource of CacheId; 1 when there was a game
// engine with a render device to tell.
ENGINE_API UBOOL ZOR_FlushResource(QWORD CacheId);
inline UBOOL ZOR_FlushResource(const FRenderResource& Resource)
{
	return ZOR_FlushResource(Resource.GetCacheId());
}
// The same for Material when it is a bitmap with a render interface.
ENGINE_API UBOOL ZOR_FlushBitmap(UMaterial* Material);

// Unloads a material, texture or mesh whose last user released it, after taking it out of
// every material, mesh, terrain, projector and actor in memory that still refers to it (one
// that counted no reference: a mesh only a terrain's decoration draws, a composite material no
// mesh uses yet), so that none is left pointing at freed memory.
ENGINE_API void ZOR_UnloadResource(UObject* Resource);
// The same for several at once, with one pass over the objects in memory (none of them may
// release another when it is unloaded: bitmaps, meshes whose materials went first).
ENGINE_API void ZOR_UnloadResources(const TArray<UObject*>& Resources);
// Actor becomes a user of Mesh unless it counts itself one already: one reference on the
// mesh, and when that is its first, one on each of its materials. Its destruction releases
// every mesh it counts; the last user's release takes the materials only the mesh held and
// unloads the mesh. 1 when the reference was added.
class ULodMesh;
ENGINE_API UBOOL ZOR_CountActorMesh(AActor* Actor, ULodMesh* Mesh);
// Unloads an actor that the caller has already taken out of every actor list: its
// destruction then looks for no slot of it.
ENGINE_API void ZOR_UnloadUnlistedActor(AActor* Actor);
// Reads Object now when it has been created but not read yet: a load that post-loads an actor
// before the objects its reading created are read (the one-shot load does) would otherwise
// count an empty material list or empty slots, and release full ones later.
ENGINE_API void ZOR_PreloadResource(UObject* Object);
