// The process environment.
#pragma once

// A memory-manager copy of the environment variable's value; null when unset.
char* Env_GetVariable(const char* name);
