// The GPU state builtins as scripts call them: every setter reads back through its getter,
// the blend-mode and equation shortcuts map onto their factor and operation codes, range
// checks refuse bad codes, the `_ext` forms address one stage, the state stack restores
// what it saved, and every wrong argument count is reported by name with the preset result.
#include <gtest/gtest.h>

#include "builtins/graphics3d_world.h"
#include "runner/render/gpu_texture.h"
#include "runner/texture/texture_table.h"

using tv::Bool;
using tv::Real;

namespace {

class GpuStateBuiltins : public Graphics3DWorld {
 protected:
  double Get(const char* name, std::vector<BkValue> arguments = {}) { return Number(CallWith(name, arguments)); }
  int32_t RenderState(int32_t index) { return RenderStates().GetRenderState(index); }
};

TEST_F(GpuStateBuiltins, RenderStateSettersReadBackThroughTheirGetters) {
  struct Case {
    const char* setter;
    BkValue value;
    const char* getter;
    int32_t state;
    int32_t stored;
    double read;
  };
  const Case cases[] = {
      {"gpu_set_stencil_enable", Bool(true), "gpu_get_stencil_enable", RS_STENCILENABLE, 1, 1},
      {"gpu_set_stencil_func", Real(3), "gpu_get_stencil_func", RS_STENCILFUNC, 3, 3},
      {"gpu_set_stencil_ref", Real(200), "gpu_get_stencil_ref", RS_STENCILREF, 200, 200},
      {"gpu_set_stencil_read_mask", Real(-1), "gpu_get_stencil_read_mask", RS_STENCILMASK, -1, 4294967295.0},
      {"gpu_set_stencil_write_mask", Real(15), "gpu_get_stencil_write_mask", RS_STENCILWRITEMASK, 15, 15},
      {"gpu_set_stencil_fail", Real(3), "gpu_get_stencil_fail", RS_STENCILFAIL, 3, 3},
      {"gpu_set_stencil_depth_fail", Real(4), "gpu_get_stencil_depth_fail", RS_STENCILZFAIL, 4, 4},
      {"gpu_set_stencil_pass", Real(8), "gpu_get_stencil_pass", RS_STENCILPASS, 8, 8},
      {"gpu_set_blendenable", Real(7), "gpu_get_blendenable", RS_ALPHABLENDENABLE, 7, 1},
      {"gpu_set_ztestenable", Real(1), "gpu_get_ztestenable", RS_ZTESTENABLE, 1, 1},
      {"gpu_set_zfunc", Real(0), "gpu_get_zfunc", RS_ZFUNC, 0, 0},
      {"gpu_set_zwriteenable", Bool(false), "gpu_get_zwriteenable", RS_ZWRITEENABLE, 0, 0},
      {"gpu_set_cullmode", Real(2), "gpu_get_cullmode", RS_CULLMODE, 2, 2},
      {"gpu_set_alphatestenable", Bool(true), "gpu_get_alphatestenable", RS_ALPHATESTENABLE, 1, 1},
      {"gpu_set_alphatestref", Real(128), "gpu_get_alphatestref", RS_ALPHAREF, 128, 128},
  };
  for (const Case& c : cases) {
    tv::Owned set = CallWith(c.setter, {c.value});
    EXPECT_EQ(Number(set), -1.0) << c.setter;
    EXPECT_EQ(RenderState(c.state), c.stored) << c.setter;
    EXPECT_EQ(Get(c.getter), c.read) << c.getter;
  }
  EXPECT_TRUE(errors.empty()) << OnlyError();
}

TEST_F(GpuStateBuiltins, TheStencilReadMaskStartsWithEveryBitSet) {
  EXPECT_EQ(Get("gpu_get_stencil_read_mask"), 4294967295.0);
}

TEST_F(GpuStateBuiltins, StencilCodesOutsideOneToEightAreRefused) {
  Call("gpu_set_stencil_func", {Real(5)});
  struct Case {
    const char* setter;
    int32_t state;
    const char* message;
  };
  const Case cases[] = {
      {"gpu_set_stencil_func", RS_STENCILFUNC, "Invalid argument cmp_func - should be one of the cmpfunc_* constants"},
      {"gpu_set_stencil_fail", RS_STENCILFAIL, "Invalid argument stencil_op - should be one of the stencilop_* constants"},
      {"gpu_set_stencil_depth_fail", RS_STENCILZFAIL,
       "Invalid argument stencil_op - should be one of the stencilop_* constants"},
      {"gpu_set_stencil_pass", RS_STENCILPASS, "Invalid argument stencil_op - should be one of the stencilop_* constants"},
  };
  for (const Case& c : cases) {
    for (double bad : {0.0, 9.0, -1.0}) {
      const int32_t before = RenderState(c.state);
      errors.clear();
      tv::Owned r = Call(c.setter, {Real(bad)});
      EXPECT_EQ(OnlyError(), c.message) << c.setter << " " << bad;
      EXPECT_EQ(Number(r), -1.0);
      EXPECT_EQ(RenderState(c.state), before) << c.setter << " " << bad;
    }
  }
}

TEST_F(GpuStateBuiltins, BlendModesSetTheirFactorsAndReadBackByTheirPair) {
  struct Case {
    double mode;
    int32_t source, destination, operation;
    double readBack;
  };
  const Case cases[] = {
      {0, BLEND_SRCALPHA, BLEND_INVSRCALPHA, BLENDOP_ADD, 0},
      {1, BLEND_SRCALPHA, BLEND_ONE, BLENDOP_ADD, 1},
      {2, BLEND_SRCALPHA, BLEND_INVSRCCOLOR, BLENDOP_ADD, 2},
      {3, BLEND_ZERO, BLEND_INVSRCCOLOR, BLENDOP_ADD, 3},
      {4, BLEND_ONE, BLEND_ONE, BLENDOP_MIN, -1},
      {5, BLEND_SRCALPHA, BLEND_ONE, BLENDOP_SUBTRACT, 1},  // the operations are not read back
      {17, BLEND_SRCALPHA, BLEND_INVSRCALPHA, BLENDOP_ADD, 0},
  };
  for (const Case& c : cases) {
    RenderStates().SetRenderState(RS_SEPARATEALPHABLENDENABLE, 1);
    EXPECT_EQ(Number(Call("gpu_set_blendmode", {Real(c.mode)})), -1.0);
    EXPECT_EQ(RenderState(RS_SRCBLEND), c.source) << c.mode;
    EXPECT_EQ(RenderState(RS_DESTBLEND), c.destination) << c.mode;
    EXPECT_EQ(RenderState(RS_SRCBLENDALPHA), c.source) << c.mode;
    EXPECT_EQ(RenderState(RS_DESTBLENDALPHA), c.destination) << c.mode;
    EXPECT_EQ(RenderState(RS_BLENDOP), c.operation) << c.mode;
    EXPECT_EQ(RenderState(RS_BLENDOPALPHA), c.operation) << c.mode;
    EXPECT_EQ(RenderState(RS_SEPARATEALPHABLENDENABLE), 0) << c.mode;
    EXPECT_EQ(Get("gpu_get_blendmode"), c.readBack) << c.mode;
  }
}

TEST_F(GpuStateBuiltins, ExtendedBlendFactorsTakeValuesOrOneArray) {
  Call("gpu_set_blendmode_ext", {Real(5), Real(2)});
  EXPECT_EQ(Get("gpu_get_blendmode"), 1.0);
  EXPECT_EQ(Reals(Call("gpu_get_blendmode_ext", {})), (std::vector<double>{5, 2}));
  Call("gpu_set_blendmode_ext_sepalpha", {Real(5), Real(2), Real(2), Real(2)});
  EXPECT_EQ(Get("gpu_get_blendmode"), -1.0) << "colour and alpha differ";
  EXPECT_EQ(RenderState(RS_SEPARATEALPHABLENDENABLE), 1);
  EXPECT_EQ(Reals(Call("gpu_get_blendmode_ext_sepalpha", {})), (std::vector<double>{5, 2, 2, 2}));
  EXPECT_EQ(Get("gpu_get_blendmode_srcalpha"), 2.0);
  EXPECT_EQ(Get("gpu_get_blendmode_dest"), 2.0);

  Call("gpu_set_blendmode_ext", {Numbers({1, 4, 99})});  // at least two elements
  EXPECT_EQ(Get("gpu_get_blendmode"), 3.0);
  EXPECT_EQ(RenderState(RS_SEPARATEALPHABLENDENABLE), 0);
  Call("gpu_set_blendmode_ext_sepalpha", {Numbers({9, 10, 11, 3})});
  EXPECT_EQ(Reals(Call("gpu_get_blendmode_ext_sepalpha", {})), (std::vector<double>{9, 10, 11, 3}));
  EXPECT_TRUE(errors.empty()) << OnlyError();
}

TEST_F(GpuStateBuiltins, BlendEquationsMapOntoOperationCodes) {
  struct Case {
    double equation;
    int32_t operation;
    double readBack;
  };
  const Case cases[] = {{1, BLENDOP_ADD, 1}, {2, BLENDOP_MAX, 2}, {3, BLENDOP_REVSUBTRACT, 3},
                        {4, BLENDOP_MIN, 4}, {5, BLENDOP_SUBTRACT, 5}, {9, BLENDOP_ADD, 1}};
  for (const Case& c : cases) {
    Call("gpu_set_blendequation", {Real(c.equation)});
    EXPECT_EQ(RenderState(RS_BLENDOP), c.operation) << c.equation;
    EXPECT_EQ(RenderState(RS_BLENDOPALPHA), c.operation) << c.equation;
    EXPECT_EQ(Get("gpu_get_blendequation"), c.readBack) << c.equation;
  }
  Call("gpu_set_blendequation_sepalpha", {Real(3), Real(2)});
  EXPECT_EQ(RenderState(RS_SEPARATEALPHABLENDENABLE), 1);
  EXPECT_EQ(Reals(Call("gpu_get_blendequation_sepalpha", {})), (std::vector<double>{3, 2}));
}

TEST_F(GpuStateBuiltins, ColourWritesAreFourSwitchesInOneMask) {
  Call("gpu_set_colourwriteenable", {Bool(true), Bool(false), Bool(true), Real(0)});
  EXPECT_EQ(RenderState(RS_COLORWRITEENABLE), 5);
  EXPECT_EQ(Reals(Call("gpu_get_colorwriteenable", {})), (std::vector<double>{1, 0, 1, 0}));
  Call("gpu_set_colorwriteenable", {Numbers({0, 0, 0, 1})});
  EXPECT_EQ(Reals(Call("gpu_get_colourwriteenable", {})), (std::vector<double>{0, 0, 0, 1}));
  EXPECT_TRUE(errors.empty()) << OnlyError();
}

TEST_F(GpuStateBuiltins, FogOffKeepsItsColourAndRange) {
  Call("gpu_set_fog", {Bool(true), Real(0x0000FF), Real(10), Real(20)});
  EXPECT_EQ(Reals(Call("gpu_get_fog", {})), (std::vector<double>{1, 4278190335.0, 10, 20}));
  Call("gpu_set_fog", {Bool(false), Real(255), Real(0), Real(100)});
  EXPECT_EQ(Reals(Call("gpu_get_fog", {})), (std::vector<double>{0, 4278190335.0, 10, 20}));
  Call("gpu_set_fog", {Numbers({1, 0x00FF00, 0.5, 2.5})});
  EXPECT_EQ(Reals(Call("gpu_get_fog", {})), (std::vector<double>{1, 4278255360.0, 0.5, 2.5}));
  EXPECT_TRUE(errors.empty()) << OnlyError();
}

TEST_F(GpuStateBuiltins, SamplerFamiliesWriteEveryStageOrOne) {
  Call("gpu_set_texfilter", {Bool(true)});
  for (int32_t stage = 0; stage < kSamplerStageCount; ++stage) {
    EXPECT_EQ(RenderStates().GetSamplerState(stage, SS_MAGFILTER), 1) << stage;
    EXPECT_EQ(RenderStates().GetSamplerState(stage, SS_MINFILTER), 1) << stage;
  }
  EXPECT_EQ(Get("gpu_get_tex_filter"), 1.0);
  Call("gpu_set_tex_filter_ext", {Real(3), Bool(false)});
  EXPECT_EQ(Get("gpu_get_texfilter_ext", {Real(3)}), 0.0);
  EXPECT_EQ(Get("gpu_get_texfilter_ext", {Real(2)}), 1.0);

  Call("gpu_set_texrepeat", {Bool(true)});
  EXPECT_EQ(RenderStates().GetSamplerState(5, SS_ADDRESSU), 0);
  EXPECT_EQ(RenderStates().GetSamplerState(5, SS_ADDRESSV), 0);
  Call("gpu_set_tex_repeat_ext", {Real(5), Bool(false)});
  EXPECT_EQ(Get("gpu_get_tex_repeat_ext", {Real(5)}), 0.0);
  EXPECT_EQ(Get("gpu_get_texrepeat"), 1.0);

  struct Case {
    const char* setter;
    double value;
    const char* getter;
    int32_t state;
  };
  const Case cases[] = {
      {"gpu_set_tex_mip_filter_ext", 2, "gpu_get_tex_mip_filter_ext", SS_MIPFILTER},
      {"gpu_set_tex_mip_bias_ext", -0.5, "gpu_get_tex_mip_bias_ext", SS_MIPBIAS},
      {"gpu_set_tex_min_mip_ext", 1.5, "gpu_get_tex_min_mip_ext", SS_MINMIP},
      {"gpu_set_tex_max_mip_ext", 6, "gpu_get_tex_max_mip_ext", SS_MAXMIP},
      {"gpu_set_tex_max_aniso_ext", 4, "gpu_get_tex_max_aniso_ext", SS_MAXANISOTROPY},
      {"gpu_set_tex_mip_enable_ext", 2, "gpu_get_tex_mip_enable_ext", SS_MIPENABLE},
  };
  for (const Case& c : cases) {
    const int32_t other = RenderStates().GetSamplerState(1, c.state);
    EXPECT_EQ(Number(Call(c.setter, {Real(6), Real(c.value)})), -1.0) << c.setter;
    EXPECT_EQ(Get(c.getter, {Real(6)}), c.value) << c.getter;
    EXPECT_EQ(RenderStates().GetSamplerState(1, c.state), other) << c.setter << " wrote another stage";
  }
  Call("gpu_set_tex_mip_bias", {Real(0.25)});
  EXPECT_EQ(Get("gpu_get_tex_mip_bias"), 0.25);
  EXPECT_EQ(Get("gpu_get_tex_mip_bias_ext", {Real(7)}), 0.25);
  EXPECT_TRUE(errors.empty()) << OnlyError();
}

TEST_F(GpuStateBuiltins, StagesOutsideZeroToSevenAreIgnoredQuietly) {
  Call("gpu_set_tex_mip_filter_ext", {Real(8), Real(2)});
  for (int32_t stage = 0; stage < kSamplerStageCount; ++stage)
    EXPECT_NE(RenderStates().GetSamplerState(stage, SS_MIPFILTER), 2) << stage;
  EXPECT_EQ(Get("gpu_get_tex_filter_ext", {Real(8)}), 0.0);
  EXPECT_EQ(Get("gpu_get_tex_max_aniso_ext", {Real(8)}), -1.0);
  EXPECT_EQ(Get("gpu_get_tex_min_mip_ext", {Real(-1)}), -1.0);
  EXPECT_TRUE(errors.empty()) << OnlyError();
}

TEST_F(GpuStateBuiltins, AnisotropyOutsideOneToSixteenIsAConsoleLineNotAnError) {
  Call("gpu_set_tex_max_aniso", {Real(8)});
  Call("gpu_set_tex_max_aniso", {Real(17)});
  EXPECT_TRUE(Console().find("gpu_set_tex_max_aniso() - value must be between 1 and 16") != std::string::npos);
  EXPECT_EQ(Get("gpu_get_tex_max_aniso"), 8.0);
  console->text.clear();
  Call("gpu_set_tex_max_aniso_ext", {Real(9), Real(4)});
  EXPECT_EQ(Console(), "") << "a bad stage with a good value says nothing";
  Call("gpu_set_tex_max_aniso_ext", {Real(9), Real(0)});
  EXPECT_NE(Console(), "") << "the value is checked before the stage";
  EXPECT_EQ(Get("gpu_get_tex_max_aniso_ext", {Real(3)}), 8.0);
  EXPECT_TRUE(errors.empty()) << OnlyError();
}

TEST_F(GpuStateBuiltins, DepthIsSinglePrecisionAndSpriteCullIsTheInverseSwitch) {
  Call("gpu_set_depth", {Real(0.1)});
  EXPECT_EQ(Get("gpu_get_depth"), 0.10000000149011612);
  // Regression: the builtin kept a depth of its own that no drawing read.
  EXPECT_EQ(Draw_Depth(), 0.1f);
  EXPECT_EQ(Get("gpu_get_sprite_cull"), 1.0);
  Call("gpu_set_sprite_cull", {Bool(false)});
  EXPECT_EQ(Get("gpu_get_sprite_cull"), 0.0);
  EXPECT_TRUE(Draw_Settings().spriteCullDisabled);
}

TEST_F(GpuStateBuiltins, PopRestoresEveryStateButNotDepthCullOrScissor) {
  Call("gpu_set_blendmode", {Real(1)});
  Call("gpu_set_tex_mip_bias_ext", {Real(2), Real(1.5)});
  Call("gpu_push_state", {});
  Call("gpu_set_blendmode", {Real(3)});
  Call("gpu_set_tex_mip_bias_ext", {Real(2), Real(-3)});
  Call("gpu_set_stencil_enable", {Bool(true)});
  Call("gpu_set_depth", {Real(5)});
  Call("gpu_set_sprite_cull", {Bool(false)});
  tv::Owned popped = Call("gpu_pop_state", {});
  EXPECT_EQ(popped.kind(), KIND_UNDEFINED);
  EXPECT_EQ(Get("gpu_get_blendmode"), 1.0);
  EXPECT_EQ(Get("gpu_get_tex_mip_bias_ext", {Real(2)}), 1.5);
  EXPECT_EQ(Get("gpu_get_stencil_enable"), 0.0);
  EXPECT_EQ(Get("gpu_get_depth"), 5.0);
  EXPECT_EQ(Get("gpu_get_sprite_cull"), 0.0);
}

TEST_F(GpuStateBuiltins, TheScissorTakesAStructOrFourNumbersAndReadsBack) {
  Call("gpu_set_scissor", {Real(1), Real(2), Real(30), Real(40)});
  tv::Owned rect = Call("gpu_get_scissor", {});
  ASSERT_NE(rect.object(), nullptr);
  EXPECT_EQ(Show(*Member(rect.object(), "x")), "1");
  EXPECT_EQ(Show(*Member(rect.object(), "h")), "40");
  BkObjectBase* wide = NewStruct({{"x", Real(5)}, {"y", Real(6)}, {"w", Real(7)}, {"h", Real(8)}});
  Call("gpu_set_scissor", {tv::Struct(wide)});
  tv::Owned second = Call("gpu_get_scissor", {});
  EXPECT_EQ(Show(*Member(second.object(), "w")), "7");
  // A struct without "h" changes nothing.
  BkObjectBase* partial = NewStruct({{"x", Real(50)}, {"y", Real(60)}, {"w", Real(70)}});
  Call("gpu_set_scissor", {tv::Struct(partial)});
  tv::Owned third = Call("gpu_get_scissor", {});
  EXPECT_EQ(Show(*Member(third.object(), "x")), "5");
  EXPECT_TRUE(errors.empty()) << OnlyError();
  Call("gpu_set_scissor", {Real(1), Real(2)});
  EXPECT_EQ(OnlyError(), "gpu_set_scissor() - should be passed a struct with x, y, w and h or four parameters");
}

TEST_F(GpuStateBuiltins, TheFlushBuiltinsAnswerZeroAndTheTextureFlushIsLogged) {
  EXPECT_EQ(Get("draw_flush"), 0.0);
  EXPECT_EQ(Get("draw_texture_flush"), 0.0);
  const std::vector<DebugLogMessage> log = DebugLog_TakeAll();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].kind, 4);
  EXPECT_EQ(log[0].text, "Flushed all textures");
}

