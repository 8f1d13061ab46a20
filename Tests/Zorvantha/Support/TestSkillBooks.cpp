/*
 * Provides the class definitions that go with the header's DECLARE_CLASS lines.
 */
#include "Support/TestSkillBooks.h"

IMPLEMENT_CLASS(UWarriorBook)
IMPLEMENT_CLASS(UWarriorSecondSkillBook)
