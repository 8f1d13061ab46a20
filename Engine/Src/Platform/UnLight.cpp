// ALight.
#include "Engine.h"

IMPLEMENT_CLASS(ALight)

ALight::ALight()
{
	bStatic = 1;
	bHidden = 1;
}