// Regression: flushing textures released surfaces too, whose drawn pixels have no stored
// image to come back from.
TEST_F(GpuStateBuiltins, TheTextureFlushReleasesPageTexturesButKeepsRenderTargets) {
  const int32_t page = Texture_CreateRenderTarget(16, 16, false, false, 6);
  const int32_t surface = Texture_CreateRenderTarget(16, 16, false, false, 6);
  GpuTexture* pageTexture = Texture_GetIfValid(page)->device;
  GpuTexture* surfaceTexture = Texture_GetIfValid(surface)->device;
  GpuTexture_EnsureReady(pageTexture);
  GpuTexture_EnsureReady(surfaceTexture);
  surfaceTexture->flags |= kGpuTextureProtected;  // as a render target's record is marked
  Call("draw_texture_flush", {});
  EXPECT_FALSE(GpuTexture_IsReady(pageTexture));
  EXPECT_TRUE(GpuTexture_IsReady(surfaceTexture));
  surfaceTexture->flags &= ~kGpuTextureProtected;
  Texture_ReleaseAll();
}

TEST_F(GpuStateBuiltins, WrongArgumentCountsAreReportedWithThePresetResult) {
  struct Case {
    const char* name;
    int argc;
    double result;
    const char* message;
  };
  const Case cases[] = {
      {"gpu_set_stencil_enable", 0, -1, "gpu_set_stencil_enable() - should be passed a single parameter"},
      {"gpu_set_stencil_func", 2, -1, "gpu_set_stencil_func() - should be given a single parameter"},
      {"gpu_set_blendenable", 0, -1,
       "gpu_set_blendenable() - wrong number of parameters (takes a single true/false parameter)"},
      {"gpu_set_alphatestref", 2, -1,
       "gpu_set_alphatestref() - wrong number of parameters (takes a single alpha value (0-255) parameter)"},
      {"gpu_get_stencil_ref", 1, 0, "gpu_get_stencil_ref() - shouldn't take any arguments"},
      {"gpu_get_blendmode_destalpha", 1, 0, "gpu_get_blendmode_destalpha() - shouldn't take any arguments"},
      {"gpu_set_blendmode", 0, -1, "gpu_set_blendmode() - should be passed a single parameter"},
      {"gpu_set_blendmode_ext", 3, -1, "gpu_set_blendmode_ext() - should be passed two parameters"},
      {"gpu_set_blendmode_ext", 1, -1, "gpu_set_blendmode_ext() - invalid array (must be 2 values)"},
      {"gpu_set_blendmode_ext_sepalpha", 2, -1, "gpu_set_blendmode_ext_sepalpha() - should be passed four parameters"},
      {"gpu_set_blendmode_ext_sepalpha", 1, -1, "gpu_set_blendmode_ext_sepalpha() - invalid array (must be 4 values)"},
      {"gpu_set_blendequation", 2, -1, "gpu_set_blendequation() - should be passed a single parameter"},
      {"gpu_set_blendequation_sepalpha", 1, -1, "gpu_set_blendequation() - should be passed two parameters"},
      {"gpu_set_colorwriteenable", 3, -1, "gpu_set_colourwriteenable() - should be passed four parameters"},
      {"gpu_set_colourwriteenable", 1, -1, "gpu_set_colourwriteenable() - invalid array (must be 4 values)"},
      {"gpu_set_fog", 2, -1, "gpu_set_fog() - wrong number of parameters (parameters are (enable, color, start, end))"},
      {"gpu_set_fog", 1, -1, "gpu_set_fog() - invalid array (must be 4 values)"},
      {"gpu_get_blendmode", 1, -1, "gpu_get_blendmode() - shouldn't take any arguments"},
      {"gpu_get_blendequation", 1, 0, "gpu_get_blendequation() - shouldn't take any arguments"},
      {"gpu_get_colourwriteenable", 1, 0, "gpu_get_colorwriteenable_r() - shouldn't take any arguments"},
      {"gpu_set_texfilter", 0, -1, "gpu_set_texfilter() - should be passed a single parameter"},
      {"gpu_set_tex_filter_ext", 1, -1, "gpu_set_texfilter_ext() - incorrect number of parameters, should be (stage,linear)"},
      {"gpu_get_texrepeat_ext", 0, 0, "gpu_get_texrepeat_ext() - wrong number of arguments - should take stage index"},
      {"gpu_get_tex_mip_bias", 1, -1, "gpu_get_texmipbias() - shouldn't take any parameters"},
      {"gpu_get_tex_max_mip_ext", 2, -1, "gpu_get_texmaxmip_ext() - should take stage index"},
      {"gpu_set_tex_max_aniso", 2, -1, "gpu_set_texmaxaniso() - should be passed a single parameter"},
      {"gpu_set_tex_mip_enable_ext", 3, -1,
       "gpu_set_texmipenable_ext() - incorrect number of parameters, should be (stage,mipenable)"},
      {"gpu_set_sprite_cull", 0, -1, "gpu_set_sprite_cull() - should be given a single parameter"},
      {"gpu_get_sprite_cull", 1, 0, "gpu_get_sprite_cull() - shouldn't take any arguments"},
      {"gpu_set_depth", 2, -1, "gpu_set_depth() - wrong number of parameters (takes a single numeric parameter)"},
      {"gpu_get_depth", 1, 0, "gpu_get_depth() - shouldn't take any arguments"},
      {"gpu_set_state", 0, -1, "gpu_set_state() - wrong number of arguments - should take ds_map"},
  };
  RenderStates().SetRenderState(RS_SRCBLEND, 11);
  for (const Case& c : cases) {
    errors.clear();
    tv::Owned r = CallWith(c.name, std::vector<BkValue>(static_cast<size_t>(c.argc), Real(3)));
    EXPECT_EQ(Number(r), c.result) << c.name;
    EXPECT_EQ(OnlyError(), c.message) << c.name;
  }
  EXPECT_EQ(RenderState(RS_SRCBLEND), 11) << "no refused call changed a state";
}

}  // namespace
