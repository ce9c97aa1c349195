/* Writes the differential corpus of the colour engine with liblcms2: profiles whose
 * forward (A2B) or backward (B2A) tables lcms2 itself encodes, in versions 2 and 4, as
 * lut8, lut16 and lutAtoB, for Gray, RGB and CMYK devices and XYZ and Lab connection
 * spaces. Most grids are exactly affine in their node index (integer steps that 8-bit
 * and 16-bit storage keep), so trilinear and tetrahedral interpolation agree; the
 * "glatt" ones are smooth and not affine.
 *
 *     lcms_korpus <folder>   writes <folder>/<name>.icc and <folder>/liste.txt
 */
#include <lcms2.h>
#include <math.h>
#include <stdio.h>
#include <string.h>

typedef struct {
  int ein, aus, gitter, glatt;
  unsigned stufe; /* multiple of 257, so the 8-bit form of a value is exact */
} Gitter;

static cmsInt32Number Probe(const cmsUInt16Number In[], cmsUInt16Number Out[], void* cargo) {
  const Gitter* g = (const Gitter*)cargo;
  for (int j = 0; j < g->aus; ++j) {
    if (g->glatt) {
      double s = 0;
      for (int i = 0; i < g->ein; ++i) s += (1.0 + i + j) * In[i] / 65535.0;
      Out[j] = (cmsUInt16Number)lround(65535.0 * (0.5 + 0.15 * sin(0.3 * s + j)));
    } else {
      unsigned summe = 0;
      for (int i = 0; i < g->ein; ++i) {
        const unsigned index = (unsigned)lround(In[i] * (g->gitter - 1) / 65535.0);
        summe += (unsigned)(1 + (i + 2 * j) % 3) * index;
      }
      Out[j] = (cmsUInt16Number)(summe * g->stufe);
    }
  }
  return 1;
}

/* Gamma curves, sampled into 256-entry tables for lut8 and lut16 (lcms2 writes a lut16
 * from parametric curves with a table length its tag does not hold). */
static cmsStage* Kurven(int n, double gamma, int tabelle) {
  cmsToneCurve* k[16] = {0};
  for (int i = 0; i < n; ++i) {
    if (tabelle) {
      cmsUInt16Number t[256];
      for (int j = 0; j < 256; ++j) t[j] = (cmsUInt16Number)lround(65535.0 * pow(j / 255.0, gamma + 0.1 * i));
      k[i] = cmsBuildTabulatedToneCurve16(NULL, 256, t);
    } else {
      k[i] = cmsBuildGamma(NULL, gamma + 0.1 * i);
    }
  }
  cmsStage* s = cmsStageAllocToneCurves(NULL, (cmsUInt32Number)n, k);
  for (int i = 0; i < n; ++i) cmsFreeToneCurve(k[i]);
  return s;
}

static cmsStage* Clut(int ein, int aus, int gitter, int glatt) {
  cmsStage* s = cmsStageAllocCLut16bit(NULL, (cmsUInt32Number)gitter, (cmsUInt32Number)ein, (cmsUInt32Number)aus, NULL);
  /* The largest index sum is (gitter - 1) * 3 * ein; the step keeps it below 65536. */
  Gitter g = {ein, aus, gitter, glatt, 0};
  const unsigned hoechst = (unsigned)((gitter - 1) * 3 * ein);
  g.stufe = 65535u / hoechst / 257u * 257u;
  cmsStageSampleCLut16bit(s, Probe, &g, 0);
  return s;
}

typedef struct {
  const char* name;
  double version;
  cmsColorSpaceSignature raum;
  int kanaele;
  cmsColorSpaceSignature pcs;
  int art; /* 8: lut8, 16: lut16, 1 or 2: lutAtoB with that CLUT precision */
  int rueck;
  int gitter;
  int glatt;
} Fall;

static const Fall kFaelle[] = {
    {"v2_rgb_xyz_lut16_matrix", 2.4, cmsSigRgbData, 3, cmsSigXYZData, 16, 0, 9, 0},
    {"v2_rgb_xyz_lut8_matrix", 2.4, cmsSigRgbData, 3, cmsSigXYZData, 8, 0, 9, 0},
    {"v2_cmyk_lab_lut16", 2.4, cmsSigCmykData, 4, cmsSigLabData, 16, 0, 5, 0},
    {"v2_gray_xyz_lut16", 2.4, cmsSigGrayData, 1, cmsSigXYZData, 16, 0, 17, 0},
    {"v2_rgb_lab_lut16_glatt", 2.4, cmsSigRgbData, 3, cmsSigLabData, 16, 0, 17, 1},
    {"v4_rgb_xyz_mab16", 4.3, cmsSigRgbData, 3, cmsSigXYZData, 2, 0, 9, 0},
    {"v4_rgb_lab_mab8", 4.3, cmsSigRgbData, 3, cmsSigLabData, 1, 0, 9, 0},
    {"v4_cmyk_lab_mab16", 4.3, cmsSigCmykData, 4, cmsSigLabData, 2, 0, 5, 0},
    {"v4_gray_lab_mab8", 4.3, cmsSigGrayData, 1, cmsSigLabData, 1, 0, 17, 0},
    {"v4_rgb_xyz_mab16_glatt", 4.3, cmsSigRgbData, 3, cmsSigXYZData, 2, 0, 17, 1},
    {"v2_rgb_xyz_b2a_lut16", 2.4, cmsSigRgbData, 3, cmsSigXYZData, 16, 1, 9, 0},
    {"v2_rgb_lab_b2a_lut16", 2.4, cmsSigRgbData, 3, cmsSigLabData, 16, 1, 9, 0},
    {"v2_cmyk_lab_b2a_lut16", 2.4, cmsSigCmykData, 4, cmsSigLabData, 16, 1, 9, 0},
    {"v2_gray_lab_b2a_lut16", 2.4, cmsSigGrayData, 1, cmsSigLabData, 16, 1, 9, 0},
    {"v2_rgb_lab_b2a_lut16_glatt", 2.4, cmsSigRgbData, 3, cmsSigLabData, 16, 1, 17, 1},
};

