/*
 * Copies the position out under PositionLock, so no half-written update is read.
 */
#include "KelTheAvatar.h"

Pos TheAvatar::GetPosition()
{
	LockScope scope(PositionLock);
	return Position;
}
