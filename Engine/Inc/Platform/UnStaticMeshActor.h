// AStaticMeshActor: a static piece of scenery drawn with a static mesh.
#pragma once

#include "Platform/UnActor.h"

class ENGINE_API AStaticMeshActor : public AActor
{
	DECLARE_CLASS(AStaticMeshActor, AActor, 0, Engine)

public:
	AStaticMeshActor();
};
