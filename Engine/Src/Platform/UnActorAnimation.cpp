// What an actor's skeletal mesh does for it: playing sequences, hanging actors on bones and
// the pawn's pose hook.
#include "Engine.h"

UBOOL AActor::PlayAnim(INT Channel, FName Sequence, FLOAT Rate, FLOAT TweenTime, UBOOL bLoop)
{
	(void)Channel;
	(void)Sequence;
	(void)Rate;
	(void)TweenTime;
	(void)bLoop;
	return 0;
}

UBOOL AActor::AttachToBone(AActor* Attachment, FName BoneName)
{
	(void)Attachment;
	(void)BoneName;
	return 0;
}

UBOOL AActor::DetachFromBone(AActor* Attachment)
{
	(void)Attachment;
	return 0;
}

INT APawn::PostGetFrame(FLevelSceneNode* SceneNode)
{
	(void)SceneNode;
	return 0;
}
