// ABrush: the level's builder brush (slot 1 of every level's list) and other brushes.
#pragma once

#include "Platform/UnActor.h"

class ENGINE_API ABrush : public AActor
{
	DECLARE_CLASS(ABrush, AActor, 0, Engine)

public:
	ABrush();

	UModel* Brush = nullptr;

	void Serialize(FArchive& Ar) override;
};
