// gpu_get_state and gpu_set_state: the map holds every render and sampler state under its
// key, restores all of them, and a hand-made map changes only what it names.
#include <gtest/gtest.h>

#include "builtins/graphics3d_world.h"

using tv::Real;

namespace {

class GpuStateMap : public Graphics3DWorld {
 protected:
  DsMap* NewMap(std::initializer_list<std::pair<const char*, double>> entries) {
    DsMap* map = DsMap_GetByIndex(mapIndex_ = DsMap_Create());
    for (const auto& [key, value] : entries) DsMap_AddReal(map, key, value);
    return map;
  }
  int32_t MapIndex() const { return mapIndex_; }

 private:
  int32_t mapIndex_ = -1;
};

TEST_F(GpuStateMap, TheMapHoldsTwentySixRenderStatesAndEightyStagedSamplerStates) {
  tv::Owned index = Call("gpu_get_state", {});
  const DsMap* map = DsMap_GetByIndex(static_cast<int32_t>(Number(index)));
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(DsMap_Count(map), 106);
  EXPECT_NE(DsMap_Find(map, "stencilzfail"), nullptr);
  EXPECT_NE(DsMap_Find(map, "mipmip3"), nullptr);
  EXPECT_EQ(DsMap_Find(map, "mipmip"), nullptr);
  EXPECT_EQ(DsMap_Find(map, "blendop"), nullptr) << "blend operations are not in the map";
  const BkValue* readMask = DsMap_Find(map, "stencilreadmask");
  ASSERT_NE(readMask, nullptr);
  EXPECT_EQ(readMask->real, 4294967295.0) << "integer states are unsigned";
}

TEST_F(GpuStateMap, AMapFromGetStateRestoresEveryStateItCaptured) {
  Call("gpu_set_fog", {Real(1), Real(0x336699), Real(2.5), Real(40)});
  Call("gpu_set_blendmode_ext_sepalpha", {Real(9), Real(10), Real(3), Real(4)});
  Call("gpu_set_tex_min_mip_ext", {Real(4), Real(1.25)});
  Call("gpu_set_tex_max_aniso_ext", {Real(7), Real(12)});
  int32_t render[kRenderStateCount], sampler[kSamplerStageCount][kSamplerStateCount];
  for (int32_t i = 0; i < kRenderStateCount; ++i) render[i] = RenderStates().GetRenderState(i);
  for (int32_t s = 0; s < kSamplerStageCount; ++s)
    for (int32_t i = 0; i < kSamplerStateCount; ++i) sampler[s][i] = RenderStates().GetSamplerState(s, i);
  tv::Owned index = Call("gpu_get_state", {});

  Call("gpu_set_fog", {Real(0), Real(0), Real(0), Real(0)});
  Call("gpu_set_blendmode", {Real(1)});
  Call("gpu_set_tex_min_mip", {Real(0)});
  Call("gpu_set_tex_max_aniso", {Real(1)});
  Call("gpu_set_stencil_enable", {tv::Bool(true)});
  tv::Owned r = Call("gpu_set_state", {index.v});
  EXPECT_EQ(Number(r), -1.0);
  EXPECT_TRUE(errors.empty()) << OnlyError();
  for (int32_t i = 0; i < kRenderStateCount; ++i) {
    if (i == RS_BLENDOP || i == RS_BLENDOPALPHA || i == RS_LIGHTING || i == RS_FILLMODE) continue;
    EXPECT_EQ(RenderStates().GetRenderState(i), render[i]) << "render state " << i;
  }
  for (int32_t s = 0; s < kSamplerStageCount; ++s)
    for (int32_t i = 0; i < kSamplerStateCount; ++i)
      EXPECT_EQ(RenderStates().GetSamplerState(s, i), sampler[s][i]) << "stage " << s << " state " << i;
}

TEST_F(GpuStateMap, AHandMadeMapChangesOnlyTheStatesItNames) {
  int32_t before[kSamplerStageCount];
  for (int32_t s = 0; s < kSamplerStageCount; ++s) before[s] = RenderStates().GetSamplerState(s, SS_MAXANISOTROPY);
  Call("gpu_set_texfilter", {tv::Bool(false)});
  NewMap({{"maxaniso5", 4}, {"magfilter12", 1}, {"nothing", 3}});
  Call("gpu_set_state", {Real(MapIndex())});
  for (int32_t s = 0; s < kSamplerStageCount; ++s)
    EXPECT_EQ(RenderStates().GetSamplerState(s, SS_MAXANISOTROPY), s == 5 ? 4 : before[s]) << s;
  for (int32_t s = 0; s < kSamplerStageCount; ++s) EXPECT_EQ(RenderStates().GetSamplerState(s, SS_MAGFILTER), 0) << s;
  EXPECT_TRUE(errors.empty()) << OnlyError();
}

TEST_F(GpuStateMap, ASamplerKeyWithoutANumberAddressesStageZeroAndFloatsKeepTheirValue) {
  Call("gpu_set_texfilter", {tv::Bool(false)});
  NewMap({{"magfilter", 1}, {"mipbias", -0.75}, {"fogend", 123.5}});
  Call("gpu_set_state", {Real(MapIndex())});
  EXPECT_EQ(RenderStates().GetSamplerState(0, SS_MAGFILTER), 1);
  EXPECT_EQ(RenderStates().GetSamplerState(1, SS_MAGFILTER), 0);
  EXPECT_EQ(Number(Call("gpu_get_tex_mip_bias", {})), -0.75);
  EXPECT_EQ(Reals(Call("gpu_get_fog", {}))[3], 123.5);
}

TEST_F(GpuStateMap, NonTextKeysAreSkippedAndABadIndexIsReported) {
  DsMap* map = NewMap({{"cullmode", 2}});
  EXPECT_TRUE(DsMap_Add(map, Real(7), Real(1)));
  Call("gpu_set_state", {Real(MapIndex())});
  EXPECT_EQ(RenderStates().GetRenderState(RS_CULLMODE), 2);
  EXPECT_TRUE(errors.empty()) << OnlyError();
  for (double bad : {-1.0, 9999.0}) {
    errors.clear();
    tv::Owned r = Call("gpu_set_state", {Real(bad)});
    EXPECT_EQ(Number(r), -1.0);
    EXPECT_EQ(OnlyError(), "gpu_set_state() - ds_map index is invalid");
  }
  DsMap_Destroy(MapIndex());
  errors.clear();
  Call("gpu_set_state", {Real(MapIndex())});
  EXPECT_EQ(OnlyError(), "gpu_set_state() - ds_map index is invalid") << "a destroyed map is gone";
}

}  // namespace
