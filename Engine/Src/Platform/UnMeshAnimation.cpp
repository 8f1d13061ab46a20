// Animation sequences and their notifies: lookup and serialisation.
#include "Engine.h"

#include <cmath>

// Stores animation sequences with their notifies and finds a sequence by name. Data is checked as
// it loads, and a bad value throws, naming the animation and the sequence.
IMPLEMENT_CLASS(UMeshAnimation)

FArchive& operator<<(FArchive& Ar, FMeshAnimNotify& Notify)
{
	return Ar << Notify.Time << Notify.FunctionName << Notify.NotifyObject;
}

FArchive& operator<<(FArchive& Ar, FMeshAnimSeq& Seq)
{
	return Ar << Seq.Name << Seq.NumFrames << Seq.Rate << Seq.Notifys;
}

FMeshAnimSeq* UMeshAnimation::GetAnimSeq(FName SeqName)
{
	if (SeqName == NAME_None)
		return nullptr;
	// The first match wins. The pointer leads into AnimSeqs itself, so it mustn't be kept across a
	// change to that array.
	for (FMeshAnimSeq& Seq : AnimSeqs)
		if (Seq.Name == SeqName)
			return &Seq;
	return nullptr;
}

void UMeshAnimation::Serialize(FArchive& Ar)
{
	guard(UMeshAnimation::Serialize);
	Super::Serialize(Ar);
	Ar << AnimSeqs;
	if (Ar.IsLoading())
		for (const FMeshAnimSeq& Seq : AnimSeqs)
		{
			if (Seq.NumFrames < 0 || Seq.NumFrames > MaxFrames || !std::isfinite(Seq.Rate) || Seq.Rate < 0.f)
				appThrowf(TEXT("Animation %s: sequence %s has %i frames at rate %f"), GetPathName(), *Seq.Name,
					Seq.NumFrames, (DOUBLE)Seq.Rate);
			if (Seq.Notifys.Num() > MaxNotifys)
				appThrowf(
					TEXT("Animation %s: sequence %s has %i notifies"), GetPathName(), *Seq.Name, Seq.Notifys.Num());
			// Notify times are fractions of the sequence, from 0 to 1 inclusive. Written as a
			// negated range, the test also catches NaN, for which both comparisons are false.
			for (const FMeshAnimNotify& Notify : Seq.Notifys)
				if (!(Notify.Time >= 0.f && Notify.Time <= 1.f))
					appThrowf(TEXT("Animation %s: sequence %s has a notify at %f"), GetPathName(), *Seq.Name,
						(DOUBLE)Notify.Time);
		}
	unguard;
}
