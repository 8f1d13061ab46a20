/*
 * Defines the global NullProgressSink object for code to share.
 */
#include "ProgressSink.h"

NullProgressSink GNullProgressSink;
