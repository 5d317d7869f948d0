// Registration of the builtin groups. The order of registration fixes every builtin's
// call index for the run, so it is one fixed sequence.
#pragma once

// Registers every builtin group that exists, in the fixed order.
void Builtins_RegisterAll();
