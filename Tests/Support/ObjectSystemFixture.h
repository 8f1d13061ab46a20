// A running object system for one test: started in SetUp, shut down (purging every
// object the test made) in TearDown, with GLog recorded.
#pragma once

#include "Core.h"

#include <gtest/gtest.h>

class FObjectSystemTest : public ::testing::Test
{
protected:
	FOutputDeviceRecorder Log;

	void SetUp() override { UObject::StaticInit(); }
	void TearDown() override { UObject::StaticExit(); }

private:
	TGuardValue<FOutputDevice*> LogGuard{GLog, &Log};
};
