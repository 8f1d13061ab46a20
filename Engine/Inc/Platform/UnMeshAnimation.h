// UMeshAnimation: a set of named animation sequences of a skeletal mesh, each with its frame
// count, its rate and the notifies it calls on its way.
#pragma once

#include "Platform/EngineTypes.h"

class UAnimNotify;

// A point of a sequence (Time 0..1 of its length) at which the animation calls the notify
// object, or, without one, the owner's script function FunctionName.
struct FMeshAnimNotify
{
	FLOAT Time = 0.f;
	FName FunctionName;
	UAnimNotify* NotifyObject = nullptr;
};
ENGINE_API FArchive& operator<<(FArchive& Ar, FMeshAnimNotify& Notify);

struct FMeshAnimSeq
{
	FName Name;
	INT NumFrames = 0;
	// Frames per second at play rate 1.
	FLOAT Rate = 30.f;
	// In the order they were added (not by time).
	TArray<FMeshAnimNotify> Notifys;
};
ENGINE_API FArchive& operator<<(FArchive& Ar, FMeshAnimSeq& Seq);

class ENGINE_API UMeshAnimation : public UObject
{
	DECLARE_CLASS(UMeshAnimation, UObject, 0, Engine)

public:
	UMeshAnimation() = default;

	// Most frames of a sequence and most notifies of one read from a package.
	static constexpr INT MaxFrames = 100000;
	static constexpr INT MaxNotifys = 1024;

	TArray<FMeshAnimSeq> AnimSeqs;

	// The first sequence named SeqName, or null.
	FMeshAnimSeq* GetAnimSeq(FName SeqName);

	void Serialize(FArchive& Ar) override;
};
