// Registration of the variable and struct builtins. The order fixes their call
// indices; names that share one function are registered together, in the order given.
#include "runner/builtins/builtin_groups.h"
#include "runner/builtins/variable_access_internal.h"
#include "runner/value/builtin_table.h"

void VariableBuiltins_Register() {
  Function_Add("variable_global_exists", Builtin_variable_global_exists, 1, false);
  Function_Add("variable_global_get", Builtin_variable_global_get, 1, false);
  Function_Add("variable_global_set", Builtin_variable_global_set, 2, false);
  Function_Add("variable_instance_exists", Builtin_struct_exists, 2, false);
  Function_Add("variable_struct_exists", Builtin_struct_exists, 2, false);
  Function_Add("struct_exists", Builtin_struct_exists, 2, false);
  Function_Add("struct_exists_from_hash", Builtin_struct_exists_from_hash, 2, false);
  Function_Add("variable_instance_get", Builtin_struct_get, 2, false);
  Function_Add("variable_struct_get", Builtin_struct_get, 2, false);
  Function_Add("struct_get", Builtin_struct_get, 2, false);
  Function_Add("struct_get_from_hash", Builtin_struct_get_from_hash, 2, false);
  Function_Add("variable_instance_set", Builtin_struct_set, 3, false);
  Function_Add("variable_struct_set", Builtin_struct_set, 3, false);
  Function_Add("struct_set", Builtin_struct_set, 3, false);
  Function_Add("struct_set_from_hash", Builtin_struct_set_from_hash, 3, false);
  Function_Add("variable_struct_set_pre", Builtin_variable_struct_set_pre, 3, false);
  Function_Add("variable_struct_set_post", Builtin_variable_struct_set_post, 3, false);
  Function_Add("variable_instance_get_names", Builtin_struct_get_names, 1, false);
  Function_Add("variable_struct_get_names", Builtin_struct_get_names, 1, false);
  Function_Add("struct_get_names", Builtin_struct_get_names, 1, false);
  Function_Add("variable_instance_names_count", Builtin_struct_names_count, 1, false);
  Function_Add("variable_struct_names_count", Builtin_struct_names_count, 1, false);
  Function_Add("struct_names_count", Builtin_struct_names_count, 1, false);
  Function_Add("variable_struct_remove", Builtin_struct_remove, 2, false);
  Function_Add("struct_remove", Builtin_struct_remove, 2, false);
  Function_Add("struct_remove_from_hash", Builtin_struct_remove_from_hash, 2, false);
  Function_Add("struct_foreach", Builtin_struct_foreach, 2, false);
  Function_Add("variable_clone", Builtin_variable_clone, -1, false);
  Function_Add("variable_get_hash", Builtin_variable_get_hash, 1, false);
  Function_Add("static_get", Builtin_static_get, 1, false);
  Function_Add("static_set", Builtin_static_set, 2, false);
}
