// Patching the file's bytecode references to variables and functions.
#include <gtest/gtest.h>

#include "game_data_world.h"
#include "runner/app/code_link.h"
#include "runner/script/compiled_code.h"
#include "runner/value/builtin_table.h"
#include "runner/value/variables.h"
#include "tools/datafile/code_chunks.h"
#include "tools/datafile/header_chunk.h"

namespace {

BkValue* Nothing(BkObjectBase*, BkObjectBase*, BkValue* result, int, BkValue**) { return result; }
const CompiledCodeRegistration kLinked{"zvk_Script_cl_linked", Nothing, nullptr};

// A file whose one code entry carries 32 bytes of bytecode; `refer` adds the variable and
// function chunks given the file offset of the first instruction.
template <typename Refer>
std::vector<uint8_t> FileWithBytecode(uint8_t format, std::vector<uint8_t> bytecode, Refer refer, uint32_t* base) {
  datafile::Writer writer;
  datafile::HeaderDescription header;
  header.format = format;
  header.name = "Link";
  datafile::WriteHeaderChunk(writer, header);
  datafile::CodeTable codes;
  codes.IndexOf("zvk_Script_cl_linked");
  *base = datafile::WriteCodeChunk(writer, codes, {{0, bytecode}}, format)[0];
  refer(writer, *base);
  return writer.Finish();
}

std::vector<uint8_t> Bytecode() {
  std::vector<uint8_t> code(32, 0);
  code[0] = 0xF5;  // the instruction before the first call word reads 0xFFF5
  code[1] = 0xFF;
  return code;
}

class CodeLink : public GameDataWorld {
 protected:
  uint32_t WordAt(uint32_t offset) {
    uint32_t value = 0;
    GameData_View().ReadU32(offset, &value);
    return value;
  }
};

TEST_F(CodeLink, FunctionReferencesTakeTheCallIndexAndDirectCallsTheirBits) {
  uint32_t base = 0;
  const std::vector<uint8_t> bytes = FileWithBytecode(17, Bytecode(), [](datafile::Writer& w, uint32_t b) {
    datafile::WriteFunctionsChunk(w, {{"string_length", {b + 4, b + 12}}});
  }, &base);
  ASSERT_TRUE(Load(bytes)) << FirstError();
  int32_t index = -1;
  ASSERT_TRUE(Function_IndexFromName("string_length", &index));
  EXPECT_EQ(WordAt(base + 4), static_cast<uint32_t>(index) | 0x5000000u);
  EXPECT_EQ(WordAt(base + 12), static_cast<uint32_t>(index));
}

TEST_F(CodeLink, OlderFilesPatchTheOperandAfterEachOccurrence) {
  uint32_t base = 0;
  const std::vector<uint8_t> bytes = FileWithBytecode(14, Bytecode(), [](datafile::Writer& w, uint32_t b) {
    datafile::WriteFunctionsChunk(w, {{"string_length", {b + 0, b + 8}}}, 14);
  }, &base);
  ASSERT_TRUE(Load(bytes)) << FirstError();
  int32_t index = -1;
  ASSERT_TRUE(Function_IndexFromName("string_length", &index));
  EXPECT_EQ(WordAt(base + 4), static_cast<uint32_t>(index));
  EXPECT_EQ(WordAt(base + 12), static_cast<uint32_t>(index));
}

TEST_F(CodeLink, VariableReferencesTakeTheSlotAndKeepTheInstructionBits) {
  uint32_t base = 0;
  std::vector<uint8_t> bytes = FileWithBytecode(17, Bytecode(), [](datafile::Writer& w, uint32_t b) {
    datafile::WriteVariablesChunk(w, 1, 1, {{"cl_variable", {b + 16, b + 24}}});
  }, &base);
  // The instruction's own top bits (31 to 27) sit above the chain distance.
  SetWord(bytes, base + 20, Word(bytes, base + 20) | 0xB0000000u);
  ASSERT_TRUE(Load(bytes)) << FirstError();
  const int32_t slot = VariableName_FindId("cl_variable");
  ASSERT_GE(slot, 0);
  EXPECT_EQ(WordAt(base + 20), 0xB0000000u | static_cast<uint32_t>(slot));
  EXPECT_EQ(WordAt(base + 28), static_cast<uint32_t>(slot));
}

TEST_F(CodeLink, EmptyVariableEntryEndsTheChunkEvenWithBytesLeft) {
  uint32_t base = 0;
  const std::vector<uint8_t> bytes = FileWithBytecode(17, Bytecode(), [](datafile::Writer& w, uint32_t) {
    w.BeginChunk("VARI");
    for (int i = 0; i < 3 + 5; ++i) w.U32(0);  // counts, then an entry with name offset 0
    for (int i = 0; i < 5; ++i) w.U32(0xFFFFFFF0u);  // never read
    w.EndChunk();
  }, &base);
  EXPECT_TRUE(Load(bytes)) << FirstError();
}

TEST_F(CodeLink, OlderInstructionsAreRenumberedSkippingOperands) {
  // Kind 19 (a comparison in older files) becomes 21 with the comparison type 3; the push
  // (kind 0x40 | 0) carries an 8-byte operand of type 0 that must not be converted; kind
  // 1 becomes 5.
  const std::vector<uint8_t> code = {0x00, 0x00, 0x00, 0x13,                          // comparison
                                     0x00, 0x00, 0x00, 0x40,                          // push, type 0
                                     0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,  // its operand
                                     0x00, 0x00, 0x00, 0x21};                         // kind 1, top bits 001
  uint32_t base = 0;
  ASSERT_TRUE(Load(FileWithBytecode(14, code, [](datafile::Writer&, uint32_t) {}, &base))) << FirstError();
  EXPECT_EQ(WordAt(base), 0x15000300u);
  EXPECT_EQ(WordAt(base + 4), 0x40000000u);
  EXPECT_EQ(WordAt(base + 8), 0xFFFFFFFFu);
  EXPECT_EQ(WordAt(base + 12), 0xFFFFFFFFu);
  EXPECT_EQ(WordAt(base + 16), 0x25000000u);
}

struct BrokenReference {
  const char* what;
  void (*refer)(datafile::Writer& writer, uint32_t base);
  const char* message;
};

const BrokenReference kBrokenReferences[] = {
    {"an unknown function",
     [](datafile::Writer& w, uint32_t b) { datafile::WriteFunctionsChunk(w, {{"cl_no_such_function", {b + 4}}}); },
     "Error on load\nUnable to find function cl_no_such_function\n"},
    {"a function occurrence outside the file",
     [](datafile::Writer& w, uint32_t) { datafile::WriteFunctionsChunk(w, {{"string_length", {0xFFFFFF00u}}}); },
     "Error on load\nFUNC: function 0: reference 0 of string_length at 4294967040 lies outside the file\n"},
    {"a function chain longer than the file",
     [](datafile::Writer& w, uint32_t b) {
       w.BeginChunk("FUNC");
       w.U32(1);
       w.String("string_length");
       w.U32(0xFFFFFFFFu);
       w.U32(b + 4);
       w.EndChunk();
     },
     "Error on load\nFUNC: function 0: string_length has 4294967295 references, more than the file holds\n"},
    {"a variable occurrence outside the file",
     [](datafile::Writer& w, uint32_t) { datafile::WriteVariablesChunk(w, 1, 1, {{"cl_far", {0x7FFFFF00u}}}); },
     "Error on load\nVARI: variable 0: reference 0 of cl_far at 2147483392 lies outside the file\n"},
    {"a variable name outside the file",
     [](datafile::Writer& w, uint32_t) {
       w.BeginChunk("VARI");
       for (int i = 0; i < 3; ++i) w.U32(0);
       w.U32(0xFFFFFF00u);
       for (int i = 0; i < 4; ++i) w.U32(0);
       w.EndChunk();
     },
     "Error on load\nVARI: variable 0: variable text at 4294967040 names no text inside the file\n"},
};

TEST_F(CodeLink, BrokenReferencesFailTheLoadWithAClearMessage) {
  for (const BrokenReference& broken : kBrokenReferences) {
    SCOPED_TRACE(broken.what);
    uint32_t base = 0;
    GameData_ClearErrors();
    EXPECT_FALSE(Load(FileWithBytecode(17, Bytecode(), broken.refer, &base)));
    EXPECT_EQ(FirstError(), broken.message);
    GameData_FreeAll();
  }
}

}  // namespace
