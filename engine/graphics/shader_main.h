#pragma once
// The main shader set: the shader folder, the "Main" file held for the whole run, and every
// image slot, parameter and technique the display, the batcher, the GUI, the image draws and the
// renderer use, resolved once by name when the display is created. Effect sets (depth of field,
// HDR, motion blur, volumetric clouds and lights, water) load the same way at their first use.
//
// Numbered families are arrays indexed by their digits in name order: Draw3DTex[a][b][c] is
// "Draw3DTex" + a + b + c.
#include "engine/core/hook_list.h"
#include "engine/core/string.h"
#include "engine/graphics/display_states.h"
#include "engine/graphics/shader.h"

namespace Ko {
class Image;

class MainShaderClass {
 public:
  String path;  // every shader file name is appended to it
  ShaderFile *main = nullptr;

  ShaderImage *Img = nullptr, *Img1 = nullptr, *Img2 = nullptr, *Img3 = nullptr, *ImgMS = nullptr, *ImgMS1 = nullptr,
              *ImgX = nullptr, *ImgX1 = nullptr, *ImgX2 = nullptr, *ImgX3 = nullptr, *ImgXMS = nullptr,
              *ImgXF = nullptr, *ImgXF1 = nullptr, *ImgXY = nullptr, *Cub = nullptr, *Cub1 = nullptr, *Vol = nullptr,
              *VolXY = nullptr, *VolXY1 = nullptr, *Depth = nullptr, *DepthMS = nullptr, *ShdMap = nullptr,
              *ShdMap1 = nullptr, *Col = nullptr, *Col1 = nullptr, *Col2 = nullptr, *Col3 = nullptr, *Nrm = nullptr,
              *Nrm1 = nullptr, *Nrm2 = nullptr, *Nrm3 = nullptr, *Det = nullptr, *Det1 = nullptr, *Det2 = nullptr,
              *Det3 = nullptr, *Mac = nullptr, *Mac1 = nullptr, *Mac2 = nullptr, *Mac3 = nullptr, *Rfl = nullptr,
              *Rfl1 = nullptr, *Rfl2 = nullptr, *Rfl3 = nullptr, *Lum = nullptr;

  // Absorbs what is set before the set is bound: sizes 0, data and changed in a scratch block.
  ShaderParam placeholder;

  // Parameters. Those written before the set is bound start at the placeholder.
  ShaderParam *ImgSize = nullptr, *ImgClamp = nullptr, *RTSize = nullptr, *Coords, *Viewport, *DepthWeightScale,
              *CamAngVel, *ObjVel, *ViewMatrix, *CamMatrix, *ProjMatrix, *FurVel = nullptr, *ClipPlane = nullptr,
              *Highlight = nullptr, *Material = nullptr, *MultiMaterial[4] = {}, *LightDir = nullptr,
              *LightPoint = nullptr, *LightLinear = nullptr, *LightCone = nullptr, *Step = nullptr, *Color[2],
              *BehindBias, *VtxSkinning = nullptr, *VtxHeightmap = nullptr, *LightMapScale = nullptr,
              *GrassRangeMulAdd, *BendFactor, *NightShadeColor, *AmbColor, *AmbNSColor, *AmbMaterial = nullptr,
              *AmbientContrast, *AmbientMin, *AmbientRange_2, *AmbientRangeInvSqr, *HdrBrightness, *HdrExp,
              *HdrMaxDark, *HdrMaxBright, *HdrWeight, *TesselationDensity;
  ShaderParam *FontShadow = nullptr, *FontLum = nullptr, *FontContrast = nullptr, *FontShade = nullptr, *FontDepth;
  ShaderParam *BloomParams = nullptr;
  ShaderParam *Sun = nullptr, *SkyDnsExp, *SkyHorExp, *SkyBoxBlend, *SkyHorCol, *SkySkyCol, *SkyStarOrn,
              *SkyFracMulAdd, *SkyDnsMulAdd, *SkySunHighlight, *SkySunPos;
  ShaderParam *ShdStep[6] = {}, *ShdJitter, *ShdRange = nullptr, *ShdRangeMulAdd = nullptr, *ShdOpacity = nullptr,
              *ShdMatrix = nullptr, *ShdMatrix4[6] = {};
  ShaderParam *ParticleFrames = nullptr;
  ShaderParam *FogColor = nullptr, *FogDensity = nullptr, *LocalFogColor = nullptr, *LocalFogDensity = nullptr,
              *LocalFogInside = nullptr;
  ShaderParam *OverlayParams = nullptr;
  ShaderParam *SMAAThreshold;  // bound by the display when it turns that anti-aliasing on

