// The environment of the world (game time, sky, fog, light), and the music and movie
// players. So far the classes and their natives.
#pragma once

#include "ZorvanthaApi.h"
#include "Engine.h"

class ZORVANTHA_API AEnvironment : public AActor
{
	DECLARE_CLASS(AEnvironment, AActor, CLASS_Config, Zorvantha)

public:
	AEnvironment() = default;

	DECLARE_FUNCTION(execBlendEnvironment);
};

class ZORVANTHA_API AMusicPlayer : public AActor
{
	DECLARE_CLASS(AMusicPlayer, AActor, 0, Zorvantha)

public:
	AMusicPlayer() = default;
};

class ZORVANTHA_API AMoviePlayer : public AActor
{
	DECLARE_CLASS(AMoviePlayer, AActor, 0, Zorvantha)

public:
	AMoviePlayer() = default;

	DECLARE_FUNCTION(execStopMovie);
	DECLARE_FUNCTION(execPlayMovie);
};
