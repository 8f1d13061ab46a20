#include "World/AEnvironment.h"

#include "Startup/ZorPendingNative.h"

IMPLEMENT_CLASS(AEnvironment)
IMPLEMENT_CLASS(AMusicPlayer)
IMPLEMENT_CLASS(AMoviePlayer)

ZORVANTHA_PENDING_NATIVE(AMoviePlayer, execStopMovie)
ZORVANTHA_PENDING_NATIVE(AMoviePlayer, execPlayMovie)
ZORVANTHA_PENDING_NATIVE(AEnvironment, execBlendEnvironment)
