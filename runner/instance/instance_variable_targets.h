// The instance layer's part of variable access, lent to the value core.
#pragma once

// Installs variable access through target numbers and instances, and the collector's
// question whether a room is current. Runs during static initialisation of the instance
// layer (instance.cpp), so every program that makes instances has it.
void InstanceVariableTargets_Install();