  // Techniques.
  Shader *Draw2DFlat = nullptr, *Draw3DFlat = nullptr, *Draw2DCol = nullptr, *Draw3DCol = nullptr,
         *Draw2DTex = nullptr, *Draw2DTexC = nullptr, *Draw2DTexCol = nullptr, *Draw2DDepthTex[2][2] = {},
         *Draw3DTex[2][2][2] = {}, *PaletteDraw = nullptr, *Simple = nullptr, *DrawX = nullptr, *DrawXG = nullptr,
         *DrawXC[2][2] = {}, *DrawMask = nullptr, *DrawTexPoint = nullptr, *DrawTexPointC = nullptr,
         *DrawTexCubicFast[2] = {}, *DrawTexCubicFastF[2] = {}, *DrawTexCubicFastFRGB[2] = {},
         *DrawTexCubic[2] = {}, *DrawTexCubicF[2] = {}, *DrawTexCubicFRGB[2] = {};
  Shader *Font[2][2] = {}, *FontSP[2][2] = {};
  Shader *Dither = nullptr, *SetCol = nullptr, *Draw = nullptr, *DrawC = nullptr, *DrawG = nullptr, *DrawCG = nullptr,
         *DrawA = nullptr, *DrawDown = nullptr, *DrawMs1 = nullptr, *DrawMsN = nullptr, *DrawMsM = nullptr;
  Shader *BloomDS[2][2][2][2][2] = {}, *Bloom[2][2] = {}, *BlurX6 = nullptr, *BlurY6 = nullptr, *BlurX4 = nullptr,
         *BlurY4 = nullptr, *LinearizeDepth[3][2] = {}, *SetDepth = nullptr, *ResolveDepth = nullptr,
         *DetectMSCol = nullptr, *Combine[3] = {}, *CombineSSAlpha = nullptr;
  Shader *SunRaysMask[2] = {}, *SunRays[2][2][2][2] = {};
  Shader *ShdBlur[2][4] = {}, *ShdBlurX[2] = {}, *ShdBlurY[2] = {};  // ShdBlur[a][r]: r of 4, 6, 8, 12
  Shader *ClearDeferred = nullptr, *ShdDir[2][6][2] = {}, *ShdPoint[2] = {}, *ShdCone[2] = {};  // ShdDir[m][n - 1][a]
  Shader *DrawLightDir[2][2][2] = {}, *DrawLightPoint[2][2][2] = {}, *DrawLightLinear[2][2][2] = {},
         *DrawLightCone[2][2][2][2] = {}, *ApplyLight[3][2][2][2][2] = {};
  Shader *Particle[2][2][3][2] = {}, *Particle00000 = nullptr;  // Particle[a][b][n][c]
  Shader *Fog[3] = {};
  // Loaded by the display options.
  Shader *MaxX = nullptr, *MaxY = nullptr, *EdgeDetect = nullptr, *EdgeDetectApply = nullptr, *SMAAEdge[2] = {},
         *SMAABlend = nullptr, *SMAA = nullptr;

  MainShaderClass();
  MainShaderClass(const MainShaderClass &) = delete;
  MainShaderClass &operator=(const MainShaderClass &) = delete;

  // With the device: the folder, "Main", then every image, parameter and technique in order.
  void create();
  void linkShadowMaps();
  // At display shut-down: the file, the cache, the registries and the sampler states.
  void del();
  // "Sky" + a + b + c + d + e + f + g + h from "Main"; fatal when missing.
  Shader *getSky(Int a, Bool b, Bool c, Int d, Bool e, Bool f, Bool g, Bool h);

 private:
  void pointEarlyAtPlaceholder();
  Byte scratch_[32] = {};
  Bool scratchChanged_ = false;
};
extern MainShaderClass MainShaders;

// Effect sets, each owned by the renderer.
struct DofShaders {
  struct Blur {
    Int range;
    Shader *x, *y;  // "DofBlurX" and "DofBlurY" + range, made on first request
  };
  ShaderFile *file = nullptr;
  ShaderParam *DofParams = nullptr;
  Shader *DofDS[2][2][2] = {}, *Dof[2][2] = {};  // DofDS with the feature-class digit of this device
  Blur blurs[11];

  DofShaders();
  void load();
  // The first entry whose range is at least the one asked for, else the last.
  Blur *getBlur(Int range);
};

struct HdrShaders {
  ShaderFile *file = nullptr;
  Shader *HdrDS[2] = {}, *HdrUpdate = nullptr, *Hdr[2] = {};
  void load();
};

struct MotionBlurShaders {
  struct DilateEntry {
    Int range;
    Shader *x[2], *y[2];  // by the variant: "DilateX" and "DilateY" + variant + range
  };
  ShaderFile *file = nullptr;
  ShaderParam *MotionUVMulAdd = nullptr, *MotionVelScaleLimit = nullptr, *MotionPixelSize = nullptr;
  Shader *Explosion = nullptr, *ClearSkyVel = nullptr, *Convert[2][2] = {}, *Dilate = nullptr, *SetDirs[2] = {},
         *Blur[2] = {};
  DilateEntry dilates[9];

  MotionBlurShaders();
  void load();
  // Null below range 1; else the first entry whose range is at least the one asked for, else
  // the last, with its techniques of that variant made.
  DilateEntry *getDilate(Int range, Bool variant);
};

struct VolCloudShaders {
  ShaderFile *file = nullptr;
  ShaderParam *Cloud = nullptr, *CloudMap = nullptr;
  Shader *Clouds = nullptr, *CloudsMap = nullptr, *CloudsDraw[2] = {};
  void load();
};

struct VolLightShaders {
  ShaderFile *file = nullptr;
  Shader *VolDir[6][2] = {}, *VolPoint = nullptr, *VolLinear = nullptr, *VolCone = nullptr, *Volumetric[2] = {};
  void load();
};

struct WaterShaders {
  // Per body of water: "000" + a bit, and "1" + n + two bits for n = 0..6.
  struct Body {
    Shader *plain[2] = {}, *lit[7][2][2] = {};
  };
  ShaderFile *file = nullptr;
  Body Lake, River, Ocean;
  Shader *Apply[2][2] = {}, *Under[2] = {};
  void load();
};

// Quads over a screen rectangle (null: the active view): a colour with "SetCol"; an image with
// "DrawC" times a colour plus another; an image with "Draw".
void DrawColorRect(const Vec4 &color, const Rect *rect);
void DrawImageColors(Image *image, const Color &color, const Color &colorAdd, const Rect *rect);
void DrawImageRect(Image *image, const Rect *rect);

// The sampler state of that slot; null before the states are created.
Platform::GpuState *SamplerFor(SAMPLER_ID id);
// Fills the start-up's hook of the colour tables.
void ShadersInstall();
}  // namespace Ko