static cmsPipeline* Vorwaerts(const Fall* f) {
  cmsPipeline* p = cmsPipelineAlloc(NULL, (cmsUInt32Number)f->kanaele, 3);
  if (f->art == 8 || f->art == 16) {
    if (f->kanaele == 3) {
      /* Rows summing to 1 keep the values inside 0..1. */
      const double m[9] = {0.7, 0.2, 0.1, 0.1, 0.8, 0.1, 0.25, 0.25, 0.5};
      cmsPipelineInsertStage(p, cmsAT_END, cmsStageAllocMatrix(NULL, 3, 3, m, NULL));
    }
    cmsPipelineInsertStage(p, cmsAT_END, Kurven(f->kanaele, 2.2, 1));
    cmsPipelineInsertStage(p, cmsAT_END, Clut(f->kanaele, 3, f->gitter, f->glatt));
    cmsPipelineInsertStage(p, cmsAT_END, Kurven(3, 0.8, 1));
    if (f->art == 8) cmsPipelineSetSaveAs8bitsFlag(p, TRUE);
  } else {
    const double m[9] = {0.5, 0.1, 0.0, 0.0, 0.6, 0.1, 0.1, 0.0, 0.5};
    const double o[3] = {0.2, 0.15, 0.25};
    cmsPipelineInsertStage(p, cmsAT_END, Kurven(f->kanaele, 1.8, 0));
    cmsPipelineInsertStage(p, cmsAT_END, Clut(f->kanaele, 3, f->gitter, f->glatt));
    cmsPipelineInsertStage(p, cmsAT_END, Kurven(3, 1.2, 0));
    cmsPipelineInsertStage(p, cmsAT_END, cmsStageAllocMatrix(NULL, 3, 3, m, o));
    cmsPipelineInsertStage(p, cmsAT_END, Kurven(3, 0.9, 0));
    if (f->art == 1) cmsPipelineSetSaveAs8bitsFlag(p, TRUE);
  }
  return p;
}

static cmsPipeline* Rueckwaerts(const Fall* f) {
  cmsPipeline* p = cmsPipelineAlloc(NULL, 3, (cmsUInt32Number)f->kanaele);
  cmsPipelineInsertStage(p, cmsAT_END, Kurven(3, 1.5, 1));
  cmsPipelineInsertStage(p, cmsAT_END, Clut(3, f->kanaele, f->gitter, f->glatt));
  cmsPipelineInsertStage(p, cmsAT_END, Kurven(f->kanaele, 0.7, 1));
  return p;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "Aufruf: lcms_korpus <Ordner>\n");
    return 2;
  }
  char pfad[4096];
  snprintf(pfad, sizeof pfad, "%s/liste.txt", argv[1]);
  FILE* liste = fopen(pfad, "w");
  if (!liste) return 1;
  for (size_t i = 0; i < sizeof kFaelle / sizeof kFaelle[0]; ++i) {
    const Fall* f = &kFaelle[i];
    cmsHPROFILE h = cmsCreateProfilePlaceholder(NULL);
    cmsSetProfileVersion(h, f->version);
    cmsSetDeviceClass(h, f->rueck ? cmsSigOutputClass : cmsSigInputClass);
    cmsSetColorSpace(h, f->raum);
    cmsSetPCS(h, f->pcs);
    cmsCIEXYZ weiss = {0.9642, 1.0, 0.8249};
    cmsWriteTag(h, cmsSigMediaWhitePointTag, &weiss);
    cmsPipeline* p = f->rueck ? Rueckwaerts(f) : Vorwaerts(f);
    if (f->rueck) {
      cmsWriteTag(h, cmsSigBToA0Tag, p);
      cmsWriteTag(h, cmsSigBToA1Tag, p);
    } else {
      cmsWriteTag(h, cmsSigAToB0Tag, p);
      cmsWriteTag(h, cmsSigAToB1Tag, p);
    }
    cmsPipelineFree(p);
    snprintf(pfad, sizeof pfad, "%s/%s.icc", argv[1], f->name);
    if (!cmsSaveProfileToFile(h, pfad)) {
      fprintf(stderr, "lcms_korpus: %s nicht geschrieben\n", pfad);
      return 1;
    }
    cmsCloseProfile(h);
    fprintf(liste, "%s\n", f->name);
  }
  fclose(liste);
  return 0;
}
